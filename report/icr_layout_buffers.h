#pragma once

// What the recipe report and the label sheet share: they walk the report's buffers one after
// the other ("command.project.next" moves on, "command.project" prints the buffer's header
// line) and colour their tables' heads with the layout's "table.color.head".

#include "core/dprops.h"
#include "report/icr_layout.h"

#include <cstdint>
#include <string_view>

namespace qorva {

class ICRLayoutBuffers : public ICRLayout {
public:
    ICRLayoutBuffers() = default;
    explicit ICRLayoutBuffers(const ICRLayout& probe)
        : ICRLayout(probe) {}

    bool prepare(const StringTable& target = {}) override;
    // Also returns to the first buffer.
    void setProject(const ReportProject* project) override;

    bool drawCommandItem(UDraw& target, std::string_view item, int x, int y, QRect& box) override;

    int bufferIndex() const { return bufferIndex_; }
    // The buffer being printed, or null past the last one.
    const DProps* currentBuffer() const;
    std::uint32_t headColour() const { return headColour_; }

protected:
    void rewind() override { bufferIndex_ = 0; }

private:
    bool drawBufferHeader(UDraw& target, int x, int y, QRect& box);

    std::uint32_t headColour_ = 0;
    int bufferIndex_ = 0;
};

} // namespace qorva

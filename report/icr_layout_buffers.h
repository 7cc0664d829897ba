#pragma once

// What the recipe report and the label sheet share: they walk the report's buffers one after
// the other ("command.project.next" moves on, "command.project" prints the buffer's header
// line) and colour their tables' heads with the layout's "table.color.head".

#include "core/dprops.h"
#include "report/icr_layout.h"
#include "report/printed_buffer.h"

#include <cstdint>
#include <optional>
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
    // The current buffer as it is printed: its figures as the recipe was computed and whether
    // the recipe is valid; null past the last buffer.
    const PrintedBuffer* printedBuffer() const;
    std::uint32_t headColour() const { return headColour_; }

protected:
    void rewind() override {
        bufferIndex_ = 0;
        commentLine_ = 0;
        printed_.reset();
    }

private:
    bool drawBufferHeader(UDraw& target, int x, int y, QRect& box);
    // After a comment was drawn: true (did not fit) while lines of it are left for the next
    // page, otherwise the spacing that follows a comment is added to box.
    bool endComment(QRect& box, int spacing);

    std::uint32_t headColour_ = 0;
    int bufferIndex_ = 0;
    int commentLine_ = 0; // the first line of the current buffer's comment not yet printed
    // The printed form of the buffer at printedIndex_: computed once, read by every item.
    mutable std::optional<PrintedBuffer> printed_;
    mutable int printedIndex_ = -1;
};

} // namespace qorva

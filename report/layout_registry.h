#pragma once

// The layouts the reports can be drawn with, by name (letter case ignored) and in name order.
// Loaded from the folder of installed layouts, then from the program's own folder, whose
// layouts replace installed ones of the same name.

#include "core/ustring.h"
#include "report/icr_layout.h"
#include "report/umap.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace qorva {

class LayoutRegistry {
public:
    static constexpr std::string_view kPattern = "*.sol.scl";

    // Loads every layout file of folder, then of rootFolder (either may be empty: skipped).
    // Returns the number of layouts registered afterwards.
    std::size_t load(std::string_view folder, std::string_view rootFolder = {});
    // Registers the layout in text (as if read from a file at path); false when it has no
    // "name" or names no known class.
    bool loadText(std::string_view text, std::string_view path = {});
    bool loadFile(std::string_view path);
    // Registers the layouts the program carries; returns how many.
    std::size_t loadBuiltIn();

    // The layout made for the probe's "class", or null for another class.
    static std::unique_ptr<ICRLayout> make(const ICRLayout& probe);

    std::size_t count() const { return layouts_.count(); }
    ICRLayout* at(std::size_t index) const { return layouts_.valueAt(index); }
    ICRLayout* byName(std::string_view name) const { return layouts_.value(name); }
    void clear() { layouts_.clear(); }

private:
    bool add(const ICRLayout& probe);

    TPTRMap<ICRLayout> layouts_;
};

} // namespace qorva

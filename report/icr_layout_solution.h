#pragma once

// The recipe report (layout class "solution.buffers"): for every buffer a header line, a table
// of its inputs and ionic strength ("table.buffer"), a table of the recipe ("table.prepare")
// and, when the buffer has notes to print, a notes table ("table.notes").

#include "report/icr_layout_buffers.h"

#include <string_view>

namespace qorva {

class MTable;

class ICRLayoutSolution : public ICRLayoutBuffers {
public:
    ICRLayoutSolution() = default;
    explicit ICRLayoutSolution(const ICRLayout& probe)
        : ICRLayoutBuffers(probe) {}

    bool drawTableItem(UDraw& target, std::string_view item, int x, int y, QRect& box) override;

    // The last line of the recipe: the water sentence when the stocks do not make up the
    // volume, then the advice to check the pH.
    static UString recipeAdvice(const DProps& buffer);

protected:
    void rewind() override;

private:
    // The notes table: whole when it fits, moved whole to the next page when it fits there, and
    // cut between lines over as many pages as it takes when it is taller than a page.
    bool drawNotes(UDraw& target, const StringTable& attributes, const UString& caption,
                   const UString& notes, int x, int y, QRect& box);
    void fillBufferTable(MTable& table, const DProps& buffer) const;
    // Without valid, "Incorrect Data" stands in place of the amounts.
    void fillRecipeTable(MTable& table, const DProps& buffer, bool valid) const;

    int notesLine_ = 0; // the first line of the current buffer's notes not yet printed
};

} // namespace qorva

#pragma once

// What a report reads from a project: the document's keys ("name", "desc", ...) and, for every
// buffer ticked for reports, in project order, the entry's properties with the buffer record
// merged in under "buffer." ("name", "comment", "comment.active", "notes", "notes.active",
// "buffer.inp.ph", "buffer.out.sln1.vol", ...). A snapshot, so a report never holds on to the
// live document while it draws.

#include "core/dprops.h"
#include "core/ustring.h"

#include <vector>

namespace qorva {

class DCSSolution;

struct ReportProject {
    DProps props;
    std::vector<DProps> buffers;

    int count() const { return static_cast<int>(buffers.size()); }
    const DProps* buffer(int i) const {
        return i >= 0 && i < count() ? &buffers[static_cast<std::size_t>(i)] : nullptr;
    }
};

// The report's view of a project document: its keys and its active buffers, synchronised.
ReportProject reportProjectOf(const DCSSolution& document);

} // namespace qorva

#include "report/report_project.h"

#include "project/dcs_project.h"
#include "project/dcs_solution.h"

namespace qorva {

ReportProject reportProjectOf(const DCSSolution& document) {
    ReportProject project;
    project.props = document.props();
    // One pass over the entries: looking up the n-th active entry walks the list from its
    // start, which made a report of thousands of buffers take seconds.
    const int count = document.count();
    project.buffers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const DCSProject* entry = document.entryAt(i);
        if (entry == nullptr || !entry->isActive()) {
            continue;
        }
        project.buffers.emplace_back();
        entry->synchronise(project.buffers.back());
    }
    return project;
}

} // namespace qorva

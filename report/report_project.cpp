#include "report/report_project.h"

#include "project/dcs_project.h"
#include "project/dcs_solution.h"

namespace qorva {

ReportProject reportProjectOf(const DCSSolution& document) {
    ReportProject project;
    project.props = document.props();
    const int count = document.count(true);
    for (int i = 0; i < count; ++i) {
        const DCSProject* entry = document.entryAt(i, true);
        if (entry == nullptr) {
            continue;
        }
        DProps buffer;
        entry->synchronise(buffer);
        project.buffers.push_back(buffer);
    }
    return project;
}

} // namespace qorva

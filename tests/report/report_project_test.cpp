// The report's snapshot of a project document: its keys and its active buffers in order.

#include "project/dcs_solution.h"
#include "report/report_project.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qorva;

namespace {

TEST(ReportProjectOf, TakesTheActiveBuffersInProjectOrderWithTheirRecords) {
    DCSSolution document;
    document.create("Screen", "Plate 1");
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Buffer " + std::to_string(i + 1);
        ASSERT_TRUE(document.addEntry(name, i % 21));
        // Runs of inactive entries at the start, in the middle and at the end.
        const bool active = !(i < 3 || (i >= 100 && i < 150) || i % 7 == 0 || i >= 297);
        document.entryAt(i)->setActive(active);
        if (active) {
            expected.push_back(name);
        }
    }
    const ReportProject project = reportProjectOf(document);
    EXPECT_EQ(project.props.get("name"), "Screen");
    ASSERT_EQ(project.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < project.count(); ++i) {
        EXPECT_EQ(project.buffer(i)->get("name"), expected[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(project.buffer(i)->get("buffer.inp.ph").empty()) << i;
    }
    EXPECT_EQ(project.buffer(project.count()), nullptr);

    DCSSolution empty;
    empty.create("Nothing", "");
    EXPECT_EQ(reportProjectOf(empty).count(), 0);
}

} // namespace

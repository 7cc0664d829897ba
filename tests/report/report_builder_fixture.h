#pragma once

// The report builder tests: a scratch folder, small layouts with one buffer per page (so page
// counts are exact and pages are quick to draw), projects of n buffers, and the poppler tools
// that read PDF files back.

#include "../core/scratch_dir.h"
#include "core/text.h"
#include "report/icr_report.h"
#include "report/layout_registry.h"
#include "report/layout_resources.h"
#include "report_project_fixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qorva::test {

// The shipped recipe layout named name, with the values of some keys changed.
inline UString
baseLayoutWith(std::string_view name,
               std::initializer_list<std::pair<std::string_view, std::string_view>> changes) {
    UString text = layoutResourceText("BASE.SOL.SCL");
    const auto replace = [&text](std::string_view k, std::string_view v) {
        const std::size_t at = text.find("\n" + UString(k) + "=");
        const std::size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, UString(k) + "=" + UString(v));
    };
    replace("name", name);
    for (const auto& [key, value] : changes)
        replace(key, value);
    return text;
}

// "PerPageN": one buffer per page (its header and inputs) for the first n buffers; "SmallN" the
// same on pages a quarter the size, which are quicker to write.
inline UString onePerPageLayout(int pages, bool small = false) {
    const std::string order =
        "command.project,table.buffer,command.project.next,draw.group.projects";
    const std::string group =
        format("(pagebreak,command.project,table.buffer,command.project.next)%d", pages - 1);
    const std::string name = format(small ? "Small%d" : "PerPage%d", pages);
    return baseLayoutWith(name, {{"draw.order", order},
                                 {"draw.group.projects", group},
                                 {"draw.size.x", small ? "1050" : "2100"},
                                 {"draw.size.y", small ? "1485" : "2970"}});
}

inline ReportProject projectOf(int buffers) {
    ReportProject project;
    project.props.set("name", "Spring batch");
    for (int i = 0; i < buffers; ++i) {
        BufferSpec spec = kLabBuffers[i % 4];
        const std::string name = format("Buffer number %d", i + 1);
        spec.name = name;
        project.buffers.push_back(entryProps(spec));
    }
    return project;
}

// The standard output of a command, or none when it cannot run or fails.
inline std::optional<std::string> commandOutput(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string out;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, n);
    return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

inline bool havePoppler() {
    return commandOutput("command -v pdfinfo && command -v pdftotext").has_value();
}

// pdftotext makes ligatures of "ff", "fi", ...: undone so texts compare as written.
inline std::string pdfText(const std::string& file) {
    std::string text = commandOutput("pdftotext -layout '" + file + "' -").value_or("");
    const std::pair<std::string_view, std::string_view> ligatures[] = {{"\xEF\xAC\x80", "ff"},
                                                                       {"\xEF\xAC\x81", "fi"},
                                                                       {"\xEF\xAC\x82", "fl"},
                                                                       {"\xEF\xAC\x83", "ffi"},
                                                                       {"\xEF\xAC\x84", "ffl"}};
    for (const auto& [from, to] : ligatures)
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), to);
    return text;
}

inline int pdfPages(const std::string& file) {
    const std::string info = commandOutput("pdfinfo '" + file + "'").value_or("");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class ReportBuilder : public testing::Test {
protected:
    void SetUp() override {
        registry.loadBuiltIn();
        for (const int pages : {3, 60})
            for (const bool small : {false, true})
                ASSERT_TRUE(registry.loadText(onePerPageLayout(pages, small)));
        report = std::make_unique<ICRReport>(scratch.path());
        report->setProject(&project);
    }

    // Builds the named layout over n buffers.
    bool buildWith(std::string_view layout, int buffers) {
        project = projectOf(buffers);
        return report->setLayout(registry, layout, true);
    }

    ScratchDir scratch;
    LayoutRegistry registry;
    ReportProject project;
    std::unique_ptr<ICRReport> report;
};

} // namespace qorva::test

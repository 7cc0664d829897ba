#pragma once

// qorva-cli render: draws a project's report with a named layout into PNG pages or one HTML
// document, without a display.

#include "cli/cli_commands.h"
#include "core/ustring.h"

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace qorva {

class LayoutRegistry;
struct ReportProject;

struct RenderRequest {
    UString layout;
    bool mono = false;
    UString pngFolder; // page1.png, page2.png, ... are written here
    UString htmlFile;  // or one HTML document here
    UString pdfFile;   // or one PDF document here
};

// Runs "render" with the words after the command name.
int runRender(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// Renders project with the request's layout from registry. Needs a Gui application object.
// Prints the files written and "pages=N" to out; failures go to err and give kCliFailure.
int renderProject(const ReportProject& project, const LayoutRegistry& registry,
                  const RenderRequest& request, std::ostream& out, std::ostream& err);

// The layouts the program carries; then those of folder (when given), which replace them.
void loadLayouts(LayoutRegistry& registry, std::string_view folder = {});

// The report's view of a project file; none, with error set, when it cannot be loaded.
std::optional<ReportProject> loadReportProject(std::string_view path, UString& error);

} // namespace qorva

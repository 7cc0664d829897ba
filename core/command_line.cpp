/*
 * Turns launcher arguments into a property list and formats that list for the log. An argument is
 * either a file path, stored under "file", or a dash option of the form name or name:value.
 * shouldOpenFile decides from the extension alone.
 */
#include "core/command_line.h"

#include "core/string_table.h"
#include "core/text.h"

#include <algorithm>

namespace qorva {

namespace {

void addArgument(DProps& params, std::string_view arg) {
    // Anything that does not start with a dash, including an empty argument, is stored as the
    // file.
    if (arg.empty() || arg.front() != '-') {
        params.set("file", arg);
        return;
    }
    // All leading dashes are stripped; for example, "--size:12" gives name size and value 12, and
    // an argument made only of dashes leaves an empty name, which is dropped below.
    arg.remove_prefix(std::min(arg.find_first_not_of('-'), arg.size()));
    const std::size_t colon = arg.find(':');
    const std::string_view name = arg.substr(0, colon);
    std::string_view value;
    if (colon != std::string_view::npos) {
        value = arg.substr(colon + 1);
        // A quoted value arrives with its quotes when the launcher did not remove them.
        if (!value.empty() && value.front() == '"')
            value.remove_prefix(1);
        // The value ends at the next quote, so a closing quote and anything after it are cut off.
        value = value.substr(0, value.find('"'));
    }
    if (!name.empty())
        params.set(name, value);
}

} // namespace

DProps parseCommandLine(const std::vector<std::string_view>& args) {
    DProps params;
    for (const std::string_view arg : args)
        addArgument(params, arg);
    return params;
}

DProps parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // argv[0], the program itself, is skipped, and so are null entries.
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr)
            args.emplace_back(argv[i]);
    }
    return parseCommandLine(args);
}

UString commandLineLogLine(const DProps& params) {
    StringTable table;
    const SProps entries = params.snapshot();
    for (const PropEntry& entry : entries.entries())
        table.add(entry.key, entry.value);
    if (table.empty())
        return {};
    // Quoted, because values (paths above all) may hold the blank that separates the entries.
    return "Command-line params: " + table.join(true, " ");
}

bool shouldOpenFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // Only the text after the last dot counts, compared case-sensitively: "a.buff" opens, while
    // "a.BUFF" and "buff" do not.
    return dot != std::string_view::npos && path.substr(dot + 1) == "buff";
}

} // namespace qorva

/*
 * Implements the show command, which loads a project file and prints its header and then each
 * buffer as prefixed key=value lines on out. Printer binds a stream to a key prefix, and each
 * value passes through oneLine so that no value can break the line format. printBuffer prints the
 * computed fields when the buffer's system is known, and the stored property texts otherwise.
 */
#include "cli/show_command.h"

#include "chem/buffer.h"
#include "cli/arg_parser.h"
#include "cli/cli_commands.h"
#include "core/ustring.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"

#include <string>

namespace qorva {

namespace {

// One line per value, whatever the text holds.
UString oneLine(std::string_view text) {
    UString out;
    out.reserve(text.size());
    // Backslashes are doubled as well, so a literal backslash followed by n stays distinct from an
    // escaped newline.
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

class Printer {
public:
    Printer(std::ostream& out, std::string prefix)
        : out_(out)
        , prefix_(std::move(prefix)) {}
    // Only the value is escaped; the prefix and key are written as given.
    void operator()(std::string_view key, std::string_view value) const {
        out_ << prefix_ << key << '=' << oneLine(value) << '\n';
    }

private:
    std::ostream& out_;
    std::string prefix_;
};

} // namespace

void printBuffer(const DCSProject& entry, int number, std::ostream& out) {
    // For example, number 3 gives keys such as buffer.3.name.
    const Printer print(out, "buffer." + std::to_string(number) + ".");
    const DProps& props = entry.props();
    const Buffer& buffer = entry.record();
    print("name", entry.name());
    print("active", entry.isActive() ? "1" : "0");
    // A negative system index marks a buffer whose system the catalogue does not know.
    if (buffer.systemIndex() >= 0) {
        print("system.id", std::to_string(buffer.systemIndex()));
        print("system", buffer.systemName());
        // Inputs and results are printed in the order of the key tables, each as its formatted
        // text.
        for (int i = 0; i < Buffer::kInputCount; ++i)
            print(Buffer::kInputKeys[static_cast<std::size_t>(i)], buffer.input(i).formatted());
        for (int j = 0; j < Buffer::kResultCount; ++j)
            print(Buffer::kResultKeys[static_cast<std::size_t>(j)], buffer.result(j).formatted());
        print("feasible", buffer.feasible() ? "1" : "0");
    } else {
        // A buffer system this version does not know: the stored values as they stand.
        print("system.id", props.get("buffer.id"));
        print("system", props.get("buffer.name"));
        // Stored keys are DCSProject::kBufferPrefix plus the same key names, so both branches
        // print the same set of keys.
        for (const std::string_view key : Buffer::kInputKeys)
            print(key, props.get(std::string(DCSProject::kBufferPrefix) + std::string(key)));
        for (const std::string_view key : Buffer::kResultKeys)
            print(key, props.get(std::string(DCSProject::kBufferPrefix) + std::string(key)));
        // A buffer of an unknown system is never reported feasible, since nothing is recalculated
        // for it.
        print("feasible", "0");
    }
    print("comment", props.get("comment"));
    print("comment.active", props.get("comment.active"));
    print("notes", props.get("notes"));
    print("notes.active", props.get("notes.active"));
}

int showProject(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view usage = "usage: qorva-cli show FILE.buff\n";
    ArgParser parser({});
    // Help is honoured only after a successful parse, even when no file is given.
    const bool parsed = parser.parse(args);
    if (parsed && parser.helpRequested()) {
        out << usage;
        return kCliOk;
    }
    // A failed parse prints the parser's own message; a wrong number of files prints this
    // command's message.
    if (!parsed || parser.positionals().size() != 1) {
        err << "qorva-cli: "
            << (parsed ? UString("show needs exactly one project file") : parser.error()) << '\n'
            << usage;
        return kCliUsageError;
    }
    const std::string_view path = parser.positionals().front();
    DCSSolution doc;
    if (!ProjectFile::load(doc, path)) {
        err << "qorva-cli: cannot load the project file '" << path << "'\n";
        return kCliFailure;
    }
    const Printer print(out, "project.");
    print("file", path);
    print("name", doc.name());
    print("desc", doc.desc());
    print("buffers", std::to_string(doc.count()));
    // Buffers are numbered from 1, in entry order.
    int number = 0;
    for (const DCSProject& entry : doc.entries()) {
        // The blank line separates each buffer block from what comes before it.
        out << '\n';
        printBuffer(entry, ++number, out);
    }
    return kCliOk;
}

} // namespace qorva

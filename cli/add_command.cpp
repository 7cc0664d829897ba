/*
 * Runs the add command. It takes the --inactive switch out of the words, parses the recipe options
 * together with name, comment and notes, and checks the system and the name. It then loads or
 * creates the project, appends the buffer, fills in its record and properties, and saves. Every
 * refusing check runs before the save, so a refusal leaves the file untouched. The buffer is
 * printed only after the save succeeds.
 */
#include "cli/add_command.h"

#include "chem/catalogue.h"
#include "cli/arg_parser.h"
#include "cli/recipe_options.h"
#include "cli/show_command.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace qorva {

namespace {

constexpr std::string_view kAddUsage =
    "usage: qorva-cli add FILE.buff --name NAME --system N --volume V --ph P --conc C --temp T\n"
    "         [--stock1 C1] [--stock2 C2] [--comment TEXT] [--notes TEXT] [--inactive]\n";

// Runtime failures exit with kCliFailure and usage mistakes with kCliUsageError, so a caller can
// tell them apart.
int fail(std::ostream& err, std::string_view message) {
    err << "qorva-cli add: " << message << '\n';
    return kCliFailure;
}

int usageError(std::ostream& err, std::string_view message) {
    err << "qorva-cli add: " << message << '\n' << kAddUsage;
    return kCliUsageError;
}

// The name checks of the buffer dialog: trimmed, not empty, not borne by another buffer (letter
// case counts), and nothing the project file could not carry. Empty when the name is fine.
UString nameProblem(const DCSSolution& doc, std::string_view typed) {
    const UString name = trim(typed);
    if (name.empty()) {
        return "Buffer name cannot be empty, please specify";
    }
    if (doc.entryByName(name) != nullptr) {
        return "Such buffer already exists, please use different name";
    }
    if (!DCSProject::isValidName(name)) {
        return "a buffer name cannot hold a line break, \"<!--\" or \"-->\"";
    }
    return {};
}

} // namespace

int addBuffer(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // --inactive is a switch; the option parser only knows options with values.
    bool inactive = false;
    // Left among the words, --inactive would take the following word as its value, or fail as
    // needing a value when it comes last.
    std::vector<std::string_view> words;
    for (const std::string_view word : args) {
        if (word == "--inactive") {
            inactive = true;
        } else {
            words.push_back(word);
        }
    }
    // These are the recipe options plus a required --name. parse fails without the name, so the
    // later dereferences of its value always find one.
    std::vector<OptionSpec> specs(std::begin(kRecipeOptionSpecs), std::end(kRecipeOptionSpecs));
    specs.push_back({"name", true});
    specs.push_back({"comment", false});
    specs.push_back({"notes", false});
    ArgParser parser(specs);
    if (!parser.parse(words)) {
        return usageError(err, parser.error());
    }
    if (parser.helpRequested()) {
        out << kAddUsage;
        return kCliOk;
    }
    if (parser.positionals().size() != 1) {
        return usageError(err, "give exactly one project file");
    }
    const std::optional<RecipeOptions> options = RecipeOptions::read(parser);
    if (!options) {
        return usageError(err, parser.error());
    }
    // The system is checked before the file is read, so an unknown system is reported without
    // loading anything.
    if (!bufferSystem(options->system)) {
        return fail(err, systemIndexError(options->system));
    }

    const UString path(parser.positionals().front());
    DCSSolution doc;
    // A path that does not exist starts a new project named after the name part of the path.
    if (pathKind(path) == PathKind::None) {
        const PathParts parts = splitPath(path);
        doc.create(parts.name, "");
    } else if (!ProjectFile::load(doc, path)) {
        return fail(err, "cannot load the project file '" + path + "'");
    }
    const UString problem = nameProblem(doc, *parser.value("name"));
    if (!problem.empty()) {
        return fail(err, problem);
    }
    if (!doc.addEntry(*parser.value("name"), options->system)) {
        return fail(err, systemIndexError(options->system));
    }
    // The new buffer is the last entry, and its 1-based number is what printBuffer shows.
    const int number = doc.count();
    DCSProject& entry = *doc.entryAt(number - 1);
    options->applyTo(entry.record());
    if (const auto comment = parser.value("comment")) {
        entry.props().set("comment", *comment);
    }
    if (const auto notes = parser.value("notes")) {
        entry.props().set("notes", *notes);
    }
    // synchronise runs last, after the record, the properties and the active flag are all set.
    entry.setActive(!inactive);
    entry.synchronise();

    int error = 0;
    // save reports its cause in error. EINVAL gets its own message; any other cause goes through
    // describeWriteError.
    if (!ProjectFile::save(doc, path, &error)) {
        return fail(err, "cannot save the project file '" + path + "': " +
                             (error == EINVAL ? std::string("a text the file cannot carry")
                                              : describeWriteError(error)));
    }
    printBuffer(entry, number, out);
    return kCliOk;
}

} // namespace qorva

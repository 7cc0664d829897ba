/*
 * Dispatches qorva-cli commands by their first word and implements two of them. systems lists
 * every catalogue row, and recipe applies the given options to a fresh Buffer and prints its
 * record and recipe figures. show, add and render are handed the remaining words in their own
 * files. Usage mistakes print the full usage text and exit with kCliUsageError.
 */
#include "cli/cli_commands.h"

#include "chem/buffer.h"
#include "chem/catalogue.h"
#include "chem/decimal_text.h"
#include "cli/add_command.h"
#include "cli/arg_parser.h"
#include "cli/recipe_options.h"
#include "cli/render_command.h"
#include "cli/show_command.h"
#include "core/text.h"

#include <optional>
#include <string>

namespace qorva {

namespace {

constexpr std::string_view kUsage =
    "usage: qorva-cli systems\n"
    "       qorva-cli recipe --system N --volume V --ph P --conc C --temp T"
    " [--stock1 C1] [--stock2 C2]\n"
    "         (numbers beyond a field's limits are clamped as in the program; valid=0 then)\n"
    "       qorva-cli show FILE.buff\n"
    "       qorva-cli add FILE.buff --name NAME --system N --volume V --ph P --conc C --temp T\n"
    "         [--stock1 C1] [--stock2 C2] [--comment TEXT] [--notes TEXT] [--inactive]\n"
    "       qorva-cli render FILE.buff --layout NAME [--mono] (--png DIR | --html FILE | --pdf "
    "FILE)\n"
    "       qorva-cli --help\n";

int usageError(std::ostream& err, std::string_view message) {
    err << "qorva-cli: " << message << '\n' << kUsage;
    return kCliUsageError;
}

// Parses a command that takes options and no other arguments. Returns the exit code when the
// command is over already (a usage error, or help printed), nullopt when it should run.
std::optional<int> parseOptionsOnly(ArgParser& parser, std::span<const std::string_view> args,
                                    std::ostream& out, std::ostream& err) {
    if (!parser.parse(args)) {
        return usageError(err, parser.error());
    }
    if (parser.helpRequested()) {
        out << kUsage;
        return kCliOk;
    }
    // These commands take no positional words, so the first stray one is named in the error.
    if (!parser.positionals().empty()) {
        return usageError(err,
                          "unexpected argument '" + UString(parser.positionals().front()) + "'");
    }
    return std::nullopt;
}

int listSystems(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // An empty spec list makes every option unknown, so only help or an empty argument list gets
    // past parsing.
    ArgParser parser({});
    if (const std::optional<int> done = parseOptionsOnly(parser, args, out, err)) {
        return *done;
    }
    for (int i = 0; i < kSystemCount; ++i) {
        // Each row prints as one tab-separated line: index, name, pKa, coefficient per degree,
        // charge and the two component names.
        const BufferSystem& row = *bufferSystem(i);
        // Fixed decimals, so revised constants such as 7.565 or -0.0148 show whole.
        out << i << '\t' << row.name << '\t' << format("%.3f", row.pKa) << '\t'
            << format("%.4f", row.pKaPerDegree) << '\t' << row.charge << '\t' << row.firstComponent
            << '\t' << row.secondComponent << '\n';
    }
    return kCliOk;
}

int printRecipe(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ArgParser parser(kRecipeOptionSpecs);
    if (const std::optional<int> done = parseOptionsOnly(parser, args, out, err)) {
        return *done;
    }
    // Every number is read before the buffer is touched, so a bad one fails with nothing done.
    const std::optional<RecipeOptions> options = RecipeOptions::read(parser);
    if (!options) {
        return usageError(err, parser.error());
    }
    // An index outside the catalogue is a usage error here, before any buffer exists.
    if (!bufferSystem(options->system)) {
        return usageError(err, systemIndexError(options->system));
    }
    Buffer buffer;
    // The system is selected before the options are applied. Per the usage text, a number beyond a
    // field's limits is clamped and then printed as valid=0.
    buffer.selectSystem(options->system);
    const bool valid = options->applyTo(buffer);

    const DProps& record = buffer.record();
    // The record's keys and values print in the record's own order, followed by the recipe
    // figures, with "%f" giving six decimals for both pKa values.
    for (int i = 0; i < record.count(); ++i) {
        out << *record.keyAt(i) << '=' << *record.valueAt(i) << '\n';
    }
    const RecipeResult& r = *buffer.lastRecipe();
    out << "pka.temp=" << format("%f", r.pKaT) << '\n'
        << "pka.eff=" << format("%f", r.pKaEff) << '\n'
        << "passes=" << r.passes << '\n'
        << "feasible=" << (buffer.feasible() ? 1 : 0) << '\n'
        << "valid=" << (valid ? 1 : 0) << '\n';
    return kCliOk;
}

} // namespace

int runCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // With no command word at all, the usage goes to err and the exit is a usage error.
    if (args.empty()) {
        err << kUsage;
        return kCliUsageError;
    }
    const std::string_view command = args.front();
    const std::span<const std::string_view> rest = args.subspan(1);
    // "help" is accepted as a command word besides the two option spellings.
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return kCliOk;
    }
    if (command == "systems") {
        return listSystems(rest, out, err);
    }
    if (command == "recipe") {
        return printRecipe(rest, out, err);
    }
    if (command == "show") {
        return showProject(rest, out, err);
    }
    if (command == "add") {
        return addBuffer(rest, out, err);
    }
    if (command == "render") {
        return runRender(rest, out, err);
    }
    // Any other word is reported with the usage text.
    return usageError(err, "unknown command '" + UString(command) + "'");
}

} // namespace qorva

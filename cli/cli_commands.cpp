#include "cli/cli_commands.h"

#include "chem/buffer.h"
#include "chem/catalogue.h"
#include "chem/decimal_text.h"
#include "cli/arg_parser.h"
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
    if (!parser.positionals().empty()) {
        return usageError(err,
                          "unexpected argument '" + UString(parser.positionals().front()) + "'");
    }
    return std::nullopt;
}

int listSystems(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ArgParser parser({});
    if (const std::optional<int> done = parseOptionsOnly(parser, args, out, err)) {
        return *done;
    }
    for (int i = 0; i < kSystemCount; ++i) {
        const BufferSystem& row = *bufferSystem(i);
        out << i << '\t' << row.name << '\t' << trimmedDecimalText(row.pKa, 2) << '\t'
            << trimmedDecimalText(row.pKaPerDegree, 4) << '\t' << row.charge << '\t'
            << row.firstComponent << '\t' << row.secondComponent << '\n';
    }
    return kCliOk;
}

constexpr OptionSpec kRecipeOptions[] = {
    {"system", true}, {"volume", true},  {"ph", true},      {"conc", true},
    {"temp", true},   {"stock1", false}, {"stock2", false},
};

int printRecipe(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ArgParser parser(kRecipeOptions);
    if (const std::optional<int> done = parseOptionsOnly(parser, args, out, err)) {
        return *done;
    }

    const std::optional<int> system = parser.integer("system");
    if (!system) {
        return usageError(err, parser.error());
    }
    if (!bufferSystem(*system)) {
        return usageError(err, "option --system must be a system index from 0 to " +
                                   std::to_string(kSystemCount - 1) + ", got " +
                                   std::to_string(*system));
    }

    // Every number is read before the buffer is touched, so a bad one fails with nothing done.
    struct Field {
        std::string_view option;
        int index;
        bool isResult;
        std::optional<double> value;
    };
    // The concentration goes first: the reset between the inputs and the stocks takes the
    // stocks' lower limit from it.
    Field fields[] = {
        {"conc", Buffer::kConcentration, false, {}},
        {"volume", Buffer::kVolume, false, {}},
        {"ph", Buffer::kPh, false, {}},
        {"temp", Buffer::kTemperature, false, {}},
        {"stock1", Buffer::kStock1Concentration, true, {}},
        {"stock2", Buffer::kStock2Concentration, true, {}},
    };
    for (Field& f : fields) {
        if (f.isResult && !parser.value(f.option)) {
            continue; // the stock default of the reset stays
        }
        f.value = parser.number(f.option);
        if (!f.value) {
            return usageError(err, parser.error());
        }
    }

    // As the calculation panel does: numbers outside a field's limits are clamped, not refused,
    // and make the buffer invalid.
    Buffer buffer;
    buffer.selectSystem(*system);
    bool valid = true;
    for (const Field& f : fields) {
        if (!f.isResult) {
            valid = buffer.input(f.index).inRange(*f.value) && valid;
            buffer.setInput(f.index, *f.value, false);
        }
    }
    buffer.recalculate(true);
    for (const Field& f : fields) {
        if (f.isResult && f.value) {
            valid = buffer.result(f.index).inRange(*f.value) && valid;
            buffer.setResult(f.index, *f.value, true);
        }
    }

    const DProps& record = buffer.record();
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
    if (args.empty()) {
        err << kUsage;
        return kCliUsageError;
    }
    const std::string_view command = args.front();
    const std::span<const std::string_view> rest = args.subspan(1);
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
    if (command == "render") {
        return runRender(rest, out, err);
    }
    return usageError(err, "unknown command '" + UString(command) + "'");
}

} // namespace qorva

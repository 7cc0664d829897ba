#include "cli/cli_commands.h"

#include "chem/catalogue.h"
#include "chem/decimal_text.h"
#include "chem/recipe.h"
#include "cli/arg_parser.h"

#include <cstdio>
#include <optional>

namespace qorva {

namespace {

constexpr std::string_view kUsage =
    "usage: qorva-cli systems\n"
    "       qorva-cli recipe --system N --volume V --ph P --conc C --temp T"
    " [--stock1 C1] [--stock2 C2]\n"
    "       qorva-cli --help\n";

int usageError(std::ostream& err, std::string_view message) {
    err << "qorva-cli: " << message << '\n' << kUsage;
    return kCliUsageError;
}

// Numbers in the record's "%f" form.
UString fixed(double x) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%f", x);
    if (n < 0) {
        return "0";
    }
    if (static_cast<std::size_t>(n) < sizeof text) {
        return UString(text, static_cast<std::size_t>(n));
    }
    UString big(static_cast<std::size_t>(n), '\0');
    std::snprintf(big.data(), big.size() + 1, "%f", x);
    return big;
}

// Decimal input and rounding can put a value typed at a limit a hair outside it (8.06 - 1 is
// not exactly 7.06); such values are accepted.
bool withinLimits(double x, double low, double high) {
    constexpr double slack = 1e-9;
    return x >= low - slack && x <= high + slack;
}

UString rangeMessage(std::string_view option, double low, double high, std::string_view unit,
                     double got) {
    UString text = "option --" + UString(option) + " must be from " + trimmedDecimalText(low, 3) +
                   " to " + trimmedDecimalText(high, 3);
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text + ", got " + trimmedDecimalText(got, 6);
}

int listSystems(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ArgParser parser({});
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

    const std::optional<int> system = parser.integer("system");
    if (!system) {
        return usageError(err, parser.error());
    }
    const BufferSystem* row = bufferSystem(*system);
    if (!row) {
        return usageError(err, "option --system must be a system index from 0 to " +
                                   std::to_string(kSystemCount - 1) + ", got " +
                                   std::to_string(*system));
    }

    // The limits a buffer in the program accepts: outside them the recipe is not meaningful.
    struct Input {
        std::string_view option;
        double low, high;
        std::string_view unit;
        double value;
    };
    Input inputs[] = {
        {"volume", kMinVolume, kMaxVolume, "ml", 0.0},
        {"ph", row->pKa - kPhHalfRange, row->pKa + kPhHalfRange, "", 0.0},
        {"conc", kMinConcentration, kMaxConcentration, "mol/l", 0.0},
        {"temp", kMinTemperature, kMaxTemperature, "degrees C", 0.0},
    };
    for (Input& input : inputs) {
        const std::optional<double> x = parser.number(input.option);
        if (!x) {
            return usageError(err, parser.error());
        }
        if (!withinLimits(*x, input.low, input.high)) {
            return usageError(err,
                              rangeMessage(input.option, input.low, input.high, input.unit, *x));
        }
        input.value = *x;
    }
    const double volume = inputs[0].value;
    const double pH = inputs[1].value;
    const double conc = inputs[2].value;
    const double temp = inputs[3].value;

    double stocks[2] = {0.0, 0.0};
    const std::string_view stockOptions[2] = {"stock1", "stock2"};
    for (int i = 0; i < 2; ++i) {
        if (!parser.value(stockOptions[i])) {
            stocks[i] = stockDefaults(conc, std::nullopt).concentration;
            continue;
        }
        const std::optional<double> x = parser.number(stockOptions[i]);
        if (!x) {
            return usageError(err, parser.error());
        }
        if (!withinLimits(*x, conc, kMaxStockConcentration)) {
            return usageError(
                err, rangeMessage(stockOptions[i], conc, kMaxStockConcentration, "mol/l", *x));
        }
        stocks[i] = *x;
    }

    RecipeInputs in = recipeInputsFor(*row);
    in.volume = volume;
    in.pH = pH;
    in.concentration = conc;
    in.temperature = temp;
    in.stock1 = stocks[0];
    in.stock2 = stocks[1];
    const RecipeResult r = recipe(in);

    out << "id=" << *system << '\n'
        << "name=" << row->name << '\n'
        << "desc=" << systemDescription(*system) << '\n'
        << "inp.pka=" << fixed(in.pKa25) << '\n'
        << "inp.vol=" << fixed(volume) << '\n'
        << "inp.ph=" << fixed(pH) << '\n'
        << "inp.conc=" << fixed(conc) << '\n'
        << "inp.temp=" << fixed(temp) << '\n'
        << "out.strength=" << fixed(r.ionicStrength) << '\n'
        << "out.sln1.name=" << row->firstComponent << '\n'
        << "out.sln1.conc=" << fixed(in.stock1) << '\n'
        << "out.sln1.vol=" << fixed(r.vol1) << '\n'
        << "out.sln2.name=" << row->secondComponent << '\n'
        << "out.sln2.conc=" << fixed(in.stock2) << '\n'
        << "out.sln2.vol=" << fixed(r.vol2) << '\n'
        << "out.water=" << fixed(r.water) << '\n'
        << "pka.temp=" << fixed(r.pKaT) << '\n'
        << "pka.eff=" << fixed(r.pKaEff) << '\n'
        << "passes=" << r.passes << '\n'
        << "feasible=" << (r.feasible ? 1 : 0) << '\n';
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
    return usageError(err, "unknown command '" + UString(command) + "'");
}

} // namespace qorva

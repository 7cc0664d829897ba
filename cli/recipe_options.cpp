/*
 * Reads the recipe options shared by two commands from a parsed command line and applies them to a
 * selected buffer. Two constant tables map each option name to a buffer field index and to a
 * member of RecipeOptions, so read and applyTo walk the same fields in the same order. read fills
 * the struct first. applyTo then sets the inputs, recalculates with reset, and overrides any stock
 * concentration that was given.
 */
#include "cli/recipe_options.h"

#include "chem/catalogue.h"

#include <string>

namespace qorva {

namespace {

struct Input {
    std::string_view option;
    int index;
    // A member pointer into RecipeOptions, so one loop can read and write every input.
    double RecipeOptions::*field;
};
// The concentration goes first: the reset between the inputs and the stocks takes the stocks'
// lower limit from it.
constexpr Input kInputs[] = {
    {"conc", Buffer::kConcentration, &RecipeOptions::conc},
    {"volume", Buffer::kVolume, &RecipeOptions::volume},
    {"ph", Buffer::kPh, &RecipeOptions::ph},
    {"temp", Buffer::kTemperature, &RecipeOptions::temp},
};

struct Stock {
    std::string_view option;
    int index;
    std::optional<double> RecipeOptions::*field;
};
constexpr Stock kStocks[] = {
    {"stock1", Buffer::kStock1Concentration, &RecipeOptions::stock1},
    {"stock2", Buffer::kStock2Concentration, &RecipeOptions::stock2},
};

} // namespace

UString systemIndexError(int system) {
    return "option --system must be a system index from 0 to " + std::to_string(kSystemCount - 1) +
           ", got " + std::to_string(system);
}

std::optional<RecipeOptions> RecipeOptions::read(ArgParser& parser) {
    RecipeOptions options;
    const std::optional<int> system = parser.integer("system");
    if (!system) {
        return std::nullopt;
    }
    options.system = *system;
    for (const Input& in : kInputs) {
        const std::optional<double> x = parser.number(in.option);
        if (!x) {
            return std::nullopt;
        }
        options.*in.field = *x;
    }
    for (const Stock& stock : kStocks) {
        // Only a stock named on the command line is parsed; an absent one leaves its field empty,
        // and applyTo then skips it.
        if (!parser.value(stock.option)) {
            continue; // the stock default of the reset stays
        }
        const std::optional<double> x = parser.number(stock.option);
        if (!x) {
            return std::nullopt;
        }
        options.*stock.field = *x;
    }
    return options;
}

bool RecipeOptions::applyTo(Buffer& buffer) const {
    bool valid = true;
    for (const Input& in : kInputs) {
        // The range check comes before setInput, which clamps. Keeping valid on the right means
        // the check always runs and every input is still set after an earlier one fails.
        valid = buffer.input(in.index).inRange(this->*in.field) && valid;
        buffer.setInput(in.index, this->*in.field, false);
    }
    // The reset recalculation derives the stock limits from the inputs, so the stock range checks
    // below must come after it.
    buffer.recalculate(true);
    for (const Stock& stock : kStocks) {
        if (const std::optional<double>& x = this->*stock.field) {
            valid = buffer.result(stock.index).inRange(*x) && valid;
            // Set after the reset so that the reset does not overwrite the given stock.
            buffer.setResult(stock.index, *x, true);
        }
    }
    return valid;
}

} // namespace qorva

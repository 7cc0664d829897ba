#pragma once

// The recipe options shared by "qorva-cli recipe" and "qorva-cli add": --system, --volume, --ph,
// --conc and --temp (required), --stock1 and --stock2 (optional).

#include "chem/buffer.h"
#include "cli/arg_parser.h"
#include "core/ustring.h"

#include <optional>
#include <span>

namespace qorva {

// The options as the parser must know them, for commands that add their own.
inline constexpr OptionSpec kRecipeOptionSpecs[] = {
    {"system", true}, {"volume", true},  {"ph", true},      {"conc", true},
    {"temp", true},   {"stock1", false}, {"stock2", false},
};

struct RecipeOptions {
    int system = -1;
    double conc = 0;
    double volume = 0;
    double ph = 0;
    double temp = 0;
    std::optional<double> stock1;
    std::optional<double> stock2;

    // Reads every number before anything is touched; nullopt with parser.error() set when one
    // is missing or malformed. The system index is only read, not checked.
    static std::optional<RecipeOptions> read(ArgParser& parser);

    // Sets the inputs of buffer, whose system is selected already, as the calculation panel
    // does: numbers outside a field's limits are clamped, not refused; recalculates with reset,
    // then sets the given stock concentrations. True when every number was within its limits.
    bool applyTo(Buffer& buffer) const;
};

// The message for a --system that names no catalogue row.
UString systemIndexError(int system);

} // namespace qorva

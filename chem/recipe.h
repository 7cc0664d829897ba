#pragma once

// The recipe arithmetic: temperature- and ionic-strength-corrected pKa, ionic strength, and the
// volumes of the two stock solutions. Pure functions of numbers; concentrations in mol/l,
// volumes in ml, temperatures in °C.

#include "chem/catalogue.h"

#include <optional>

namespace qorva {

// Limits of the inputs a buffer accepts. Within them every recipe quantity is finite and the
// pKa iteration converges in a few passes.
inline constexpr double kMinVolume = 1.0;
inline constexpr double kMaxVolume = 2000.0;
inline constexpr double kMinConcentration = 0.005;
inline constexpr double kMaxConcentration = 2.0;
inline constexpr double kMinTemperature = 0.0;
inline constexpr double kMaxTemperature = 60.0;
inline constexpr double kPhHalfRange = 1.0; // pH within the catalogue pKa ± this
inline constexpr double kMaxStockConcentration = 5.0;
inline constexpr double kStockStep = 0.001;

// Guard of the pKa iteration for inputs outside the limits above.
inline constexpr int kMaxPkaPasses = 100;

struct SpeciesConcentrations {
    double protonated;
    double deprotonated;
};

// The split of concentration between the two forms at pH for the given pKa.
SpeciesConcentrations speciesConcentrations(double pH, double pKa, double concentration) noexcept;

// Ionic strength of the buffer species (the protonated form carries charge, the deprotonated
// form charge - 1) and their monovalent counter-ions.
double ionicStrength(double pH, double pKa, int charge, double concentration) noexcept;

// Debye–Hückel constant A at temperature (°C).
double debyeHuckel(double temperature) noexcept;

// pKa at temperature from the pKa at 25 °C and its coefficient per °C.
double temperatureCorrectedPka(double pKa25, double pKaPerDegree, double temperature) noexcept;

// One evaluation of the activity correction: the pKa at ionic strength `strength` for a pair
// whose protonated form has the given charge; a is debyeHuckel(T).
double ionicCorrectedPka(double pKaT, double a, int charge, double strength) noexcept;

struct EffectivePka {
    double value;   // pKa'; the last finite estimate when the iteration did not converge
    int passes;     // ionic-strength evaluations made
    bool converged; // false when the pass limit was reached or a value stopped being finite
};

// Fixed-point iteration of pKa' over the ionic strength, stopping once two successive values
// differ by at most 0.0001.
EffectivePka effectivePka(double pKaT, double temperature, int charge, double concentration,
                          double pH) noexcept;

// Amounts (mol/l of final buffer) of the two stocks, from the protonated share
// concentration / (ratio + 1) and the deprotonated share concentration * ratio / (ratio + 1),
// where ratio = 10^(pH - pKa'). A titrated row takes all of its weak component plus the
// titrant that converts the needed share.
struct StockAmounts {
    double first;
    double second;
};
StockAmounts stockAmounts(ComponentRoles roles, double concentration, double ratio) noexcept;

// True when both stock volumes fit into the final volume. Titrant rows can need more.
bool recipeFits(double vol1, double vol2, double volume) noexcept;

struct RecipeInputs {
    double pKa25 = 0.0;
    double pKaPerDegree = 0.0;
    int charge = 0;
    ComponentRoles roles = ComponentRoles::AcidBase;
    double temperature = 25.0;
    double concentration = 0.0;
    double pH = 7.0;
    double volume = 0.0;
    double stock1 = 1.0; // mol/l
    double stock2 = 1.0; // mol/l
};

// Inputs carrying the row's pKa, coefficient, charge and roles; the caller fills in the rest.
RecipeInputs recipeInputsFor(const BufferSystem& row) noexcept;

struct RecipeResult {
    double pKaT;          // temperature-corrected pKa
    double pKaEff;        // pKa'
    double ionicStrength; // at pKa'
    double vol1;          // ml of the first stock
    double vol2;          // ml of the second stock
    double water;         // fill up with water to this volume (ml)
    int passes;
    bool converged;
    bool feasible; // converged, finite and the two stock volumes fit into the volume
};

RecipeResult recipe(const RecipeInputs& in) noexcept;

// What a stock concentration becomes when a buffer's recipe is reset.
struct StockDefaults {
    double minimum;       // the buffer concentration: a stock cannot be weaker
    double maximum;       // kMaxStockConcentration
    double step;          // kStockStep
    double sliderLow;     // the buffer concentration rounded to a whole number
    double concentration; // (C + 5) / 2 when never set, else the current one clamped; snapped
};
StockDefaults stockDefaults(double bufferConcentration, std::optional<double> current) noexcept;

} // namespace qorva

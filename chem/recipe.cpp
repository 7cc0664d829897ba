#include "chem/recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace qorva {

SpeciesConcentrations speciesConcentrations(double pH, double pKa, double concentration) noexcept {
    const double e = std::pow(10.0, pH - pKa);
    return {concentration / (1.0 + e), concentration * e / (1.0 + e)};
}

double ionicStrength(double pH, double pKa, int charge, double concentration) noexcept {
    const auto [ca, cb] = speciesConcentrations(pH, pKa, concentration);
    const double z = charge;
    const double zb = charge - 1;
    return 0.5 * (cb * zb * zb + ca * z * z + cb * std::abs(zb) + ca * std::abs(z));
}

double debyeHuckel(double temperature) noexcept {
    return 0.4918 + 0.0006614 * temperature + 0.000004975 * temperature * temperature;
}

double temperatureCorrectedPka(double pKa25, double pKaPerDegree, double temperature) noexcept {
    return pKa25 + (temperature - 25.0) * pKaPerDegree;
}

double ionicCorrectedPka(double pKaT, double a, int charge, double strength) noexcept {
    const double s = std::sqrt(strength);
    return pKaT + (2 * charge - 1) * (a * s / (1.0 + s) - 0.1 * strength);
}

EffectivePka effectivePka(double pKaT, double temperature, int charge, double concentration,
                          double pH) noexcept {
    const double a = debyeHuckel(temperature);
    double x = pKaT;
    for (int pass = 1; pass <= kMaxPkaPasses; ++pass) {
        const double next =
            ionicCorrectedPka(pKaT, a, charge, ionicStrength(pH, x, charge, concentration));
        if (!std::isfinite(next)) {
            return {x, pass, false};
        }
        if (!(std::abs(x - next) > 0.0001)) {
            return {next, pass, true};
        }
        x = next;
    }
    return {x, kMaxPkaPasses, false};
}

StockAmounts stockAmounts(ComponentRoles roles, double concentration, double ratio) noexcept {
    const double protonated = concentration / (ratio + 1.0);
    const double deprotonated = concentration * ratio / (ratio + 1.0);
    switch (roles) {
    case ComponentRoles::AcidBase:
        return {protonated, deprotonated};
    case ComponentRoles::BaseAcid:
        return {deprotonated, protonated};
    case ComponentRoles::WeakAcidStrongBase:
        // The hydroxide deprotonates exactly the share that must end up as base form.
        return {concentration, deprotonated};
    case ComponentRoles::WeakBaseStrongAcid:
        // The acid protonates exactly the share that must end up as acid form.
        return {concentration, protonated};
    }
    return {protonated, deprotonated};
}

bool recipeFits(double vol1, double vol2, double volume) noexcept {
    // Mixing both forms from stocks as weak as the buffer fills the volume exactly; allow for
    // the rounding of that sum.
    return std::isfinite(vol1) && std::isfinite(vol2) &&
           vol1 + vol2 <= volume + std::abs(volume) * 1e-9;
}

RecipeInputs recipeInputsFor(const BufferSystem& row) noexcept {
    RecipeInputs in;
    in.pKa25 = row.pKa;
    in.pKaPerDegree = row.pKaPerDegree;
    in.charge = row.charge;
    in.roles = row.roles;
    in.pH = row.pKa;
    return in;
}

RecipeResult recipe(const RecipeInputs& in) noexcept {
    RecipeResult out{};
    out.pKaT = temperatureCorrectedPka(in.pKa25, in.pKaPerDegree, in.temperature);
    const EffectivePka eff =
        effectivePka(out.pKaT, in.temperature, in.charge, in.concentration, in.pH);
    out.pKaEff = eff.value;
    out.passes = eff.passes;
    out.converged = eff.converged;
    out.ionicStrength = ionicStrength(in.pH, out.pKaEff, in.charge, in.concentration);

    const double ratio = std::pow(10.0, in.pH - out.pKaEff);
    const StockAmounts amounts = stockAmounts(in.roles, in.concentration, ratio);
    out.vol1 = in.volume * amounts.first / in.stock1;
    out.vol2 = in.volume * amounts.second / in.stock2;
    // The user fills up to the final volume; the water figure is that volume, not the rest.
    out.water = in.volume;
    out.feasible = out.converged && std::isfinite(out.ionicStrength) &&
                   recipeFits(out.vol1, out.vol2, in.volume);
    return out;
}

namespace {

// Nearest multiple of step, halves away from zero; the quotient goes through a 32-bit integer
// as the value fields of a buffer do, so a stock default snaps the way the field would.
double snapToStep(double x, double step) noexcept {
    const double q = std::round(x / step);
    if (!(std::abs(q) < 2147483647.0)) {
        return x;
    }
    return step * static_cast<double>(static_cast<std::int32_t>(q));
}

} // namespace

StockDefaults stockDefaults(double bufferConcentration, std::optional<double> current) noexcept {
    StockDefaults d{};
    d.minimum = bufferConcentration;
    d.maximum = kMaxStockConcentration;
    d.step = kStockStep;
    d.sliderLow = std::round(bufferConcentration);
    const bool isSet = current.has_value() && std::isfinite(*current);
    const double wanted = isSet ? *current : (bufferConcentration + kMaxStockConcentration) / 2.0;
    const double snapped = snapToStep(wanted, kStockStep);
    d.concentration = std::clamp(snapped, d.minimum, std::max(d.minimum, d.maximum));
    return d;
}

} // namespace qorva

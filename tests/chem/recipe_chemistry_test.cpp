// Checks recipes the way a chemist would: mix the stocks the recipe asks for, see what forms of
// the conjugate pair end up in the flask, and ask the Henderson–Hasselbalch equation (with the
// activity-corrected pKa at the mixture's own ionic strength) which pH that gives.

#include "chem/recipe.h"

#include <cmath>
#include <gtest/gtest.h>

namespace qorva {
namespace {

// What each stock is, written down from the component names, independently of the catalogue's
// own role column.
enum class Mix { AcidThenBase, BaseThenAcid, WeakAcidPlusNaOH, WeakBasePlusHCl };

constexpr Mix kMixes[kSystemCount] = {
    Mix::AcidThenBase,     Mix::AcidThenBase,     Mix::AcidThenBase,     Mix::AcidThenBase,
    Mix::AcidThenBase,     Mix::AcidThenBase,     Mix::AcidThenBase,     Mix::WeakBasePlusHCl,
    Mix::WeakAcidPlusNaOH, Mix::BaseThenAcid,     Mix::AcidThenBase,     Mix::AcidThenBase,
    Mix::AcidThenBase,     Mix::AcidThenBase,     Mix::AcidThenBase,     Mix::BaseThenAcid,
    Mix::WeakAcidPlusNaOH, Mix::WeakAcidPlusNaOH, Mix::WeakAcidPlusNaOH, Mix::BaseThenAcid,
    Mix::WeakAcidPlusNaOH,
};

struct Flask {
    double acid; // mol/l of the protonated form
    double base; // mol/l of the deprotonated form
};

Flask mixStocks(Mix mix, double first, double second) {
    switch (mix) {
    case Mix::AcidThenBase:
        return {first, second};
    case Mix::BaseThenAcid:
        return {second, first};
    case Mix::WeakAcidPlusNaOH: // HA + OH- -> A- + H2O
        return {first - second, second};
    case Mix::WeakBasePlusHCl: // B + H+ -> BH+
        return {second, first - second};
    }
    return {0, 0};
}

// 1/2 Σ c z² over the pair's two forms and one monovalent counter-ion per unit of charge.
double strengthOf(const Flask& f, int charge) {
    const double za = charge;
    const double zb = charge - 1;
    return 0.5 * (f.acid * (za * za + std::abs(za)) + f.base * (zb * zb + std::abs(zb)));
}

TEST(RecipeChemistry, MixedStocksGiveTheRequestedPh) {
    const double offsets[] = {-1.0, -0.55, 0.0, 0.3, 1.0};
    const double temperatures[] = {0.0, 25.0, 37.0, 60.0};
    const double concentrations[] = {0.005, 0.1, 1.0, 2.0};
    const double volume = 500.0;

    for (int i = 0; i < kSystemCount; ++i) {
        const BufferSystem& row = *bufferSystem(i);
        SCOPED_TRACE(row.name);
        for (double offset : offsets) {
            for (double t : temperatures) {
                for (double c : concentrations) {
                    RecipeInputs in = recipeInputsFor(row);
                    in.pH = row.pKa + offset;
                    in.temperature = t;
                    in.concentration = c;
                    in.volume = volume;
                    in.stock1 = stockDefaults(c, std::nullopt).concentration;
                    in.stock2 = stockDefaults(c, 4.2).concentration;
                    const RecipeResult r = recipe(in);
                    ASSERT_TRUE(r.converged) << "pH " << in.pH << " T " << t << " C " << c;

                    const double first = r.vol1 * in.stock1 / volume;
                    const double second = r.vol2 * in.stock2 / volume;
                    const Flask f = mixStocks(kMixes[i], first, second);
                    ASSERT_GT(f.acid, 0.0);
                    ASSERT_GT(f.base, 0.0);
                    EXPECT_NEAR(f.acid + f.base, c, 1e-9 * c); // the buffer's concentration

                    const double strength = strengthOf(f, row.charge);
                    const double pKaEff =
                        ionicCorrectedPka(r.pKaT, debyeHuckel(t), row.charge, strength);
                    const double pH = pKaEff + std::log10(f.base / f.acid);
                    EXPECT_NEAR(pH, in.pH, 0.005) << "T " << t << " C " << c;
                    EXPECT_NEAR(strength, r.ionicStrength, 1e-3);
                }
            }
        }
    }
}

} // namespace
} // namespace qorva

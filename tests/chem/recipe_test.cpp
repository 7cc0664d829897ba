#include "chem/recipe.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace qorva {
namespace {

struct WorkedExample {
    int system;
    double temperature, concentration, pH, volume, stock1, stock2;
    double pKaT, pKaEff;
    int passes; // 0: not stated
    double strength, vol1, vol2;
};

RecipeResult run(const WorkedExample& e) {
    RecipeInputs in = recipeInputsFor(*bufferSystem(e.system));
    in.temperature = e.temperature;
    in.concentration = e.concentration;
    in.pH = e.pH;
    in.volume = e.volume;
    in.stock1 = e.stock1;
    in.stock2 = e.stock2;
    return recipe(in);
}

TEST(Recipe, WorkedExamples) {
    const WorkedExample examples[] = {
        // Acetic acid / sodium acetate.
        {5, 25, 0.1, 4.76, 1000, 1.0, 1.0, 4.76, 4.668, 4, 0.055, 44.73, 55.27},
        // Tris: the free base is the first stock, so it gets the deprotonated share.
        {15, 24, 1.0, 8.06, 1000, 3.0, 3.0, 8.088, 8.251, 3, 0.608, 130.62, 202.71},
        // Sodium dihydrogen / disodium hydrogen phosphate.
        {10, 25, 0.1, 7.2, 500, 1.0, 1.0, 7.2, 6.765, 0, 0.246, 13.43, 36.57},
        // HEPES at 37 °C.
        {14, 37, 0.05, 7.5, 250, 1.0, 1.0, 7.397, 7.323, 3, 0.030, 4.992, 7.508},
    };
    for (const auto& e : examples) {
        SCOPED_TRACE(bufferSystem(e.system)->name);
        const RecipeResult r = run(e);
        EXPECT_NEAR(r.pKaT, e.pKaT, 0.0005);
        EXPECT_NEAR(r.pKaEff, e.pKaEff, 0.0005);
        EXPECT_NEAR(r.ionicStrength, e.strength, 0.0005);
        EXPECT_NEAR(r.vol1, e.vol1, 0.005);
        EXPECT_NEAR(r.vol2, e.vol2, 0.005);
        EXPECT_EQ(r.water, e.volume);
        EXPECT_TRUE(r.converged);
        EXPECT_TRUE(r.feasible);
        if (e.passes != 0) {
            EXPECT_EQ(r.passes, e.passes);
        }
    }
}

TEST(Recipe, IonicStrengthCountsChargedSpeciesAndCounterIons) {
    // pH = pKa + log10(3) puts a quarter of C in the protonated form, three quarters in the
    // deprotonated one.
    const double pKa = 7.0;
    const double pH = pKa + std::log10(3.0);
    const double c = 0.2;
    const struct {
        int charge;
        double strength;
    } cases[] = {
        {0, 0.75 * c},                 // HA + Na A: only the anion and its sodium count
        {1, 0.25 * c},                 // BH+ Cl- + B: only the salt counts
        {-1, 0.25 * c + 3 * 0.75 * c}, // NaH2PO4 + Na2HPO4: the divalent anion weighs 4
    };
    for (const auto& k : cases) {
        EXPECT_NEAR(ionicStrength(pH, pKa, k.charge, c), k.strength, 1e-12) << k.charge;
    }
    const SpeciesConcentrations s = speciesConcentrations(pH, pKa, c);
    EXPECT_NEAR(s.protonated, 0.25 * c, 1e-12);
    EXPECT_NEAR(s.deprotonated, 0.75 * c, 1e-12);
}

TEST(Recipe, ZeroConcentrationLeavesThePkaAndNeedsNoStock) {
    for (int i = 0; i < kSystemCount; ++i) {
        RecipeInputs in = recipeInputsFor(*bufferSystem(i));
        in.temperature = 37;
        in.concentration = 0.0;
        in.volume = 1000;
        const RecipeResult r = recipe(in);
        EXPECT_EQ(r.ionicStrength, 0.0) << i;
        EXPECT_EQ(r.pKaEff, r.pKaT) << i;
        EXPECT_EQ(r.passes, 1) << i;
        EXPECT_EQ(r.vol1, 0.0) << i;
        EXPECT_EQ(r.vol2, 0.0) << i;
        EXPECT_TRUE(r.feasible) << i;
    }
}

TEST(Recipe, IterationGuardReportsNonConvergence) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A negative concentration gives a negative ionic strength: the square root is not a number.
    EffectivePka e = effectivePka(7.2, 25, -1, -0.1, 7.2);
    EXPECT_FALSE(e.converged);
    EXPECT_EQ(e.passes, 1);
    EXPECT_EQ(e.value, 7.2);

    e = effectivePka(7.2, 25, 0, 0.1, nan);
    EXPECT_FALSE(e.converged);

    // Far above the concentration limit a divalent pair makes the fixed point oscillate.
    e = effectivePka(6.91, 25, -1, 5.0, 8.0);
    EXPECT_FALSE(e.converged);
    EXPECT_EQ(e.passes, kMaxPkaPasses);
    EXPECT_TRUE(std::isfinite(e.value));

    RecipeInputs in = recipeInputsFor(*bufferSystem(10));
    in.concentration = 5.0;
    in.pH = 8.0;
    in.volume = 100;
    in.stock1 = in.stock2 = 5.0;
    const RecipeResult r = recipe(in);
    EXPECT_FALSE(r.converged);
    EXPECT_FALSE(r.feasible);
}

TEST(Recipe, TitratedRowsCanNeedMoreThanTheVolume) {
    // With stocks no stronger than the buffer, mixing both forms fills the volume exactly,
    // while a titrated row needs all of its weak stock plus the titrant.
    const struct {
        int system;
        bool fits;
    } cases[] = {{5, true}, {10, true}, {15, true}, {9, true}, {8, false}, {7, false}};
    for (const auto& c : cases) {
        RecipeInputs in = recipeInputsFor(*bufferSystem(c.system));
        in.concentration = 0.1;
        in.volume = 1000;
        in.stock1 = in.stock2 = 0.1;
        const RecipeResult r = recipe(in);
        EXPECT_EQ(r.feasible, c.fits) << c.system;
        EXPECT_EQ(recipeFits(r.vol1, r.vol2, in.volume), c.fits) << c.system;
    }
    EXPECT_FALSE(recipeFits(std::numeric_limits<double>::quiet_NaN(), 0.0, 1000.0));
}

TEST(StockDefaults, NewStocksGetTheMidpointAndOldOnesAreClamped) {
    const struct {
        double buffer;
        std::optional<double> current;
        double concentration;
    } cases[] = {
        {1.0, std::nullopt, 3.0}, {2.0, std::nullopt, 3.5},
        {1.0, 2.5, 2.5},                                 // a value set earlier stays
        {1.0, 0.5, 1.0},                                 // a stock cannot be weaker than the buffer
        {1.0, 7.0, 5.0},          {0.1, 1.23456, 1.235}, // snapped to 0.001
    };
    for (const auto& c : cases) {
        const StockDefaults d = stockDefaults(c.buffer, c.current);
        EXPECT_NEAR(d.concentration, c.concentration, 1e-12)
            << c.buffer << " " << c.current.value_or(-1);
        EXPECT_EQ(d.minimum, c.buffer);
        EXPECT_EQ(d.maximum, 5.0);
        EXPECT_EQ(d.step, 0.001);
    }

    const struct {
        double buffer;
        double sliderLow;
    } lows[] = {{0.005, 0}, {0.49, 0}, {0.5, 1}, {1.49, 1}, {1.5, 2}, {2.0, 2}};
    for (const auto& l : lows) {
        EXPECT_EQ(stockDefaults(l.buffer, std::nullopt).sliderLow, l.sliderLow) << l.buffer;
    }
}

} // namespace
} // namespace qorva

// The catalogue against the literature: recipes that must reproduce published, measured recipe
// tables, and temperature-corrected pKa values that must meet measured ones. Further published
// tables belong here too.
//
// A table row and the program's recipe are compared as the pH each share of the acid form
// means at the program's effective pKa; 0.05 pH is the accuracy the tables state for
// themselves.

#include "chem/buffer.h"
#include "chem/recipe.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace qorva {
namespace {

constexpr double kTableAccuracy = 0.05; // pH

constexpr int kPhosphate = 10; // sodium dihydrogen phosphate / disodium hydrogen phosphate
constexpr int kTris = 15;      // Tris base / Tris hydrochloride

// The pH at which a buffer with this share of its acid form sits, for pKa'.
double phOfAcidShare(double acidShare, double pKaEff) {
    return pKaEff + std::log10((1.0 - acidShare) / acidShare);
}

struct TableRow {
    double pH;
    double acid; // amount of the acid form, in the table's own unit
    double base; // amount of the base form
};

struct Recipe {
    double acidShare;
    double pKaEff;
};

// The recipe the program gives for a buffer set up as the table's.
Recipe programRecipe(int system, double volume, double conc, double stock, double pH) {
    Buffer b;
    b.selectSystem(system);
    b.setInput(Buffer::kVolume, volume, false);
    b.setInput(Buffer::kConcentration, conc, false);
    b.setInput(Buffer::kTemperature, 25.0, false);
    b.setInput(Buffer::kPh, pH, true);
    b.setResult(Buffer::kStock1Concentration, stock, false);
    b.setResult(Buffer::kStock2Concentration, stock, true);
    EXPECT_TRUE(b.feasible());
    const double v1 = b.result(Buffer::kStock1Volume).value();
    const double v2 = b.result(Buffer::kStock2Volume).value();
    // Both rows mix the two forms from equally strong stocks; the Tris row lists its base first.
    const double acid = system == kTris ? v2 : v1;
    return {acid / (v1 + v2), b.lastRecipe()->pKaEff};
}

void expectTable(int system, double volume, double conc, double stock,
                 const std::vector<TableRow>& table) {
    for (const TableRow& row : table) {
        SCOPED_TRACE(testing::Message() << "pH " << row.pH);
        const Recipe r = programRecipe(system, volume, conc, stock, row.pH);
        const double tableShare = row.acid / (row.acid + row.base);
        EXPECT_NEAR(phOfAcidShare(r.acidShare, r.pKaEff), phOfAcidShare(tableShare, r.pKaEff),
                    kTableAccuracy);
    }
}

// Sodium phosphate 0.1 M at 25 °C: ml of 0.2 M NaH2PO4 and of 0.2 M Na2HPO4, made up to 100 ml
// (Gomori after Sørensen, in Dawson et al., Data for Biochemical Research, 1986).
TEST(LiteratureValidation, SodiumPhosphateTable) {
    expectTable(kPhosphate, 100.0, 0.1, 0.2,
                {{6.2, 40.75, 9.25},
                 {6.4, 36.75, 13.25},
                 {6.6, 31.25, 18.75},
                 {6.8, 25.5, 24.5},
                 {7.0, 19.5, 30.5},
                 {7.2, 14.0, 36.0},
                 {7.4, 9.5, 40.5},
                 {7.6, 6.5, 43.5},
                 {7.8, 4.25, 45.75},
                 {8.0, 2.65, 47.35}});
}

// Tris 0.05 M at 25 °C: grams per litre of Tris hydrochloride and Tris base, as moles.
TEST(LiteratureValidation, TrisTable) {
    constexpr double kTrisHcl = 157.60; // g/mol
    constexpr double kTrisBase = 121.14;
    std::vector<TableRow> table;
    for (const auto& [pH, gHcl, gBase] : std::vector<std::array<double, 3>>{{7.20, 7.02, 0.67},
                                                                            {7.30, 6.85, 0.80},
                                                                            {7.40, 6.61, 0.97},
                                                                            {7.50, 6.35, 1.18},
                                                                            {7.60, 6.06, 1.39}}) {
        table.push_back({pH, gHcl / kTrisHcl, gBase / kTrisBase});
    }
    expectTable(kTris, 1000.0, 0.05, 1.0, table);
}

// Measured pK at zero ionic strength away from 25 °C against the catalogue's pKa at 25 °C
// corrected with its slope.
TEST(LiteratureValidation, TemperatureCorrectedPkaMeetsMeasuredValues) {
    struct Measured {
        int system;
        double temperature;
        double pK;
    };
    constexpr Measured kMeasured[] = {
        {12, 37.0, 7.044},                     // MOPS
        {17, 37.0, 8.156},                     // Bicine
        {8, 5.0, 7.238},   {8, 37.0, 6.643},   // ACES
        {18, 5.0, 9.891},  {18, 37.0, 9.125},  // CHES
        {20, 5.0, 11.094}, {20, 37.0, 10.169}, // CAPS
        {7, 5.0, 6.835},   {7, 37.0, 6.2906},  // Bis-Tris
    };
    for (const Measured& m : kMeasured) {
        const BufferSystem& row = *bufferSystem(m.system);
        SCOPED_TRACE(testing::Message() << row.name << " at " << m.temperature);
        EXPECT_NEAR(temperatureCorrectedPka(row.pKa, row.pKaPerDegree, m.temperature), m.pK,
                    kTableAccuracy);
    }
}

} // namespace
} // namespace qorva

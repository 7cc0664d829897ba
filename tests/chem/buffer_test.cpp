/*
 * Tests the buffer calculator. A Buffer holds the selected row of a catalogue of buffer systems,
 * numbered input and result fields (Value objects with limits, grids, formats and slider ends), a
 * stored record (DProps) of keys and formatted numbers, and its last recipe. The tests drive it
 * through selectSystem, setInput and setResult with or without recalculation, recalculate with and
 * without reset, and load from a record. They check field values, record texts and worked recipe
 * figures. Most start from row 15 through the TrisBuffer fixture.
 */
#include "chem/buffer.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace qorva {
namespace {

// Row 15 of the catalogue, the Tris pair that most tests start from.
constexpr int kTris = 15;

// Flattens the record into key/value pairs in index order, so that comparisons see both content
// and order.
std::vector<std::pair<std::string, std::string>> entries(const DProps& props) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int i = 0; i < props.count(); ++i) {
        list.emplace_back(*props.keyAt(i), *props.valueAt(i));
    }
    return list;
}

class TrisBuffer : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test if selection does not return the row asked for.
    void SetUp() override { ASSERT_EQ(buffer.selectSystem(kTris), kTris); }
    Buffer buffer;
};

TEST(BufferBuild, NoSystemUntilSelected) {
    Buffer b;
    EXPECT_EQ(b.systemIndex(), -1);
    EXPECT_EQ(b.systemName(), "");
    // Before any selection the inputs already hold their starting values, while pH has neither a
    // value nor limits.
    EXPECT_DOUBLE_EQ(b.input(Buffer::kTemperature).value(), 24.0);
    EXPECT_DOUBLE_EQ(b.input(Buffer::kVolume).value(), 1000.0);
    EXPECT_DOUBLE_EQ(b.input(Buffer::kConcentration).value(), 1.0);
    EXPECT_FALSE(b.input(Buffer::kPh).hasValue());
    EXPECT_FALSE(isSet(b.input(Buffer::kPh).minimum()));
    // The temperature went through the setter; the recalculation it asked for did nothing.
    EXPECT_EQ(entries(b.record()),
              (std::vector<std::pair<std::string, std::string>>{{"inp.temp", "24.000000"}}));
    // A reset recalculation without a system gives no stock volume, no recipe and no feasibility.
    b.recalculate(true);
    EXPECT_FALSE(b.result(Buffer::kStock1Volume).hasValue());
    EXPECT_FALSE(b.lastRecipe().has_value());
    EXPECT_FALSE(b.feasible());
}

TEST(BufferBuild, LabelsFormatsAndSliders) {
    const Buffer b;
    // Each input has a label, a printf format, a step, a tick count and the slider's low end;
    // kUnset appears where that end is not set.
    const struct {
        int index;
        const char* label;
        const char* format;
        double step, ticks, sliderLow;
    } inputs[] = {
        {Buffer::kPka, "with pKa", "%.2f", 1.0, 100.0, kUnset},
        {Buffer::kVolume, "Volume (ml)", "%.1f", 0.1, 40.0, 0.0},
        {Buffer::kPh, "pH", "%.2f", 1.0, 40.0, kUnset},
        {Buffer::kConcentration, "Concentration (mol/l)", "%.3f", 0.001, 40.0, 0.0},
        {Buffer::kTemperature, "Temperature of usage (C\xC2\xBA)", "%.1f", 0.1, 60.0, kUnset},
    };
    for (const auto& c : inputs) {
        const Value& v = b.input(c.index);
        EXPECT_EQ(v.text(), c.label);
        EXPECT_EQ(v.format(), c.format) << c.label;
        EXPECT_DOUBLE_EQ(v.step(), c.step) << c.label;
        EXPECT_DOUBLE_EQ(v.ticks(), c.ticks) << c.label;
        EXPECT_EQ(v.sliderLow(), c.sliderLow) << c.label;
    }
    EXPECT_EQ(b.input(Buffer::kPka).flags(), 0);
    EXPECT_EQ(b.input(Buffer::kVolume).flags(), kValueLimited);
    EXPECT_EQ(b.input(Buffer::kPh).flags(), 0);
    // The temperature's default of 30 differs from the 24 it starts with.
    EXPECT_DOUBLE_EQ(b.input(Buffer::kTemperature).defaultValue(), 30.0);

    const struct {
        int index;
        const char* label;
        const char* format;
    } results[] = {
        {Buffer::kStrength, "Ionic strength", "%.3f"},
        {Buffer::kStock1Concentration, "Stock concentration (mol/l)", "%.2f"},
        {Buffer::kStock1Volume, "Volume (ml)", "%.2f"},
        {Buffer::kStock2Concentration, "Stock concentration (mol/l)", "%.2f"},
        {Buffer::kStock2Volume, "Volume (ml)", "%.2f"},
        {Buffer::kWater, "", "%.2f"},
    };
    for (const auto& c : results) {
        const Value& v = b.result(c.index);
        EXPECT_EQ(v.text(), c.label);
        EXPECT_EQ(v.format(), c.format) << c.label;
        EXPECT_EQ(v.flags(), 0) << c.label;
        EXPECT_FALSE(v.hasValue()) << c.label;
    }
    EXPECT_DOUBLE_EQ(b.result(Buffer::kStock2Concentration).ticks(), 40.0);
}

TEST_F(TrisBuffer, SelectionSetsPkaPhLimitsAndTheSlider) {
    EXPECT_EQ(buffer.systemName(), "Tris, free base / Tris hydrochloride");
    EXPECT_DOUBLE_EQ(buffer.input(Buffer::kPka).value(), 8.06);
    const Value& pH = buffer.input(Buffer::kPh);
    // Selection sets pH to the pKa and limits it to pKa ± 1, which is 7.06..9.06 for Tris.
    EXPECT_NEAR(pH.value(), 8.06, 1e-12);
    EXPECT_NEAR(pH.minimum(), 7.06, 1e-12);
    EXPECT_NEAR(pH.maximum(), 9.06, 1e-12);
    // The slider ends are the limits rounded to a 0.05 grid: 7.06 becomes 7.05 and 9.06 becomes
    // 9.05.
    EXPECT_NEAR(pH.sliderLow(), 7.05, 1e-12);
    EXPECT_NEAR(pH.sliderHigh(), 9.05, 1e-12);
    EXPECT_DOUBLE_EQ(pH.step(), 0.01);
    EXPECT_EQ(pH.flags(), kValueLimited);
    EXPECT_DOUBLE_EQ(buffer.input(Buffer::kVolume).value(), 1000.0);
    EXPECT_DOUBLE_EQ(buffer.input(Buffer::kConcentration).value(), 1.0);
    EXPECT_DOUBLE_EQ(buffer.input(Buffer::kTemperature).value(), 24.0);
    // With its flag true, formatted writes the label, a colon and the value in the field's "%.1f"
    // format.
    EXPECT_EQ(buffer.input(Buffer::kVolume).formatted(kUnset, true), "Volume (ml): 1000.0");

    const Buffer::SelectedRow& row = buffer.selectedRow();
    EXPECT_EQ(row.firstComponent, "Tris, free base");
    EXPECT_EQ(row.secondComponent, "Tris hydrochloride");
    EXPECT_EQ(row.charge, 1);
    EXPECT_DOUBLE_EQ(row.pKaPerDegree, -0.028);
}

TEST(BufferSelect, PhSliderLowIsTheLowerLimitRoundedToTheTwentiethGrid) {
    const struct {
        int system;
        double low, high;
    } cases[] = {
        {0, 1.0, 3.0},    // pKa 2.00: the limit is on the grid
        {1, 1.15, 3.15},  // 2.15
        {2, 1.9, 3.9},    // 2.88: 1.88 rounds up to 1.90
        {14, 6.55, 8.55}, // 7.565: 6.565 rounds down to 6.55
        {20, 9.5, 11.5},  // 10.51
    };
    // For each row the slider ends round the limits pKa ± 1 to the nearest 0.05; pKa 2.88 gives
    // the limit 1.88 and the ends 1.90 and 3.90.
    for (const auto& c : cases) {
        Buffer b;
        ASSERT_EQ(b.selectSystem(c.system), c.system);
        EXPECT_NEAR(b.input(Buffer::kPh).sliderLow(), c.low, 1e-9) << c.system;
        EXPECT_NEAR(b.input(Buffer::kPh).sliderHigh(), c.high, 1e-9) << c.system;
    }
}

TEST_F(TrisBuffer, SelectionWritesTheRecordFromScratch) {
    // The changed volume of 500 survives the switch to row 5, while pKa and pH follow the new row.
    buffer.setInput(Buffer::kVolume, 500.0, true);
    ASSERT_EQ(buffer.selectSystem(5), 5);
    // At selection the inputs are written with five decimals, and the results with six.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"id", "5"},
        {"name", "Acetic acid / sodium acetate"},
        {"desc", "Acetic acid / sodium acetate with pKa 4.76"},
        {"inp.pka", "4.76000"},
        {"inp.vol", "500.00000"},
        {"inp.ph", "4.76000"},
        {"inp.conc", "1.00000"},
        {"inp.temp", "24.00000"},
        {"inp.slope", "-0.00020"},
        // Results are written as they stand, not recalculated: the Tris recipe still.
        {"out.strength", "0.608143"},
        {"out.sln1.name", "Tris, free base"},
        {"out.sln1.conc", "3.000000"},
        {"out.sln1.vol", "65.309457"},
        {"out.sln2.name", "Tris hydrochloride"},
        {"out.sln2.conc", "3.000000"},
        {"out.sln2.vol", "101.357209"},
        {"out.water", "500.000000"},
    };
    EXPECT_EQ(entries(buffer.record()), expected);

    // A fresh buffer has no results yet: they read as the unset marker.
    Buffer fresh;
    fresh.selectSystem(0);
    EXPECT_EQ(fresh.record().get("desc"), "Maleic acid / sodium hydrogen maleate with pKa 2");
    EXPECT_EQ(fresh.record().get("out.sln1.vol"), "2147483646.000000");
    EXPECT_EQ(fresh.record().get("out.sln1.name"), "");
}

TEST_F(TrisBuffer, BadSystemIndexChangesNothing) {
    const DProps before = buffer.record();
    // Indexes below 0 or past row 20 are refused with -1.
    for (const int index : {-1, 21, 1000}) {
        EXPECT_EQ(buffer.selectSystem(index), -1);
    }
    EXPECT_EQ(buffer.systemIndex(), kTris);
    EXPECT_TRUE(buffer.record().equals(before));
    EXPECT_EQ(buffer.systemName(3), "Formic acid / sodium formate");
    // systemName with an index outside the catalogue gives the selected system's name.
    EXPECT_EQ(buffer.systemName(99), "Tris, free base / Tris hydrochloride");
}

TEST_F(TrisBuffer, SetInputSnapsAndClampsButRecordsTheNumberGiven) {
    const struct {
        int index;
        double x;
        double field;
        const char* record;
        bool inRange;
    } cases[] = {
        {Buffer::kPh, 9.5, 9.06, "9.500000", false},
        {Buffer::kPh, 7.06, 7.06, "7.060000", true},
        {Buffer::kVolume, 1234.56, 1234.6, "1234.560000", true},
        {Buffer::kVolume, 0.0, 1.0, "0.000000", false},
        {Buffer::kConcentration, 0.0004, 0.005, "0.000400", false},
        {Buffer::kTemperature, -3.0, 0.0, "-3.000000", false},
        {Buffer::kPka, 123.456, 123.456, "123.456000", true}, // never clamped nor snapped
    };
    // pH 9.5 is held as the limit 9.06 while the record keeps "9.500000". Volume 1234.56 snaps to
    // the 0.1 grid as 1234.6. Concentration 0.0004 is raised to 0.005, and temperature -3 to 0.
    for (const auto& c : cases) {
        EXPECT_EQ(buffer.input(c.index).inRange(c.x), c.inRange) << c.x;
        // The field returned by setInput already holds the snapped and clamped value.
        const Value copy = buffer.setInput(c.index, c.x, true);
        EXPECT_NEAR(copy.value(), c.field, 1e-9) << c.x;
        EXPECT_NEAR(buffer.input(c.index).value(), c.field, 1e-9) << c.x;
        EXPECT_EQ(buffer.record().get(Buffer::kInputKeys[c.index]), c.record);
    }
}

TEST_F(TrisBuffer, HugeNumbersAreRecordedShortAndReadBackTheSame) {
    // Numbers this large are recorded in a form of at most 24 characters that strtod reads back
    // exactly.
    for (const double x : {1e300, -1e300, 1e15, 123456789012345678.0, 1.7976931348623157e308}) {
        buffer.setInput(Buffer::kVolume, x, true);
        buffer.setResult(Buffer::kStock1Concentration, x, false);
        for (const std::string_view key : {"inp.vol", "out.sln1.conc"}) {
            const UString text = buffer.record().get(key);
            EXPECT_LE(text.size(), 24u) << key << ' ' << text;
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), x) << key << ' ' << text;
        }
    }
    // Just under 1e15 the plain "%f" form is still written, while the field holds 2000.
    buffer.setInput(Buffer::kVolume, 999999999999999.0, false); // below the cut: as before
    EXPECT_EQ(buffer.record().get("inp.vol"), "999999999999999.000000");
    EXPECT_DOUBLE_EQ(buffer.input(Buffer::kVolume).value(), 2000.0);
}

TEST_F(TrisBuffer, BadIndexesAndNonNumbersChangeNothing) {
    buffer.recalculate(true);
    const DProps before = buffer.record();
    // Input indexes 5 and -1 and result index 8 lie outside the fields; each call returns an empty
    // field.
    EXPECT_FALSE(buffer.setInput(5, 3.0, true).hasValue());
    EXPECT_FALSE(buffer.setInput(-1, 3.0, true).hasValue());
    EXPECT_FALSE(buffer.setResult(8, 3.0, true).hasValue());
    // Both setters ignore NaN, infinity and kUnset, so the record stays equal to the one taken
    // before.
    for (const double x : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), kUnset}) {
        buffer.setInput(Buffer::kPh, x, true);
        buffer.setResult(Buffer::kStock1Concentration, x, false);
    }
    EXPECT_TRUE(buffer.record().equals(before));

    // The spare field handed out for a bad index does not keep what is written to it.
    buffer.input(9).value(42.0);
    EXPECT_FALSE(buffer.input(9).hasValue());
    // std::as_const reaches the const result overload, which also gives an empty field for a bad
    // index.
    EXPECT_FALSE(std::as_const(buffer).result(-2).hasValue());
}

TEST_F(TrisBuffer, PositionsMoveFieldsOnTheirGrid) {
    Value& conc = buffer.input(Buffer::kConcentration);
    // A position is a fraction of the slider's span, and the value comes back snapped and clamped.
    // 0.013 lands on concentration's minimum 0.005, 1.0 on temperature's 60, and 0.5 on 8.05, the
    // middle of Tris's pH slider 7.05..9.05.
    EXPECT_NEAR(conc.setPosition(0.5), 1.0, 1e-12);
    EXPECT_NEAR(conc.setPosition(0.013), 0.005, 1e-12);
    EXPECT_DOUBLE_EQ(buffer.input(Buffer::kTemperature).setPosition(1.0), 60.0);
    EXPECT_NEAR(buffer.input(Buffer::kPh).setPosition(0.5), 8.05, 1e-12);
}

TEST_F(TrisBuffer, FirstResetSetsStockDefaultsLaterResetsKeepThem) {
    // The first reset gives both stock concentrations 3.0, limited to 1..5, with a "%.3f" format.
    buffer.recalculate(true);
    const Value& stock1 = buffer.result(Buffer::kStock1Concentration);
    const Value& stock2 = buffer.result(Buffer::kStock2Concentration);
    EXPECT_DOUBLE_EQ(stock1.value(), 3.0);
    EXPECT_DOUBLE_EQ(stock2.value(), 3.0);
    EXPECT_DOUBLE_EQ(stock1.minimum(), 1.0);
    EXPECT_DOUBLE_EQ(stock1.maximum(), 5.0);
    EXPECT_DOUBLE_EQ(stock1.step(), 0.001);
    EXPECT_DOUBLE_EQ(stock1.sliderLow(), 1.0);
    EXPECT_EQ(stock1.flags(), kValueLimited);
    EXPECT_EQ(stock1.format(), "%.3f");
    EXPECT_EQ(stock1.formatted(), "3.000");
    EXPECT_EQ(buffer.result(Buffer::kStock1Name).formatted(), "Tris, free base");
    EXPECT_EQ(buffer.result(Buffer::kStock2Name).formatted(kUnset, true), "Tris hydrochloride");

    // A stock set by the user stays through resets; one below a raised concentration is raised.
    buffer.setResult(Buffer::kStock1Concentration, 1.5, true);
    buffer.setResult(Buffer::kStock2Concentration, 4.2, true);
    // Raising the concentration to 1.8 lifts stock 1 from 1.5 to 1.8, and its minimum with it, and
    // moves its slider low end to 2.0. Stock 2 at 4.2 stays.
    buffer.setInput(Buffer::kConcentration, 1.8, true);
    EXPECT_NEAR(stock1.value(), 1.8, 1e-12);
    EXPECT_NEAR(stock2.value(), 4.2, 1e-12);
    EXPECT_NEAR(stock1.minimum(), 1.8, 1e-12);
    EXPECT_DOUBLE_EQ(stock1.sliderLow(), 2.0);
    // Lowering the concentration to 0.4 leaves stock 1 at 1.8, but its slider low end falls to 0.
    buffer.setInput(Buffer::kConcentration, 0.4, true);
    EXPECT_NEAR(stock1.value(), 1.8, 1e-12);
    EXPECT_DOUBLE_EQ(stock1.sliderLow(), 0.0);

    // Out of range stocks are clamped, and the record keeps the number given until the next
    // recalculation rewrites it.
    buffer.setResult(Buffer::kStock2Concentration, 7.0, false);
    EXPECT_DOUBLE_EQ(stock2.value(), 5.0);
    EXPECT_EQ(buffer.record().get("out.sln2.conc"), "7.000000");
    // The plain recalculation rewrites the record from the clamped field, 5.
    buffer.recalculate(false);
    EXPECT_EQ(buffer.record().get("out.sln2.conc"), "5.000000");
}

TEST_F(TrisBuffer, OnlyAResetMovesTheWaterFigure) {
    buffer.recalculate(true);
    // The volume changes without a reset; recalculation then works the stock volumes out for 500
    // ml, but the water figure stays at 1000 until a reset.
    buffer.setInput(Buffer::kVolume, 500.0, false);
    buffer.recalculate(false);
    EXPECT_DOUBLE_EQ(buffer.result(Buffer::kWater).value(), 1000.0);
    EXPECT_NEAR(buffer.result(Buffer::kStock1Volume).value(), 65.309, 0.001); // for 500 ml
    buffer.recalculate(true);
    EXPECT_DOUBLE_EQ(buffer.result(Buffer::kWater).value(), 500.0);
}

TEST(BufferRecord, NumberFormatsAtSelectionAndAfterChanges) {
    // Numbers with exactly five or exactly six decimals, optionally negative.
    const std::regex fiveDecimals(R"(-?\d+\.\d{5})");
    const std::regex sixDecimals(R"(-?\d+\.\d{6})");
    Buffer b;
    b.selectSystem(kTris);
    // At selection every input key is written with five decimals.
    for (const std::string_view key : Buffer::kInputKeys) {
        EXPECT_TRUE(std::regex_match(b.record().get(key), fiveDecimals)) << key;
    }
    b.recalculate(true);
    for (int i = 0; i < Buffer::kInputCount; ++i) {
        // Setting each input to its own value rewrites its key through the setter, now with six
        // decimals.
        b.setInput(i, b.input(i).value(), false);
    }
    b.recalculate(true);
    for (const std::string_view key : Buffer::kInputKeys) {
        EXPECT_TRUE(std::regex_match(b.record().get(key), sixDecimals)) << key;
    }
    for (const std::string_view key : Buffer::kResultKeys) {
        // Name keys hold text, not numbers, and are skipped.
        if (key.ends_with(".name")) {
            continue;
        }
        EXPECT_TRUE(std::regex_match(b.record().get(key), sixDecimals)) << key;
    }
    EXPECT_EQ(b.record().get("out.sln2.name"), "Tris hydrochloride");
}

// Set up as the calculation panel does: inputs without recalculation, one reset, then the
// stock concentrations with a plain recalculation each.
Buffer prepared(int system, double temperature, double concentration, double pH, double volume,
                double stock1, double stock2) {
    Buffer b;
    b.selectSystem(system);
    b.setInput(Buffer::kConcentration, concentration, false);
    b.setInput(Buffer::kVolume, volume, false);
    b.setInput(Buffer::kPh, pH, false);
    b.setInput(Buffer::kTemperature, temperature, false);
    // The reset between the inputs and the stocks sets the stock defaults, which the next two
    // calls replace, each with a plain recalculation.
    b.recalculate(true);
    b.setResult(Buffer::kStock1Concentration, stock1, true);
    b.setResult(Buffer::kStock2Concentration, stock2, true);
    return b;
}

TEST(BufferRecipe, WorkedExamples) {
    const struct {
        int system;
        double temperature, concentration, pH, volume, stock1, stock2;
        // The expected pKaT, pKaEff, ionic strength and both stock volumes in ml, each checked
        // with the tolerance below.
        double pKaT, pKaEff, strength, vol1, vol2;
    } examples[] = {
        {5, 25, 0.1, 4.76, 1000, 1.0, 1.0, 4.76, 4.668, 0.055, 44.73, 55.27},
        {15, 24, 1.0, 8.06, 1000, 3.0, 3.0, 8.088, 8.251, 0.608, 130.62, 202.71},
        {10, 25, 0.1, 7.2, 500, 1.0, 1.0, 7.2, 6.765, 0.246, 13.43, 36.57},
        {14, 37, 0.05, 7.5, 250, 1.0, 1.0, 7.397, 7.323, 0.030, 4.992, 7.508},
    };
    for (const auto& e : examples) {
        SCOPED_TRACE(e.system);
        const Buffer b =
            prepared(e.system, e.temperature, e.concentration, e.pH, e.volume, e.stock1, e.stock2);
        ASSERT_TRUE(b.lastRecipe().has_value());
        EXPECT_NEAR(b.lastRecipe()->pKaT, e.pKaT, 0.0005);
        EXPECT_NEAR(b.lastRecipe()->pKaEff, e.pKaEff, 0.0005);
        EXPECT_NEAR(b.result(Buffer::kStrength).value(), e.strength, 0.0005);
        EXPECT_NEAR(b.result(Buffer::kStock1Volume).value(), e.vol1, 0.005);
        EXPECT_NEAR(b.result(Buffer::kStock2Volume).value(), e.vol2, 0.005);
        // After the reset in prepared, the water figure equals the final volume.
        EXPECT_DOUBLE_EQ(b.result(Buffer::kWater).value(), e.volume);
        EXPECT_TRUE(b.feasible());
    }

    const Buffer tris = prepared(kTris, 24, 1.0, 8.06, 1000, 3.0, 3.0);
    // For Tris at 24 degrees, 1 mol/l and pH 8.06 in 1000 ml with 3 mol/l stocks, the record holds
    // the volumes and strength with six decimals, and the recipe took 3 passes.
    EXPECT_EQ(tris.record().get("out.sln1.vol"), "130.618914");
    EXPECT_EQ(tris.record().get("out.sln2.vol"), "202.714419");
    EXPECT_EQ(tris.record().get("out.strength"), "0.608143");
    EXPECT_EQ(tris.lastRecipe()->passes, 3);
}

TEST(BufferRecipe, StockVolumesBeyondTheFinalVolumeAreNotFeasible) {
    // All of the free acid at stock strength fills the volume; the hydroxide has no room.
    const Buffer aces = prepared(8, 25, 0.5, 6.99, 100, 0.5, 0.5);
    EXPECT_NEAR(aces.result(Buffer::kStock1Volume).value(), 100.0, 1e-9);
    // A stock volume equal to the final volume leaves no room for the other stock, so feasible()
    // is false.
    EXPECT_FALSE(aces.feasible());
}

TEST(BufferLoad, RoundTripRestoresTheBuffer) {
    Buffer original = prepared(kTris, 30, 0.25, 7.5, 750, 2.5, 4.0);
    original.setResult(Buffer::kWater, 700.0, true); // a water figure set apart from the volume
    Buffer restored;
    ASSERT_TRUE(restored.load(original.record()));
    // The pKa was stored at selection ("%.5f") and comes back through the setter ("%f").
    EXPECT_EQ(original.record().get("inp.pka"), "8.06000");
    EXPECT_EQ(restored.record().get("inp.pka"), "8.060000");
    // Setting the pKa through the setter gives the original the same "%f" text, so the two whole
    // records can compare equal.
    original.setInput(Buffer::kPka, 8.06, false);
    EXPECT_EQ(entries(restored.record()), entries(original.record()));
    for (int j = 0; j < Buffer::kResultCount; ++j) {
        EXPECT_EQ(restored.result(j).formatted(), original.result(j).formatted()) << j;
    }
    // The loaded water figure is the stored 700, not the volume 750.
    EXPECT_DOUBLE_EQ(restored.result(Buffer::kWater).value(), 700.0);
}

TEST(BufferLoad, StoredNumbersAreSetThroughTheFields) {
    DProps stored;
    stored.set("id", "15");
    stored.set("inp.vol", "1234.56");
    stored.set("inp.ph", "9.5");
    stored.set("inp.conc", "2");
    stored.set("inp.temp", "24");
    stored.set("out.sln1.conc", "1.5"); // below the concentration: raised to it
    stored.set("out.sln2.conc", "3.25");
    stored.set("out.sln1.vol", "999"); // recomputed, never read
    Buffer b;
    ASSERT_TRUE(b.load(stored));
    EXPECT_DOUBLE_EQ(b.input(Buffer::kPka).value(), 0.0); // no "inp.pka": read as 0
    EXPECT_NEAR(b.input(Buffer::kVolume).value(), 1234.6, 1e-9);
    // pH 9.5 is clamped to Tris's upper limit 9.06, while the record keeps the "9.500000" given.
    EXPECT_NEAR(b.input(Buffer::kPh).value(), 9.06, 1e-9);
    EXPECT_EQ(b.record().get("inp.ph"), "9.500000");
    EXPECT_EQ(b.record().get("inp.pka"), "0.000000");
    EXPECT_EQ(b.record().get("desc"), "Tris, free base / Tris hydrochloride with pKa 8.06");
    // Stock 1 at 1.5 lies below the concentration 2 and is raised to it.
    EXPECT_DOUBLE_EQ(b.result(Buffer::kStock1Concentration).value(), 2.0);
    EXPECT_DOUBLE_EQ(b.result(Buffer::kStock2Concentration).value(), 3.25);
    EXPECT_DOUBLE_EQ(b.result(Buffer::kWater).value(), 0.0); // no "out.water": read as 0
    EXPECT_NE(b.record().get("out.sln1.vol"), "999.000000");
}

// Buffers saved before the catalogue's revision mix the recipe they were made with: their stored
// pKa (with the pH range and description that go with it) and, without a stored slope, the
// slope their row had then.
TEST(BufferLoad, ABufferKeepsTheConstantsItWasMadeWith) {
    const struct {
        const char* what;
        int id;
        const char* pKa;
        const char* slope; // nullptr: not stored
        double pH, temperature;
        double usedPh, pKaT;
        const char* desc;
        const char* storedSlope;
    } cases[] = {
        {"HEPES before the revision, pH only its old range allows", 14, "7.66000", nullptr, 8.6, 37,
         8.6, 7.492, "HEPES, free acid / HEPES, sodium salt with pKa 7.66", "-0.01400"},
        {"CAPS before slopes were stored", 20, "10.51000", nullptr, 10.5, 4, 10.5, 10.888,
         "CAPS, free acid / sodium hydroxide with pKa 10.51", "-0.01800"},
        {"CAPS with its slope stored", 20, "10.51000", "-0.02830", 10.5, 4, 10.5, 11.1043,
         "CAPS, free acid / sodium hydroxide with pKa 10.51", "-0.02830"},
        {"a damaged slope is not used", 20, "10.51000", "1e300", 10.5, 4, 10.5, 10.888,
         "CAPS, free acid / sodium hydroxide with pKa 10.51", "-0.01800"},
        {"a buffer made with today's HEPES", 14, "7.56500", "-0.01400", 7.5, 37, 7.5, 7.397,
         "HEPES, free acid / HEPES, sodium salt with pKa 7.57", "-0.01400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DProps stored;
        stored.setInt("id", c.id);
        stored.set("inp.pka", c.pKa);
        if (c.slope) {
            stored.set("inp.slope", c.slope);
        }
        // "%f" writes pH and temperature the way the setters themselves record them.
        stored.setReal("inp.ph", c.pH, "%f");
        stored.setReal("inp.temp", c.temperature, "%f");
        stored.set("inp.vol", "100");
        stored.set("inp.conc", "0.05");
        Buffer b;
        ASSERT_TRUE(b.load(stored));
        EXPECT_NEAR(b.input(Buffer::kPh).value(), c.usedPh, 1e-9);
        ASSERT_TRUE(b.lastRecipe().has_value());
        // The recipe follows the stored pKa and slope: CAPS at 4 degrees gives 11.1043 with its
        // stored -0.0283, but 10.888 with the fallback slope.
        EXPECT_NEAR(b.lastRecipe()->pKaT, c.pKaT, 0.0005);
        EXPECT_EQ(b.record().get("desc"), c.desc);
        // Each case records a slope: the stored one when it is usable, else the fallback.
        EXPECT_EQ(b.record().get("inp.slope"), c.storedSlope);

        // Saved and loaded again, it stays the same buffer.
        Buffer again;
        // Loading the written record again reproduces it key for key.
        ASSERT_TRUE(again.load(b.record()));
        EXPECT_EQ(entries(again.record()), entries(b.record()));
    }
}

TEST(BufferLoad, FailsWhenTheIdNamesNoSystem) {
    // Ids 25 and -1 and one too large for an integer all fail, and a failed load leaves an empty
    // record.
    for (const char* id : {"25", "-1", "99999999999999999999"}) {
        Buffer b;
        b.selectSystem(kTris);
        DProps stored;
        stored.set("id", id);
        EXPECT_FALSE(b.load(stored)) << id;
        EXPECT_EQ(b.record().count(), 0) << id;
    }
    Buffer b;
    // A record with no "id" loads as row 0.
    EXPECT_TRUE(b.load(DProps{})); // no "id" reads as row 0
    EXPECT_EQ(b.systemIndex(), 0);
}

TEST(BufferCopy, CopiesAreIndependent) {
    Buffer a = prepared(kTris, 24, 1.0, 8.06, 1000, 3.0, 3.0);
    // The copy gets its own fields and record; changing its volume leaves the original at 1000 ml.
    Buffer b = a;
    b.setInput(Buffer::kVolume, 100.0, true);
    EXPECT_DOUBLE_EQ(a.input(Buffer::kVolume).value(), 1000.0);
    EXPECT_EQ(a.record().get("inp.vol"), "1000.000000");
    EXPECT_EQ(b.record().get("inp.vol"), "100.000000");
}

} // namespace
} // namespace qorva

#pragma once

// The calculator of one buffer: the selected buffer system, the five inputs the user sets, the
// eight results of the recipe, and a property list (the record) that mirrors all of them as text.
// Projects store and restore a buffer through its record only.
//
// Record keys: "id", "name", "desc", the input keys "inp.pka", "inp.vol", "inp.ph", "inp.conc",
// "inp.temp", the slope "inp.slope" (the pKa change per °C the buffer is calculated with) and
// the result keys "out.strength", "out.sln1.name", "out.sln1.conc",
// "out.sln1.vol", "out.sln2.name", "out.sln2.conc", "out.sln2.vol", "out.water". An input key
// holds the number as it was set, before snapping and clamping, so a stored buffer keeps what
// the user typed; reading the field gives the number actually used.

#include "chem/catalogue.h"
#include "chem/recipe.h"
#include "chem/value.h"
#include "core/dprops.h"
#include "core/ustring.h"

#include <array>
#include <optional>
#include <string_view>

namespace qorva {

class Buffer {
public:
    // Input indexes.
    static constexpr int kPka = 0;
    static constexpr int kVolume = 1;
    static constexpr int kPh = 2;
    static constexpr int kConcentration = 3;
    static constexpr int kTemperature = 4;
    static constexpr int kInputCount = 5;

    // Result indexes.
    static constexpr int kStrength = 0;
    static constexpr int kStock1Name = 1;
    static constexpr int kStock1Concentration = 2;
    static constexpr int kStock1Volume = 3;
    static constexpr int kStock2Name = 4;
    static constexpr int kStock2Concentration = 5;
    static constexpr int kStock2Volume = 6;
    static constexpr int kWater = 7;
    static constexpr int kResultCount = 8;

    static constexpr std::array<std::string_view, kInputCount> kInputKeys{
        "inp.pka", "inp.vol", "inp.ph", "inp.conc", "inp.temp"};
    static constexpr std::array<std::string_view, kResultCount> kResultKeys{
        "out.strength",  "out.sln1.name", "out.sln1.conc", "out.sln1.vol",
        "out.sln2.name", "out.sln2.conc", "out.sln2.vol",  "out.water"};
    static constexpr std::string_view kSlopeKey = "inp.slope";

    // The catalogue row as it was when the system was selected.
    struct SelectedRow {
        UString name;
        double pKa = 0.0;
        double pKaPerDegree = 0.0;
        int charge = 0;
        UString firstComponent;
        UString secondComponent;
        ComponentRoles roles = ComponentRoles::AcidBase;
    };

    // A buffer without a system (index -1), its fields labelled and limited, temperature 24.0.
    Buffer();
    Buffer(const Buffer&) = default;
    Buffer& operator=(const Buffer&) = default;
    virtual ~Buffer() = default;

    // Selects catalogue row index: the pKa and the pH limits follow the row and the record is
    // rewritten from scratch. Does not recalculate. Returns index, or -1 (nothing changed) for an
    // index outside the catalogue.
    int selectSystem(int index);
    int systemIndex() const noexcept { return systemIndex_; }
    const UString& systemName() const noexcept { return systemName_; }
    // The catalogue name of row index, this buffer's own system name outside the catalogue.
    UString systemName(int index) const;
    const SelectedRow& selectedRow() const noexcept { return row_; }

    // The fields. An index out of range gives a spare field that no calculation touches (the
    // mutable accessor hands it out fresh each time, so writes to it do not stick).
    Value& input(int i);
    const Value& input(int i) const;
    Value& result(int j);
    const Value& result(int j) const;

    // Sets input i through its snapping and clamping, writes x itself into the record and, when
    // recalculate is set, recalculates with reset. Returns a copy of the field (of the spare
    // field for a bad index, changing nothing). A NaN or infinite x changes neither the field nor
    // the record.
    Value setInput(int i, double x, bool recalculate);
    // As setInput for result j; recalculate runs without reset, so stock concentrations set
    // here stay as set.
    Value setResult(int j, double x, bool recalculate);

    // Computes the recipe from the inputs and the stock concentrations and mirrors the results
    // into the record. With reset, the stock names, the water figure and the stock
    // concentrations' limits are first derived from the selected row and the inputs. Does
    // nothing while no system is selected.
    void recalculate(bool reset);

    // Restores a buffer from a record (keys without any prefix). False, with the record left
    // empty, when "id" does not name a catalogue row. The buffer keeps the stored pKa and slope
    // rather than the catalogue's: a positive stored pKa also sets the pH range and the
    // description; a record without "inp.slope" gets the slope its row had before the
    // catalogue's revision.
    bool load(const DProps& source);

    const DProps& record() const noexcept { return record_; }

    // The full result of the last recalculation (temperature-corrected pKa, pKa', passes ...);
    // none before the first one.
    const std::optional<RecipeResult>& lastRecipe() const noexcept { return lastRecipe_; }
    // True when the last recalculation converged and both stock volumes fit into the volume.
    bool feasible() const noexcept;

private:
    // Limits the pH to one unit around pKa and sets its default and slider range.
    void limitPh(double pKa);
    void writeResults();
    void writeNumber(std::string_view key, double x, const char* format);

    int systemIndex_ = -1;
    UString systemName_;
    std::array<Value, kInputCount> inputs_;
    std::array<Value, kResultCount> results_;
    Value spare_;
    DProps record_;
    SelectedRow row_;
    std::optional<RecipeResult> lastRecipe_;
};

} // namespace qorva

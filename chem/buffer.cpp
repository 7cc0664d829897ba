#include "chem/buffer.h"

#include "chem/decimal_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <system_error>

namespace qorva {

namespace {

// Stored records are read with plain C conversions: a missing, empty or malformed key reads as 0.
// strtol/strtod rather than atoi/atof, whose behaviour on out-of-range text is undefined.
int readInt(const DProps& source, std::string_view key) {
    const UString text = source.get(key);
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n < INT_MIN || n > INT_MAX) {
        return -1; // names no catalogue row either way
    }
    return static_cast<int>(n);
}

double readNumber(const DProps& source, std::string_view key) {
    const UString text = source.get(key);
    return std::strtod(text.c_str(), nullptr);
}

bool isNumber(double x) {
    return isSet(x) && std::isfinite(x);
}

void label(Value& v, std::string_view text, std::string_view format, double step, double ticks) {
    v.setText(text);
    v.setFormat(format);
    v.step(step);
    v.setTicks(ticks);
}

} // namespace

Buffer::Buffer() {
    label(inputs_[kPka], "with pKa", "%.2f", 1.0, 100.0);

    label(inputs_[kVolume], "Volume (ml)", "%.1f", 0.1, 40.0);
    inputs_[kVolume].setLimits(kMinVolume, kMaxVolume, 1000.0, kValueLimited);
    inputs_[kVolume].setSliderLow(0.0);

    // The pH has neither limits nor a value until a system gives it its pKa.
    inputs_[kPh].setText("pH");
    inputs_[kPh].setFormat("%.2f");
    inputs_[kPh].setTicks(40.0);

    label(inputs_[kConcentration], "Concentration (mol/l)", "%.3f", 0.001, 40.0);
    inputs_[kConcentration].setLimits(kMinConcentration, kMaxConcentration, 1.0, kValueLimited);
    inputs_[kConcentration].setSliderLow(0.0);

    label(inputs_[kTemperature], "Temperature of usage (C\xC2\xBA)", "%.1f", 0.1, 60.0);
    inputs_[kTemperature].setLimits(kMinTemperature, kMaxTemperature, 30.0, kValueLimited);

    results_[kStrength].setText("Ionic strength");
    results_[kStrength].setFormat("%.3f");
    for (const int j : {kStock1Concentration, kStock2Concentration}) {
        results_[j].setText("Stock concentration (mol/l)");
        results_[j].setFormat("%.2f");
        results_[j].setTicks(40.0);
    }
    for (const int j : {kStock1Volume, kStock2Volume}) {
        results_[j].setText("Volume (ml)");
        results_[j].setFormat("%.2f");
    }
    results_[kWater].setFormat("%.2f");

    setInput(kTemperature, 24.0, true);
}

UString Buffer::systemName(int index) const {
    return qorva::systemName(index, systemName_);
}

Value& Buffer::input(int i) {
    if (i < 0 || i >= kInputCount) {
        spare_ = Value{};
        return spare_;
    }
    return inputs_[static_cast<std::size_t>(i)];
}

const Value& Buffer::input(int i) const {
    static const Value spare;
    return (i < 0 || i >= kInputCount) ? spare : inputs_[static_cast<std::size_t>(i)];
}

Value& Buffer::result(int j) {
    if (j < 0 || j >= kResultCount) {
        spare_ = Value{};
        return spare_;
    }
    return results_[static_cast<std::size_t>(j)];
}

const Value& Buffer::result(int j) const {
    static const Value spare;
    return (j < 0 || j >= kResultCount) ? spare : results_[static_cast<std::size_t>(j)];
}

int Buffer::selectSystem(int index) {
    const BufferSystem* system = bufferSystem(index);
    if (!system) {
        return -1;
    }
    systemIndex_ = index;
    systemName_ = UString(system->name);

    inputs_[kPka].value(system->pKa);
    limitPh(system->pKa);

    row_.name = systemName_;
    row_.pKa = system->pKa;
    row_.pKaPerDegree = system->pKaPerDegree;
    row_.charge = system->charge;
    row_.firstComponent = UString(system->firstComponent);
    row_.secondComponent = UString(system->secondComponent);
    row_.roles = system->roles;

    record_.clear();
    record_.setInt("id", index);
    record_.set("name", systemName_);
    record_.set("desc", systemDescription(systemName_, inputs_[kPka].value()));
    for (int i = 0; i < kInputCount; ++i) {
        writeNumber(kInputKeys[static_cast<std::size_t>(i)],
                    inputs_[static_cast<std::size_t>(i)].value(), "%.5f");
    }
    writeNumber(kSlopeKey, row_.pKaPerDegree, "%.5f");
    writeResults();
    return index;
}

Value Buffer::setInput(int i, double x, bool recalc) {
    if (i < 0 || i >= kInputCount) {
        return Value{};
    }
    const auto k = static_cast<std::size_t>(i);
    inputs_[k].value(x);
    if (isNumber(x)) {
        writeNumber(kInputKeys[k], x, "%f");
    }
    if (recalc) {
        recalculate(true);
    }
    return inputs_[k];
}

Value Buffer::setResult(int j, double x, bool recalc) {
    if (j < 0 || j >= kResultCount) {
        return Value{};
    }
    const auto k = static_cast<std::size_t>(j);
    results_[k].value(x);
    if (isNumber(x)) {
        writeNumber(kResultKeys[k], x, "%f");
    }
    if (recalc) {
        recalculate(false);
    }
    return results_[k];
}

void Buffer::recalculate(bool reset) {
    if (!bufferSystem(systemIndex_)) {
        return;
    }
    const double concentration = inputs_[kConcentration].value();
    if (reset) {
        results_[kStock1Name].setText(row_.firstComponent);
        results_[kStock2Name].setText(row_.secondComponent);
        results_[kWater].value(inputs_[kVolume].value());
        for (const int j : {kStock1Concentration, kStock2Concentration}) {
            Value& stock = results_[static_cast<std::size_t>(j)];
            const std::optional<double> current =
                stock.hasValue() ? std::optional<double>(stock.value()) : std::nullopt;
            const StockDefaults d = stockDefaults(concentration, current);
            stock.step(d.step);
            stock.setLimits(d.minimum, d.maximum, d.concentration, kValueLimited);
            stock.setFormat("%.3f");
            stock.setSliderLow(d.sliderLow);
        }
    }

    RecipeInputs in;
    in.pKa25 = inputs_[kPka].value();
    in.pKaPerDegree = row_.pKaPerDegree;
    in.charge = row_.charge;
    in.roles = row_.roles;
    in.temperature = inputs_[kTemperature].value();
    in.concentration = concentration;
    in.pH = inputs_[kPh].value();
    in.volume = inputs_[kVolume].value();
    in.stock1 = results_[kStock1Concentration].value();
    in.stock2 = results_[kStock2Concentration].value();
    const RecipeResult r = recipe(in);
    lastRecipe_ = r;

    results_[kStrength].value(r.ionicStrength);
    results_[kStock1Volume].value(r.vol1);
    results_[kStock2Volume].value(r.vol2);
    writeResults();
}

bool Buffer::load(const DProps& source) {
    record_.clear();
    const int index = readInt(source, "id");
    if (selectSystem(index) < 0) {
        return false;
    }
    // A buffer keeps the constants it was made with, so a project mixes the same recipe after
    // the catalogue is revised: the stored pKa (with the pH range and description that follow
    // it) and the stored slope, or for a record saved before slopes were stored, the slope the
    // catalogue had then.
    const double pKa = readNumber(source, kInputKeys[kPka]);
    if (isNumber(pKa) && pKa > 0.0 && pKa != row_.pKa) {
        limitPh(pKa);
        record_.set("desc", systemDescription(systemName_, pKa));
    }
    row_.pKaPerDegree = earlierPkaPerDegree(index);
    if (source.find(kSlopeKey) >= 0) {
        const double slope = readNumber(source, kSlopeKey);
        // A slope of a whole pH unit per degree is no buffer's; such a value is damage.
        if (std::isfinite(slope) && std::fabs(slope) < 1.0) {
            row_.pKaPerDegree = slope;
        }
    }
    writeNumber(kSlopeKey, row_.pKaPerDegree, "%.5f");

    for (int i = 0; i < kInputCount; ++i) {
        setInput(i, readNumber(source, kInputKeys[static_cast<std::size_t>(i)]), false);
    }
    // The reset derives the stock limits from the concentration just loaded; the stored stock
    // concentrations and water figure then come back as saved.
    recalculate(true);
    for (const int j : {kStock1Concentration, kStock2Concentration, kWater}) {
        setResult(j, readNumber(source, kResultKeys[static_cast<std::size_t>(j)]), false);
    }
    recalculate(false);
    return true;
}

void Buffer::limitPh(double pKa) {
    // The step first: the default pKa must not be snapped to the previous step.
    Value& pH = inputs_[kPh];
    pH.step(0.01);
    pH.setLimits(pKa - kPhHalfRange, pKa + kPhHalfRange, pKa, kValueLimited);
    pH.setTicks(40.0);
    // The slider starts on the 0.05 grid at or below the lower limit and spans exactly 2 pH
    // units, so its ticks land on round pH values.
    const double sliderLow = 0.05 * std::trunc((pKa - kPhHalfRange + 0.025) / 0.05);
    pH.setSliderLow(sliderLow);
    pH.setSliderHigh((pKa + kPhHalfRange) - ((pKa - kPhHalfRange) - sliderLow));
}

bool Buffer::feasible() const noexcept {
    return lastRecipe_.has_value() && lastRecipe_->feasible &&
           results_[kStock1Concentration].hasValue() && results_[kStock2Concentration].hasValue();
}

void Buffer::writeResults() {
    for (int j = 0; j < kResultCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (j == kStock1Name || j == kStock2Name) {
            record_.set(kResultKeys[k], results_[k].text());
        } else {
            writeNumber(kResultKeys[k], results_[k].value(), "%f");
        }
    }
}

void Buffer::writeNumber(std::string_view key, double x, const char* format) {
    // The fixed formats write every digit of the integer part, 301 of them for 1e300. Beyond any
    // field's limits the shortest text that reads back as the same number is written instead.
    if (std::isfinite(x) && std::fabs(x) >= 1e15) {
        char text[32];
        const auto written = std::to_chars(std::begin(text), std::end(text), x);
        if (written.ec == std::errc()) {
            record_.set(key, std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
            return;
        }
    }
    record_.setReal(key, x, format);
}

} // namespace qorva

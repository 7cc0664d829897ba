/*
 * Builds a PrintedBuffer from a report entry. The keys under "buffer." are gathered into a record,
 * a Buffer is recomputed from it, and every input and result key is overwritten with the computed
 * value. The valid flag ends true only when the system has a name, the typed inputs are in range
 * and the recipe is feasible.
 */
#include "report/printed_buffer.h"

#include "chem/buffer.h"
#include "core/text.h"

#include <cstdlib>
#include <string_view>

namespace qorva {

namespace {

constexpr std::string_view kPrefix = "buffer.";

UString prefixed(std::string_view key) {
    UString out(kPrefix);
    out += key;
    return out;
}

} // namespace

PrintedBuffer PrintedBuffer::of(const DProps& entry) {
    PrintedBuffer printed;
    printed.figures = entry;

    // Keys are stored without the prefix, so "buffer.x" becomes "x" in the record.
    DProps record;
    for (int i = 0; i < entry.count(); ++i) {
        const UString* key = entry.keyAt(i);
        const UString* value = entry.valueAt(i);
        if (key != nullptr && value != nullptr && key->starts_with(kPrefix)) {
            record.set(std::string_view(*key).substr(kPrefix.size()), *value);
        }
    }
    Buffer buffer;
    if (!buffer.load(record)) {
        return printed; // no buffer system: nothing was calculated
    }

    for (int i = 0; i < Buffer::kInputCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        printed.figures.setReal(prefixed(Buffer::kInputKeys[k]), buffer.input(i).value(), "%f");
    }
    for (int j = 0; j < Buffer::kResultCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        // The two stock names are text, so they are copied as text rather than as numbers.
        if (j == Buffer::kStock1Name || j == Buffer::kStock2Name) {
            printed.figures.set(prefixed(Buffer::kResultKeys[k]), buffer.result(j).text());
        } else {
            printed.figures.setReal(prefixed(Buffer::kResultKeys[k]), buffer.result(j).value(),
                                    "%f");
        }
    }

    // The inputs the user sets, as typed; the pKa has no limits.
    bool valid = !trim(buffer.systemName()).empty();
    for (const int i :
         {Buffer::kVolume, Buffer::kPh, Buffer::kConcentration, Buffer::kTemperature}) {
        const UString typed = record.get(Buffer::kInputKeys[static_cast<std::size_t>(i)]);
        // atof turns text that is not a number into 0.0, which inRange then judges like any typed
        // value.
        valid = valid && buffer.input(i).inRange(std::atof(typed.c_str()));
    }
    valid = valid && buffer.feasible() && !buffer.result(Buffer::kStock1Volume).showsZero() &&
            !buffer.result(Buffer::kStock2Volume).showsZero();
    printed.valid = valid;
    return printed;
}

} // namespace qorva

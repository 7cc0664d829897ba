#pragma once

// What a report prints for one buffer. The record keeps every input as it was typed, and a typed
// number outside its field's limits is not the number the recipe was computed with (a pH of 9.5
// for a field held at 9.06, 5000 ml for a volume held at 2000). The report therefore computes
// the buffer again from its record and prints the inputs as the calculation used them, with the
// results that follow from them. A buffer whose typed inputs are out of range, or whose recipe
// cannot be made (a stock volume that shows as zero, stocks above the final volume), is not a
// recipe to follow: the calculation panel says "Incorrect Data" for it, and so do the reports.

#include "core/dprops.h"

namespace qorva {

struct PrintedBuffer {
    // The entry's keys, with "buffer.inp.*" and "buffer.out.*" as computed.
    DProps figures;
    // False when the recipe must not be printed as if it were valid.
    bool valid = false;

    // From a report buffer: the entry's keys with its record under "buffer.".
    static PrintedBuffer of(const DProps& entry);
};

} // namespace qorva

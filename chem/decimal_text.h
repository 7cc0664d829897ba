#pragma once

#include "core/ustring.h"

namespace qorva {

// The number printed with "%.<decimals>f", then trailing zeros and a trailing point removed:
// 4.20 -> "4.2", 2.00 -> "2", 10.00 -> "10". Trimming only touches the fraction, so whole
// numbers printed without a point (decimals 0) keep their zeros. decimals is clamped to 0..20.
// Uses the "C" numeric locale the program runs in.
UString trimmedDecimalText(double value, int decimals);

} // namespace qorva

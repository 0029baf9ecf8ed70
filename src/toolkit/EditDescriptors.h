#pragma once
// Output through the Fortran I, F and E edit descriptors: right-justified in w columns, blanks on
// the left, all w columns "*" when the value does not fit.
//
// Where the standard leaves a choice to the processor, these are ours: the optional 0 before the
// decimal point of a magnitude below 1 is left out (callers put it back with FIX_LEADING_ZERO when
// there is room); a value that rounds to zero carries no minus sign; rounding is to the nearest
// decimal of the exact binary value, ties to even; Ew.0 cannot show a digit and gives asterisks.
#include <cstdint>
#include <string>

namespace toolkit {

// Each returns exactly max(width, 0) characters.
std::string formatInteger(double value, int32_t width);                     // Iw, value truncated
std::string formatFixed(double value, int32_t width, int32_t decimals);     // Fw.d
std::string formatExponent(double value, int32_t width, int32_t decimals);  // Ew.d

}  // namespace toolkit

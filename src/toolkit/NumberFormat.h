#pragma once
// Format texts such as "(I4)" or "(F8.2)", and numbers read from and written into field texts.
#include <cstdint>

#include "shared/Text.h"

namespace toolkit {

// PARSE_REAL's answer for a text that is not a number.
inline constexpr double kInvalidNumber = 9.99999999e+99;

// Kinds of a format: 1 integer (I), 2 real (E or F), 5 text (A), 0 none.
void PARSE_FORMAT(shared::Text format, int32_t& width, int32_t& decimals, int32_t& kind);

// Reads sign, digits, point, digits and an optional exponent; a digit string without a point
// reads as if it had one ("12E3" is 12000.0). Blanks before, after and between the characters
// are skipped, as Fortran's blank-null input does: a field whose leading blank was overwritten
// ("5 12") reads as the digits the user sees (512), never as a shorter number.
double PARSE_REAL(shared::Text text);

// status 0: text read as v, in range, and rewritten by the format; 1: refused.
void CHECK_NUMBER(shared::MutableText text, int32_t kind, shared::Text format, double& v, int32_t& status);

// The whole text blank, then value written into its first w bytes by the format's I, E or F
// descriptor (an I descriptor truncates toward zero). Asterisks when w exceeds the text; a format
// without a numeric descriptor leaves the text blank.
void writeFormatted(shared::Text format, double value, shared::MutableText text);

}  // namespace toolkit

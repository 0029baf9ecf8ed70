/*
 * Checks the text-to-number and number-to-text routines under the toolkit's numeric fields,
 * without a machine or a screen. PARSE_FORMAT splits an edit descriptor, PARSE_REAL reads a
 * number, and the three format functions write one in integer, fixed or exponent form. The last
 * two tests cover the calls that take a whole format: writeFormatted fills a text from a value,
 * and CHECK_NUMBER reads a text, judges it and rewrites it to fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/EditDescriptors.h"
#include "toolkit/NumberFormat.h"

namespace {

using shared::FixedText;
using shared::textOf;

struct FormatCase {
  const char* format;
  int32_t width, decimals, kind;
};

TEST(ParseFormat, TakesKindWidthAndDecimals) {
  const FormatCase cases[] = {
      {"(F8.2)", 8, 2, 2},   {"(I4)", 4, 77, 1},  // decimals keep what the caller passed
      {"(E12.4)", 12, 4, 2}, {"(A13)", 13, 77, 5}, {"(X3)", 0, 0, 0},
      {"(F6.)", 6, 0, 2},    {"I5", 55, 0, 1},  // no ")": width kept, decimals 0
      {"(IE3)", 0, 77, 1},                      // I wins; "E3" is no integer
  };
  for (const auto& c : cases) {
    // Unlikely starting values show which outputs a format leaves alone: 77 survives I4 and A13,
    // and 55 survives the format without a closing bracket.
    int32_t width = 55, decimals = 77, kind = -1;
    toolkit::PARSE_FORMAT(textOf(c.format), width, decimals, kind);
    EXPECT_EQ(width, c.width) << c.format;
    EXPECT_EQ(decimals, c.decimals) << c.format;
    EXPECT_EQ(kind, c.kind) << c.format;
  }
}

// Blanks are skipped even between digits, so "5 12" is 512. Out-of-range numbers are refused at
// both ends: 1E999 is too large, and 1E-400 would turn into 0 although its digits are not zero.
// 0E-400 really is zero and passes.
TEST(ParseReal, ReadsNumbersAndRefusesTheRest) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12E3", 12000.0},
      {"1.5E-2", 0.015},
      {"  12  ", 12.0},
      {"12.7", 12.7},
      {"-.5", -0.5},
      {"+3", 3.0},
      {"1e2", 100.0},
      {"5 12", 512.0},
      {"0", 0.0},
      {"7.", 7.0},
      {"", toolkit::kInvalidNumber},
      {".", toolkit::kInvalidNumber},
      {"E5", toolkit::kInvalidNumber},
      {"1E", toolkit::kInvalidNumber},
      {"1E2.5", toolkit::kInvalidNumber},
      {"--1", toolkit::kInvalidNumber},
      {"12A", toolkit::kInvalidNumber},
      {"1E999", toolkit::kInvalidNumber},
      {"-1E999", toolkit::kInvalidNumber},
      {"1E-400", toolkit::kInvalidNumber},  // rounds to zero
      {"0E-400", 0.0},
      {"****", toolkit::kInvalidNumber},
  };
  for (const auto& c : cases) {
    // The 20-byte text pads the number with blanks, which gives the parser the spare byte that the
    // next test takes away.
    FixedText<20> text(c.text);
    EXPECT_DOUBLE_EQ(toolkit::PARSE_REAL(text.view()), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseReal, NeedsRoomForTheInsertedPoint) {
  // Four bytes of "12E3" leave no room for the point that makes it a real.
  EXPECT_EQ(toolkit::PARSE_REAL(textOf("12E3")), toolkit::kInvalidNumber);
  // One trailing blank is enough to make the same number readable.
  EXPECT_DOUBLE_EQ(toolkit::PARSE_REAL(textOf("12E3 ")), 12000.0);
  std::string long80(80, '1');
  EXPECT_EQ(toolkit::PARSE_REAL(textOf(long80)), toolkit::kInvalidNumber);
  // 79 ones make about 1.1e78, so the limit on the length falls between 79 and 80 bytes.
  std::string long79(79, '1');
  EXPECT_GT(toolkit::PARSE_REAL(textOf(long79)), 1e78);
}

struct EditCase {
  double value;
  int32_t width, decimals;
  const char* expected;
};

// Digits after the point are cut, not rounded, and a result of zero loses its sign: -0.5 gives "
// 0". A number too wide for its field becomes asterisks; -1000 needs five columns and gets four.
// Width 0 yields an empty text.
TEST(EditDescriptors, IntegerIsTruncatedAndRightJustified) {
  const EditCase cases[] = {
      {1500, 4, 0, "1500"},     {12.7, 4, 0, "  12"}, {-12.7, 4, 0, " -12"}, {0, 4, 0, "   0"},
      {12345, 4, 0, "****"},    {-999, 4, 0, "-999"}, {-1000, 4, 0, "****"}, {-0.5, 3, 0, "  0"},
      {1e30, 8, 0, "********"}, {5, 0, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(toolkit::formatInteger(c.value, c.width), c.expected) << c.value;
}

// Rounding works on the stored binary value. 2.675 is held slightly below that and gives 2.67,
// while 0.125 is an exact tie and goes to the even digit, .12. The zero before the point is left
// out even when there is room, except with no decimals, where 0.3 needs it to show a digit: "0.".
// A minus takes a column of its own, so -0.5 fails in three.
TEST(EditDescriptors, FixedRoundsAndDropsTheOptionalZero) {
  const EditCase cases[] = {
      {0.5, 4, 2, " .50"},      {-0.5, 5, 2, " -.50"},   {12.345, 8, 2, "   12.35"}, {2.675, 6, 2, "  2.67"},
      {0.125, 5, 2, "  .12"},   {99.996, 5, 2, "*****"}, {99.996, 6, 2, "100.00"},   {0.3, 3, 0, " 0."},
      {7.5, 3, 0, " 8."},       {-0.001, 5, 2, "  .00"}, {0.5, 3, 2, ".50"},         {-0.5, 3, 2, "***"},
      {1e10, 8, 2, "********"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::formatFixed(c.value, c.width, c.decimals), c.expected) << c.value;
  }
}

// The mantissa lies below 1, so 12345.678 is .1235E+05. Rounding can carry: 9.9996 to three places
// becomes 1.000 and is rewritten as .100E+02. A three-digit exponent drops the E to keep its four
// columns, as in .100+151. Without decimals no mantissa digit is left, hence the asterisks.
TEST(EditDescriptors, ExponentHasAFractionMantissaAndAStandardExponent) {
  const EditCase cases[] = {
      {12345.678, 12, 4, "   .1235E+05"}, {-0.00012345, 11, 3, "  -.123E-03"},
      {0.0, 10, 4, " .0000E+00"},         {9.9996, 10, 3, "  .100E+02"},
      {1e150, 10, 3, "  .100+151"},       {1.5e-200, 10, 2, "   .15-199"},
      {12345.678, 8, 4, "********"},      {1.0, 8, 0, "********"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::formatExponent(c.value, c.width, c.decimals), c.expected) << c.value;
  }
}

TEST(WriteFormatted, FillsTheFirstWidthBytesAndBlanksTheRest) {
  FixedText<20> text("garbage garbage");
  // The old text is longer than the four columns written, so leftovers would show up behind them.
  toolkit::writeFormatted(textOf("(I4)"), 12.0, text.span());
  EXPECT_EQ(text.str(), std::string("  12") + std::string(16, ' '));
  toolkit::writeFormatted(textOf("(F8.2)"), -3.14159, text.span());
  EXPECT_EQ(text.str().substr(0, 8), "   -3.14");
  // A text format has no number to show, so the entire field is blanked.
  toolkit::writeFormatted(textOf("(A5)"), 3.0, text.span());
  EXPECT_EQ(text.str(), std::string(20, ' '));
  // With a target shorter than the format's width, the field is filled with asterisks instead of a
  // cut number.
  FixedText<3> narrow;
  toolkit::writeFormatted(textOf("(I4)"), 1.0, narrow.span());
  EXPECT_EQ(narrow.str(), "***");
}

// status is 0 for an accepted text and 1 for a refused one; rewritten shows whether the text was
// touched.
struct CheckCase {
  const char* text;
  int32_t kind;
  const char* format;
  int32_t status;
  const char* rewritten;  // first bytes of the text afterwards
};

// Accepted numbers are written back in their format, so 12.7 under I4 becomes "  12", and unlike
// formatFixed the rewrite keeps the leading zero: .5 becomes " 0.50". A number too wide leaves
// asterisks, whereas one that fails the check itself keeps its text. Kinds 12 and -11 act as 2 and
// 1, so neither the sign nor the ten counts. For kind 5 the text passes as it is.
TEST(CheckNumber, AcceptsRewritesOrRefuses) {
  const CheckCase cases[] = {
      {"12.7", 1, "(I4)", 0, "  12"},           {"0", 1, "(I4)", 0, "   0"},
      {"12345", 1, "(I4)", 1, "****"},          {"abc", 1, "(I4)", 1, "abc "},
      {"1E-9", 1, "(I8)", 1, "1E-9"},           {"1E10", 1, "(I12)", 1, "1E10"},
      {".5", 2, "(F5.2)", 0, " 0.50"},          {"-.5", 12, "(F6.2)", 0, " -0.50"},
      {"1E-98", 2, "(E10.3)", 0, " 0.100E-97"}, {"9E-99", 2, "(E10.3)", 1, "9E-99"},
      {"hello", 5, "(A5)", 0, "hello"},         {"5", -11, "(I3)", 0, "  5"},
  };
  for (const auto& c : cases) {
    FixedText<20> text(c.text);
    double v = -1.0;
    int32_t status = -1;
    toolkit::CHECK_NUMBER(text.span(), c.kind, textOf(c.format), v, status);
    EXPECT_EQ(status, c.status) << c.text;
    // Compares as many bytes as the expected text has, leaving the padding of the 20-byte field
    // out of it.
    EXPECT_EQ(text.str().substr(0, std::string(c.rewritten).size()), c.rewritten) << c.text;
  }
}

}  // namespace

#include "toolkit/EditDescriptors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace toolkit {
namespace {

// Larger counts cannot fit any text the program has.
constexpr int32_t kMaxDecimals = 200;

std::string printed(const char* pattern, int32_t precision, double value) {
  int n = std::snprintf(nullptr, 0, pattern, precision, value);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), pattern, precision, value);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

std::string justified(const std::string& field, int32_t width) {
  if (width <= 0) return {};
  auto w = static_cast<std::size_t>(width);
  if (field.size() > w) return std::string(w, '*');
  return std::string(w - field.size(), ' ') + field;
}

std::string stars(int32_t width) {
  return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
}

bool allZeroDigits(const std::string& s) {
  return s.find_first_of("123456789") == std::string::npos;
}

std::string withSign(bool negative, const std::string& digits) {
  return (negative && !allZeroDigits(digits)) ? "-" + digits : digits;
}

}  // namespace

std::string formatInteger(double value, int32_t width) {
  if (!std::isfinite(value)) return stars(width);
  std::string digits = printed("%.*f", 0, std::fabs(std::trunc(value)));
  return justified(withSign(value < 0, digits), width);
}

std::string formatFixed(double value, int32_t width, int32_t decimals) {
  if (!std::isfinite(value) || decimals < 0 || decimals > kMaxDecimals) return stars(width);
  std::string digits = printed("%.*f", decimals, std::fabs(value));
  // The optional zero before the point; it stays when it is the only digit (Fw.0 of 0.3: "0.").
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.' && decimals > 0) digits.erase(0, 1);
  if (decimals == 0) digits += '.';
  return justified(withSign(value < 0, digits), width);
}

std::string formatExponent(double value, int32_t width, int32_t decimals) {
  if (!std::isfinite(value) || decimals <= 0 || decimals > kMaxDecimals) return stars(width);
  // d significant digits: d1.d2…dd e±x, then shown as .d1…dd with exponent x + 1.
  std::string sci = printed("%.*e", decimals - 1, std::fabs(value));
  std::size_t e = sci.find('e');
  std::string mantissa =
      sci.substr(0, 1) + sci.substr(std::min<std::size_t>(2, e), e - std::min<std::size_t>(2, e));
  int exponent = value == 0.0 ? 0 : std::atoi(sci.c_str() + e + 1) + 1;
  int magnitude = std::abs(exponent);
  char exponentText[16];
  if (magnitude <= 99) {
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  } else {
    std::snprintf(exponentText, sizeof exponentText, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
  }
  return justified(withSign(value < 0, "." + mantissa) + exponentText, width);
}

}  // namespace toolkit

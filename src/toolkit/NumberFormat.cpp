#include "toolkit/NumberFormat.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "device/Library.h"
#include "toolkit/EditDescriptors.h"

namespace toolkit {
namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
// The work buffer of PARSE_REAL.
constexpr int32_t kRealBufferBytes = 80;

std::size_t find(shared::Text text, uint8_t byte) {
  auto it = std::find(text.begin(), text.end(), byte);
  return it == text.end() ? kNotFound : static_cast<std::size_t>(it - text.begin());
}

// The descriptor letter that PARSE_FORMAT takes: the first of I, E, F, A present anywhere.
std::size_t descriptorPosition(shared::Text format, uint8_t& letter) {
  for (uint8_t candidate : {'I', 'E', 'F', 'A'}) {
    std::size_t p = find(format, candidate);
    if (p != kNotFound) {
      letter = candidate;
      return p;
    }
  }
  return kNotFound;
}

// An integer written in format bytes [from, to): blanks skipped; anything else, or nothing, is 0.
int32_t integerBetween(shared::Text format, std::size_t from, std::size_t to) {
  if (from >= to || to > format.size()) return 0;
  std::string digits;
  for (std::size_t i = from; i < to; ++i) {
    if (format[i] != ' ') digits += static_cast<char>(format[i]);
  }
  std::size_t start = (!digits.empty() && digits[0] == '+') ? 1 : 0;
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data() + start, digits.data() + digits.size(), value);
  return (error == std::errc{} && end == digits.data() + digits.size()) ? value : 0;
}

bool allDigits(const std::string& s, std::size_t from, std::size_t to) {
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                     s.begin() + static_cast<std::ptrdiff_t>(to),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// sign? digits* ('.' digits*)? (E sign? digits+)?, with at least one mantissa digit.
bool wellFormed(const std::string& s) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  std::size_t e = s.find_first_of("Ee");
  std::size_t mantissaEnd = e == std::string::npos ? s.size() : e;
  std::size_t point = s.find('.', i);
  if (point != std::string::npos && point < mantissaEnd) {
    if (!allDigits(s, i, point) || !allDigits(s, point + 1, mantissaEnd)) return false;
    if (mantissaEnd - i < 2) return false;  // the point alone
  } else if (!allDigits(s, i, mantissaEnd) || mantissaEnd == i) {
    return false;
  }
  if (e == std::string::npos) return true;
  std::size_t d = e + 1;
  if (d < s.size() && (s[d] == '+' || s[d] == '-')) ++d;
  return d < s.size() && allDigits(s, d, s.size());
}

double readReal(const std::string& buffer) {
  std::string s;
  for (char c : buffer) {
    if (c != ' ') s += c;
  }
  if (!wellFormed(s)) return kInvalidNumber;
  // strtod rather than from_chars, which not every standard library has for floating point. The
  // text is well formed and the program sets no locale; what rounds to zero or to infinity is
  // unreadable, as from_chars has it, and a tiny denormal value is kept.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(s.c_str(), &end);
  const bool lost = errno == ERANGE && value == 0.0;
  if (lost || end != s.c_str() + s.size() || !std::isfinite(value)) return kInvalidNumber;
  return value;
}

// The class of a kind: kind + 10 and a negative kind mean the same class.
int32_t classOf(int32_t kind) {
  int64_t magnitude = std::llabs(static_cast<int64_t>(kind));
  return static_cast<int32_t>(magnitude >= 10 ? magnitude - 10 : magnitude);
}

bool inRange(int32_t k, double v) {
  double magnitude = std::fabs(v);
  if (magnitude == 0.0) return true;
  if (k == 1) return magnitude >= 9.99999999e-09 && magnitude < 9999999990.0;
  return magnitude >= 9.99999999e-99 && magnitude < 9.99999999e+99;
}

}  // namespace

void PARSE_FORMAT(shared::Text format, int32_t& width, int32_t& decimals, int32_t& kind) {
  uint8_t letter = 0;
  std::size_t p = descriptorPosition(format, letter);
  if (p == kNotFound) {
    kind = width = decimals = 0;
    return;
  }
  kind = letter == 'I' ? 1 : letter == 'A' ? 5 : 2;
  std::size_t q = find(format, '.');
  std::size_t r = find(format, ')');
  if (q != kNotFound) {
    decimals = (r == kNotFound || r <= q + 1) ? 0 : integerBetween(format, q + 1, r);
    width = integerBetween(format, p + 1, q);
  } else if (r != kNotFound) {
    width = integerBetween(format, p + 1, r);
  } else {
    decimals = 0;
  }
}

double PARSE_REAL(shared::Text text) {
  int32_t n = device::Library::LEN_TRIM(text);
  if (n > kRealBufferBytes) return kInvalidNumber;
  std::string buffer(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(n));
  std::size_t e = buffer.find('E');
  if (e == std::string::npos) e = buffer.find('e');
  if (e != std::string::npos) {
    if (buffer.find('.') < e) return readReal(buffer);
    if (n + 1 > static_cast<int32_t>(text.size()) || n + 1 > kRealBufferBytes) return kInvalidNumber;
    buffer.insert(e, 1, '.');
  } else if (buffer.find('.') == std::string::npos) {
    if (n > kRealBufferBytes - 1) return kInvalidNumber;
    buffer += '.';
  }
  return readReal(buffer);
}

void CHECK_NUMBER(shared::MutableText text, int32_t kind, shared::Text format, double& v, int32_t& status) {
  status = 0;
  int32_t k = classOf(kind);
  if (k == 5) return;
  v = PARSE_REAL(text);
  if (v == kInvalidNumber || !inRange(k, v)) {
    status = 1;
    return;
  }
  writeFormatted(format, k == 1 ? std::trunc(v) : v, text);
  if (find(text, '*') != kNotFound) {
    status = 1;
    return;
  }
  device::Library::FIX_LEADING_ZERO(text);
}

void writeFormatted(shared::Text format, double value, shared::MutableText text) {
  std::fill(text.begin(), text.end(), ' ');
  int32_t width = 0, decimals = 0, kind = 0;
  PARSE_FORMAT(format, width, decimals, kind);
  uint8_t letter = 0;
  descriptorPosition(format, letter);
  std::string field;
  if (letter == 'I') field = formatInteger(value, width);
  if (letter == 'F') field = formatFixed(value, width, decimals);
  if (letter == 'E') field = formatExponent(value, width, decimals);
  if (field.size() > text.size()) field.assign(text.size(), '*');
  std::copy(field.begin(), field.end(), text.begin());
}

}  // namespace toolkit

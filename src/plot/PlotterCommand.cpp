#include "plot/PlotterCommand.h"

#include <charconv>
#include <cstdio>

namespace plot {

PlotterCommand::PlotterCommand(Buffer& buffer) : buffer_(buffer) {
  buffer_.fill(' ');
}

PlotterCommand& PlotterCommand::text(std::string_view letters) {
  for (const char c : letters) {
    if (next_ == buffer_.size()) break;
    buffer_[next_++] = static_cast<uint8_t>(c);
  }
  return *this;
}

PlotterCommand& PlotterCommand::integer(int32_t value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  field({digits, static_cast<std::size_t>(result.ptr - digits)});
  return *this;
}

PlotterCommand& PlotterCommand::real(float value, int decimals) {
  char digits[64];
  const int length = std::snprintf(digits, sizeof digits, "%.*f", decimals, static_cast<double>(value));
  field(length > 0 && length < static_cast<int>(sizeof digits) ? std::string_view(digits, length) : "");
  return *this;
}

void PlotterCommand::field(std::string_view digits) {
  const std::size_t width = kFieldWidth;
  if (digits.empty() || digits.size() > width) {
    text(std::string_view("******", width));
    return;
  }
  text(std::string_view("      ", width - digits.size()));
  text(digits);
}

}  // namespace plot

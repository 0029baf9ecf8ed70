#pragma once
// One HP-GL command written into the plotter's blank-padded command buffer: letters as they are,
// numbers right-aligned in fixed fields, asterisks when a number does not fit its field.
#include <array>
#include <cstdint>
#include <string_view>

#include "plot/Records.h"

namespace plot {

class PlotterCommand {
 public:
  using Buffer = std::array<uint8_t, PlotterSettings::kCommandBytes>;
  static constexpr int kFieldWidth = 6;

  // Blanks the buffer.
  explicit PlotterCommand(Buffer& buffer);
  PlotterCommand& text(std::string_view letters);
  PlotterCommand& integer(int32_t value);
  PlotterCommand& real(float value, int decimals);

 private:
  void field(std::string_view digits);

  Buffer& buffer_;
  std::size_t next_ = 0;
};

}  // namespace plot

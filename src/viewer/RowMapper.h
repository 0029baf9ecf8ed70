#pragma once
// The colours of the picture's rows through the window table. The table is a step function of
// the sample (at most colourCount − 1 rises for a window), so where its steps are few a row is
// mapped by counting the steps each sample has passed, sixteen samples at a time; otherwise (or
// without AVX2) by one lookup a sample.
#include <array>
#include <cstdint>
#include <span>

namespace viewer {

inline constexpr std::size_t kMapEntries = 4096;
inline constexpr std::size_t kMapRowSamples = 256;

class RowMapper {
 public:
  explicit RowMapper(std::span<const int16_t, kMapEntries> table);

  // row: 256 little-endian 16-bit samples; a sample outside the table takes its nearer end's
  // colour; a colour is the low byte of its entry.
  void map(const uint8_t* row, uint8_t* colours) const;
  // One lookup a sample, without the step form: the reference the step form is checked against.
  static void mapByLookup(const uint8_t* row, std::span<const int16_t, kMapEntries> table, uint8_t* colours);

  bool stepped() const { return stepped_; }

 private:
  static constexpr int kMostSteps = 32;

  std::span<const int16_t, kMapEntries> table_;
  bool stepped_ = false;
  int16_t base_ = 0;
  // The samples at which the colour rises (falls) by one; a rise of k is k equal entries.
  std::array<int16_t, kMostSteps> rises_{}, falls_{};
  int riseCount_ = 0, fallCount_ = 0;
};

}  // namespace viewer

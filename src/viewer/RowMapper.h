#pragma once
// The colours of the picture's rows through the window table. The table is a step function of
// the sample (at most colourCount − 1 rises for a window), so where each 256 samples hold few
// steps a row is mapped 32 samples at a time: a sample's high byte picks the colour at the start
// of its 256 and the steps within them, its low byte counts the steps it has passed. Otherwise (or
// without AVX2) one lookup a sample.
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
  static constexpr int kBlocks = 16;      // of 256 samples
  static constexpr int kMostSteps = 16;   // in one block, rises and falls each

  std::span<const int16_t, kMapEntries> table_;
  bool stepped_ = false;
  // Per block: its first colour, and for the k-th rise (fall) within it the offset less one at
  // which it lies, with the top bit flipped for a signed comparison (7Fh: no such step). Unused
  // where there is no AVX2 to count with.
  [[maybe_unused]] alignas(16) std::array<uint8_t, kBlocks> base_{};
  [[maybe_unused]] alignas(16) std::array<std::array<uint8_t, kBlocks>, kMostSteps> rises_{}, falls_{};
  [[maybe_unused]] int riseCount_ = 0, fallCount_ = 0;  // the most in any block
};

}  // namespace viewer

#pragma once
// The picture the viewer draws from a pair of data files: 251 rows of 256 signed samples.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pairs {

constexpr int kPictureColumns = 256;
constexpr int kPictureRows = 251;

struct Picture {
  std::vector<std::int16_t> samples = std::vector<std::int16_t>(kPictureColumns * kPictureRows, 0);
  std::int16_t& at(int row, int column) { return samples[row * kPictureColumns + column]; }
  std::int16_t at(int row, int column) const { return samples[row * kPictureColumns + column]; }
};

// A refusal or failure of the data-file tools, explained in one line.
struct PairError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace pairs

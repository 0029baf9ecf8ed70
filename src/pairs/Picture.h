#pragma once
// The picture the viewer draws from a pair of data files: 251 rows of 256 signed samples.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pairs/Layout.h"

namespace pairs {

// Every sample a pair stores: the picture, then the second file's rows 124-127 and the first
// file's row 127, which the viewer never draws.
constexpr int kStoredRows = 256;
constexpr int kUndrawnSamples = (kStoredRows - kPictureRows) * kPictureColumns;

struct Picture {
  std::vector<std::int16_t> samples = std::vector<std::int16_t>(kPictureColumns * kPictureRows, 0);
  // The undrawn samples (storedRows above), kept only where they differ from what the importer
  // writes there: zeros, and picture row 127 again.
  std::vector<std::int16_t> undrawn;

  std::int16_t& at(int row, int column) { return samples[row * kPictureColumns + column]; }
  std::int16_t at(int row, int column) const { return samples[row * kPictureColumns + column]; }

  std::vector<std::int16_t> defaultUndrawn() const {
    std::vector<std::int16_t> rows(kUndrawnSamples, 0);
    std::copy_n(samples.begin() + 127 * kPictureColumns, kPictureColumns, rows.end() - kPictureColumns);
    return rows;
  }
  // Forgets undrawn samples that are only the default.
  void settleUndrawn() {
    if (undrawn == defaultUndrawn()) undrawn.clear();
  }
  int rows() const { return undrawn.empty() ? kPictureRows : kStoredRows; }
  // rows() rows: the picture, with the undrawn samples below it when there are any.
  std::vector<std::int16_t> storedSamples() const {
    std::vector<std::int16_t> all = samples;
    all.insert(all.end(), undrawn.begin(), undrawn.end());
    return all;
  }
};

// A refusal or failure of the data-file tools, explained in one line.
struct PairError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace pairs

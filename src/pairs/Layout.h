#pragma once
// The layout of a slice in its pair of data files, which the viewer reads and the importer and
// the exporter write: NAME.IM2 holds picture rows 0-127 and NAME.IM3 rows 127-254, each 128 rows
// of 256 signed 16-bit little-endian samples. The viewer draws rows 0-126 of the first file and
// rows 0-123 of the second, i.e. picture rows 0-250 in one piece; the rows past 250 are zero. Its
// colour tables cover the samples 0-4095.

#include <cstddef>

namespace pairs {

inline constexpr int kPictureColumns = 256;
inline constexpr int kPictureRows = 251;
inline constexpr int kRowBytes = 2 * kPictureColumns;
inline constexpr int kFileRows = 128;
inline constexpr int kSecondFileFirstRow = 127;
inline constexpr std::size_t kDataFileBytes = kFileRows * kRowBytes;
inline constexpr int kLargestSample = 4095;

}  // namespace pairs

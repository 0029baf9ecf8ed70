#pragma once
// The three header layouts that share NIfTI's field set: NIfTI-1 (348 bytes, "n+1" in one file,
// "ni1" beside an .img), NIfTI-2 (540 bytes, "n+2" / "ni2") and Analyze 7.5 (348 bytes, no magic,
// always beside an .img), in either byte order.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "shared/BitCast.h"
#include "volume/Orientation.h"

namespace importer {

template <typename T>
T byteSwapped(T v) {
  auto bytes = shared::bitCast<std::array<unsigned char, sizeof(T)>>(v);
  std::reverse(bytes.begin(), bytes.end());
  return shared::bitCast<T>(bytes);
}

enum class HeaderKind { Nifti1, Nifti2, Analyze };

struct NiftiHeader {
  HeaderKind kind = HeaderKind::Nifti1;
  bool swapped = false;
  bool separateData = false;  // the voxels are in the .img beside the header
  std::array<std::int64_t, 8> dim{};
  int datatype = 0;
  std::array<double, 8> pixdim{};
  double voxOffset = 0;
  double slope = 0, inter = 0;
  double calMin = 0, calMax = 0;  // the display range, in scaled units; unset when equal
  int qformCode = 0, sformCode = 0;
  std::array<double, 3> quaternion{};  // b, c, d
  std::array<std::array<double, 4>, 3> srow{};
};

constexpr std::size_t kNifti1HeaderBytes = 348;
constexpr std::size_t kNifti2HeaderBytes = 540;

// How many header bytes the first four announce (348 or 540), 0 if neither.
std::size_t announcedHeaderBytes(const unsigned char* first4);

// bytes holds announcedHeaderBytes() bytes.
NiftiHeader parseNiftiHeader(const std::vector<unsigned char>& bytes);

// Index axes to patient mm: the sform, else the qform, else the voxel sizes (Analyze: stored with
// the patient's left at increasing x, as its tools write it).
Matrix orientationMatrix(const NiftiHeader& h);

}  // namespace importer

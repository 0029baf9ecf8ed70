#pragma once
// The in-memory form every reader produces: the voxels in the type the file stores them (so a
// volume costs no more memory than its data), with the file's scaling beside them, the first index
// fastest, and where each index axis points in the patient.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace importer {

// Any failure that ends the run with one line of explanation.
struct ImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Patient axes: 0 right-left, 1 anterior-posterior, 2 superior-inferior.
struct AxisDirection {
  int anatomical = 0;
  int sign = 1;  // +1 when the index grows toward right / anterior / superior
};

// Leaves the samples of a new or grown store as they come, where std::allocator zeroes them: the
// readers fill every sample (or give up), and zeroing first would go over the whole volume twice.
template <typename T>
struct FilledLater : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = FilledLater<U>;
  };
  FilledLater() = default;
  template <typename U>
  FilledLater(const FilledLater<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
template <typename T>
using Samples = std::vector<T, FilledLater<T>>;

using StoredVoxels =
    std::variant<Samples<std::uint8_t>, Samples<std::int8_t>, Samples<std::uint16_t>, Samples<std::int16_t>,
                 Samples<std::uint32_t>, Samples<std::int32_t>, Samples<float>, Samples<double>>;

// A voxel's value is stored * slope + inter, as a float.
struct Voxels {
  StoredVoxels stored;
  double slope = 1;
  double inter = 0;

  // Makes the store hold count samples of type T, not yet set, and returns it for the reader to
  // fill whole.
  template <typename T>
  Samples<T>& store(std::size_t count) {
    return stored.emplace<Samples<T>>(count);
  }
  std::size_t size() const {
    return std::visit([](const auto& v) { return v.size(); }, stored);
  }
  template <typename T>
  float value(T raw) const {
    return static_cast<float>(static_cast<double>(raw) * slope + inter);
  }
};

struct Volume {
  std::array<int, 3> dims{1, 1, 1};
  std::array<double, 3> voxelMm{1, 1, 1};
  // Volumes carry their orientation; a planar stack (DICOM images without a position, PGM) is
  // shown as stored, index 0 across, index 1 down, one picture per index 2.
  bool planar = false;
  std::array<AxisDirection, 3> axes{{{0, 1}, {1, 1}, {2, 1}}};
  int sliceNormal = -1;   // the patient axis a DICOM series was taken across; -1 if none
  bool inverted = false;  // low values are bright (MONOCHROME1)
  Voxels voxels;
  // The display window the file states (DICOM's first VOI window, NIfTI's cal_min/cal_max), low and
  // high in the file's units.
  std::optional<std::array<double, 2>> fileWindow;
  // A stored value that marks voxels outside the field (DICOM's Pixel Padding Value), in the
  // store's own units; such voxels count in no percentile.
  std::optional<double> padding;
  // What the reader noticed that changes what the picture shows (missing slices, uneven spacing):
  // each said on standard error.
  std::vector<std::string> notes;

  std::size_t index(int i, int j, int k) const {
    return (static_cast<std::size_t>(k) * dims[1] + j) * dims[0] + i;
  }
};

// Refuses dimensions whose product would not fit in memory sensibly; returns the voxel count.
std::size_t checkedVoxelCount(const std::array<int, 3>& dims);

// Refuses a volume whose stored voxels (bytes) this process could not hold, saying how much it
// needs, before any of it is allocated.
void checkMemoryFor(std::uint64_t bytes, const std::array<int, 3>& dims);

// 1536 -> "1.5 KiB".
std::string sizeText(std::uint64_t bytes);

}  // namespace importer

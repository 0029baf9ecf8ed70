#include "import/minc/MincReader.h"

#include <fcntl.h>
#include <minc2.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "volume/Orientation.h"

namespace importer {
namespace {

struct MincCloser {
  void operator()(mihandle_t h) const { miclose_volume(h); }
};
using MincHandle = std::unique_ptr<std::remove_pointer_t<mihandle_t>, MincCloser>;

// libminc reads a MINC1 file through a MINC2 copy it makes in TMPDIR, and leaves that copy behind
// when the file turns out damaged: the copy goes into a folder of our own, removed afterwards.
class PrivateTemp {
 public:
  PrivateTemp() {
    const char* outer = std::getenv("TMPDIR");
    if (outer != nullptr) saved_ = outer;
    std::string pattern = (outer != nullptr && *outer != 0 ? std::string(outer) : "/tmp") + "/mriview-minc-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr) return;
    dir_ = name.data();
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  ~PrivateTemp() {
    if (dir_.empty()) return;
    if (saved_) setenv("TMPDIR", saved_->c_str(), 1);
    else unsetenv("TMPDIR");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  PrivateTemp(const PrivateTemp&) = delete;
  PrivateTemp& operator=(const PrivateTemp&) = delete;

 private:
  std::optional<std::string> saved_;
  std::string dir_;
};

// libminc and netCDF report a failed open on standard error themselves, in their own words and
// whatever their verbosity; the one line ours says is enough.
int openQuietly(const std::string& path, mihandle_t* h) {
  std::fflush(stderr);
  int saved = dup(2), null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, 2);
  int status = miopen_volume(path.c_str(), MI2_OPEN_READ, h);
  std::fflush(stderr);
  if (saved >= 0 && null >= 0) dup2(saved, 2);
  if (saved >= 0) close(saved);
  if (null >= 0) close(null);
  return status;
}

std::string dimensionName(midimhandle_t d) {
  char* name = nullptr;
  if (miget_dimension_name(d, &name) != MI_NOERROR || name == nullptr) return "?";
  std::string text = name;
  mifree_name(name);
  return text;
}

// Samples as stored (their scaling to real values beside them), or as real values.
template <typename T>
void readSamples(mihandle_t h, mitype_t type, bool real, const std::vector<misize_t>& start,
                 const std::vector<misize_t>& count, std::size_t voxels, Volume& v) {
  checkMemoryFor(voxels * sizeof(T), v.dims);
  Samples<T>& data = v.voxels.store<T>(voxels);
  const int read = real ? miget_real_value_hyperslab(h, type, start.data(), count.data(), data.data())
                        : miget_voxel_value_hyperslab(h, type, start.data(), count.data(), data.data());
  if (read != MI_NOERROR) throw ImportError("MINC file's image cannot be read (damaged or truncated)");
}

Volume readVolume(const std::string& path, int volumeIndex) {
  PrivateTemp temp;  // outlives the handle
  mihandle_t raw = nullptr;
  if (openQuietly(path, &raw) != MI_NOERROR)
    throw ImportError("MINC file cannot be opened (damaged, or not MINC)");
  MincHandle h(raw);
  int n = 0;
  if (miget_volume_dimension_count(raw, MI_DIMCLASS_ANY, MI_DIMATTR_ALL, &n) != MI_NOERROR || n < 2 || n > 4)
    throw ImportError("MINC file of " + std::to_string(n) + " dimensions (2 to 4 are read)");
  std::vector<midimhandle_t> dims(n);
  if (miget_volume_dimensions(raw, MI_DIMCLASS_ANY, MI_DIMATTR_ALL, MI_DIMORDER_FILE, n, dims.data()) != n)
    throw ImportError("MINC file's dimensions cannot be read");
  std::vector<misize_t> start(n, 0), count(n, 1);
  Volume v;
  Matrix m{};
  int spatial = 0;
  int volumes = 1;
  int timeAxis = -1;
  // The file lists its dimensions slowest first; ours runs fastest first.
  for (int f = n - 1; f >= 0; --f) {
    midimclass_t kind{};
    misize_t size = 0;
    miget_dimension_class(dims[f], &kind);
    if (miget_dimension_size(dims[f], &size) != MI_NOERROR || size == 0 ||
        size > static_cast<misize_t>(std::numeric_limits<int>::max()))
      throw ImportError("bad MINC size of " + dimensionName(dims[f]));
    if (kind == MI_DIMCLASS_TIME && timeAxis < 0) {
      timeAxis = f;
      volumes = static_cast<int>(size);
      continue;
    }
    if (kind != MI_DIMCLASS_SPATIAL || spatial == 3)
      throw ImportError("MINC dimension " + dimensionName(dims[f]) +
                        " is not in space or time (colours, vectors: not a grey volume)");
    double step = 1, cosines[3]{};
    miget_dimension_separation(dims[f], MI_ORDER_FILE, &step);
    if (!std::isfinite(step) || step == 0) step = 1;
    if (miget_dimension_cosines(dims[f], cosines) != MI_NOERROR) throw ImportError("MINC direction cosines cannot be read");
    // MINC's world runs left to right, posterior to anterior, inferior to superior, as ours.
    for (int a = 0; a < 3; ++a) m[a][spatial] = cosines[a] * step;
    v.dims[spatial] = static_cast<int>(size);
    count[f] = size;
    ++spatial;
  }
  if (spatial < 2) throw ImportError("MINC file has fewer than two spatial dimensions");
  // A missing third axis stands across the other two.
  if (spatial == 2) {
    for (int a = 0; a < 3; ++a) m[a][2] = m[(a + 1) % 3][0] * m[(a + 2) % 3][1] - m[(a + 2) % 3][0] * m[(a + 1) % 3][1];
    double length = std::hypot(m[0][2], m[1][2], m[2][2]);
    for (int a = 0; a < 3; ++a) m[a][2] = length > 0 ? m[a][2] / length : (a == 2);
  }
  if (volumeIndex < 0 || volumeIndex >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(volumes) + ", from 0)");
  if (timeAxis >= 0) start[timeAxis] = static_cast<misize_t>(volumeIndex);
  orient(v, m);
  std::size_t voxels = checkedVoxelCount(v.dims);
  mitype_t stored{};
  miget_data_type(raw, &stored);
  miboolean_t sliceScaled = 0;
  double validMax = 0, validMin = 0, realMax = 0, realMin = 0;
  bool integer = stored == MI_TYPE_BYTE || stored == MI_TYPE_SHORT || stored == MI_TYPE_INT ||
                 stored == MI_TYPE_UBYTE || stored == MI_TYPE_USHORT || stored == MI_TYPE_UINT;
  // Integer samples under one scaling for the whole volume are kept as stored (a quarter of the
  // memory for bytes); scaled slice by slice, they come as real values, as libminc gives them.
  bool asStored = integer && miget_slice_scaling_flag(raw, &sliceScaled) == MI_NOERROR && !sliceScaled &&
                  miget_volume_valid_range(raw, &validMax, &validMin) == MI_NOERROR &&
                  miget_volume_range(raw, &realMax, &realMin) == MI_NOERROR && validMax > validMin &&
                  std::isfinite(realMax - realMin);
  if (asStored) {
    v.voxels.slope = (realMax - realMin) / (validMax - validMin);
    v.voxels.inter = realMin - validMin * v.voxels.slope;
  }
  switch (asStored ? stored : integer ? MI_TYPE_FLOAT : stored) {
    case MI_TYPE_UBYTE:
      readSamples<std::uint8_t>(raw, stored, false, start, count, voxels, v);
      break;
    case MI_TYPE_BYTE:
      readSamples<std::int8_t>(raw, stored, false, start, count, voxels, v);
      break;
    case MI_TYPE_USHORT:
      readSamples<std::uint16_t>(raw, stored, false, start, count, voxels, v);
      break;
    case MI_TYPE_SHORT:
      readSamples<std::int16_t>(raw, stored, false, start, count, voxels, v);
      break;
    case MI_TYPE_UINT:
      readSamples<std::uint32_t>(raw, stored, false, start, count, voxels, v);
      break;
    case MI_TYPE_INT:
      readSamples<std::int32_t>(raw, stored, false, start, count, voxels, v);
      break;
    case MI_TYPE_FLOAT:
      readSamples<float>(raw, MI_TYPE_FLOAT, true, start, count, voxels, v);
      break;
    case MI_TYPE_DOUBLE:
      readSamples<double>(raw, MI_TYPE_DOUBLE, true, start, count, voxels, v);
      break;
    default:
      throw ImportError("MINC data type not supported (complex or other non-grey values)");
  }
  if (volumes > 1 && volumeIndex == 0)
    v.notes.push_back("time point 0 of " + std::to_string(volumes) + " taken (--volume N for another)");
  return v;
}

}  // namespace
}  // namespace importer

// The module's one entry (import/Module.h).
extern "C" __attribute__((visibility("default"))) importer::MincFileReader mriviewMincReader() {
  return importer::readVolume;
}

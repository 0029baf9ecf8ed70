#include "import/dicom/DicomStack.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "import/dicom/DicomVoxels.h"
#include "volume/Orientation.h"

namespace importer {
namespace {

using Vector = std::array<double, 3>;

constexpr double kSameCosine = 1e-3;  // direction cosines as scanners round them
constexpr double kSamePositionMm = 0.01;

Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vector& a, const Vector& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Stack {
  const std::vector<DicomFileInfo>& files;
  std::vector<SeriesImage> images;
  const std::string& name;

  const DicomFileInfo& file(const SeriesImage& i) const { return files[i.file]; }
  const FrameGeometry& geometry(const SeriesImage& i) const { return files[i.file].frames[i.frame]; }
  bool earlier(const SeriesImage& a, const SeriesImage& b) const {
    return std::tie(file(a).instance, a.file, a.frame) < std::tie(file(b).instance, b.file, b.frame);
  }
};

void checkSizes(const Stack& s) {
  const DicomFileInfo& first = s.file(s.images.front());
  for (const SeriesImage& i : s.images)
    if (s.file(i).rows != first.rows || s.file(i).columns != first.columns)
      throw ImportError(s.name + " mixes image sizes (" + std::to_string(first.columns) + " x " +
                        std::to_string(first.rows) + " and " + std::to_string(s.file(i).columns) + " x " +
                        std::to_string(s.file(i).rows) + ")");
}

void checkOrientations(const Stack& s) {
  const auto& first = s.geometry(s.images.front()).orientation;
  for (const SeriesImage& i : s.images)
    for (int k = 0; k < 6; ++k)
      if (std::fabs(s.geometry(i).orientation[k] - first[k]) > kSameCosine)
        throw ImportError(s.name + " mixes orientations (its images lie in different planes)");
}

// The chosen image at each position along the normal, nearest position first.
std::vector<SeriesImage> pickPositions(const Stack& s, const Vector& normal, int volumeIndex) {
  auto along = [&](const SeriesImage& i) { return dot(s.geometry(i).position, normal); };
  std::vector<SeriesImage> sorted = s.images;
  std::sort(sorted.begin(), sorted.end(), [&](const SeriesImage& a, const SeriesImage& b) {
    double da = along(a), db = along(b);
    return std::fabs(da - db) > kSamePositionMm ? da < db : s.earlier(a, b);
  });
  std::vector<std::vector<SeriesImage>> positions;
  for (const SeriesImage& i : sorted) {
    if (positions.empty() || std::fabs(along(i) - along(positions.back().front())) > kSamePositionMm)
      positions.emplace_back();
    positions.back().push_back(i);
  }
  std::size_t volumes = positions.front().size();
  for (const auto& at : positions)
    if (at.size() != volumes)
      throw ImportError(s.name + " holds different numbers of images at its positions (" +
                        std::to_string(volumes) + " and " + std::to_string(at.size()) + ")");
  if (volumeIndex < 0 || static_cast<std::size_t>(volumeIndex) >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (" + s.name + " has " +
                      std::to_string(volumes) + " at each position, from 0)");
  std::vector<SeriesImage> picked;
  for (const auto& at : positions) picked.push_back(at[volumeIndex]);
  return picked;
}

double spacing(double mm) {
  return mm > 0 ? mm : 1.0;
}

// Index axes: columns, rows, then the normal; DICOM's patient axes (left, posterior, superior)
// turned into right, anterior, superior.
void locate(const Stack& s, const std::vector<SeriesImage>& picked, const Vector& normal, Volume& v) {
  const FrameGeometry& first = s.geometry(picked.front());
  Vector across{first.orientation[0], first.orientation[1], first.orientation[2]};
  Vector down{first.orientation[3], first.orientation[4], first.orientation[5]};
  double sliceMm = spacing(first.sliceMm);
  if (picked.size() > 1)
    sliceMm = (dot(s.geometry(picked.back()).position, normal) - dot(first.position, normal)) /
              static_cast<double>(picked.size() - 1);
  std::array<Vector, 3> steps{};
  for (int a = 0; a < 3; ++a) {
    steps[0][a] = across[a] * spacing(first.columnMm);
    steps[1][a] = down[a] * spacing(first.rowMm);
    steps[2][a] = normal[a] * sliceMm;
  }
  Matrix m{};
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < 3; ++a) m[a][k] = a < 2 ? -steps[k][a] : steps[k][a];
  orient(v, m);
  v.sliceNormal = v.axes[2].anatomical;
}

}  // namespace

Volume stackSeries(const std::vector<DicomFileInfo>& files, const std::vector<SeriesImage>& images,
                   int volumeIndex, const std::string& name) {
  Stack s{files, images, name};
  checkSizes(s);
  Volume v;
  const DicomFileInfo& first = s.file(images.front());
  v.dims = {first.columns, first.rows, static_cast<int>(images.size())};
  std::vector<SeriesImage> picked;
  if (std::all_of(images.begin(), images.end(),
                  [&](const SeriesImage& i) { return s.geometry(i).located; })) {
    checkOrientations(s);
    const auto& o = s.geometry(images.front()).orientation;
    Vector normal = cross({o[0], o[1], o[2]}, {o[3], o[4], o[5]});
    picked = pickPositions(s, normal, volumeIndex);
    v.dims[2] = static_cast<int>(picked.size());
    locate(s, picked, normal, v);
  } else {
    picked = images;
    std::sort(picked.begin(), picked.end(), [&](const auto& a, const auto& b) { return s.earlier(a, b); });
    const FrameGeometry& g = s.geometry(picked.front());
    v.planar = true;
    v.voxelMm = {spacing(g.columnMm), spacing(g.rowMm), 1.0};
  }
  v.voxels = readDicomVoxels(files, picked, v.dims);
  v.inverted = s.file(picked.front()).inverted;
  return v;
}

}  // namespace importer

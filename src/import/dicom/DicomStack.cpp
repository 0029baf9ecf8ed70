/*
 * Builds the volume of one series, whose images must share one size. When all have a position,
 * they are checked for one orientation, sorted along the normal of their plane, thinned to the
 * wanted one at each position and laid on an even grid; otherwise they are stacked in instance
 * order as planar slices. The grid gives each picked image its slice, which readDicomVoxels then
 * fills. Window, inversion and padding are taken from the first picked image.
 */
#include "import/dicom/DicomStack.h"

#include <algorithm>
#include <cmath>
#include <sstream>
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
  // File and frame break ties, so frames of one file, which share its instance number, stay in
  // their order.
  bool earlier(const SeriesImage& a, const SeriesImage& b) const {
    return std::tie(file(a).instance, a.file, a.frame) < std::tie(file(b).instance, b.file, b.frame);
  }
};

// readDicomVoxels steps through its store by one frame size, so a single image of another size
// would not fit its slice.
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
  // Each image is compared with the first, not its neighbour, so small turns cannot add up
  // unnoticed.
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
    // Measured from the first image of the group, so that a run of tiny steps cannot stretch one
    // position.
    if (positions.empty() || std::fabs(along(i) - along(positions.back().front())) > kSamePositionMm)
      positions.emplace_back();
    positions.back().push_back(i);
  }
  // With 40 images at 20 positions there are two volumes, and index 1 takes the second by instance
  // number at each. Unequal counts would pair images of different volumes.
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

// Scanners write positions rounded; a step within this share of the smallest one is that step.
constexpr double kSameStep = 0.02;

std::string mm(double value) {
  std::ostringstream text;
  text.precision(1);
  text << std::fixed << value << " mm";
  return text.str();
}

// Where each image's slice lies on a grid of even steps. Spacings that are whole multiples of the
// smallest one leave the slices between empty, at their true size; any other unevenness is spread
// evenly between the first and the last, as nothing better can be drawn from slices of one size.
struct SliceGrid {
  double stepMm = 0;
  int slices = 0;
  std::vector<int> slots;
  std::vector<std::string> notes;
};

// along must rise strictly, as pickPositions leaves it. By default image k goes into slice k; a
// single image returns with a step of 0, and locate uses its sliceMm instead.
SliceGrid gridOf(const std::vector<double>& along) {
  SliceGrid g;
  std::size_t n = along.size();
  g.slots.resize(n);
  g.slices = static_cast<int>(n);
  for (std::size_t k = 0; k < n; ++k) g.slots[k] = static_cast<int>(k);
  if (n < 2) return g;
  double smallest = along[1] - along[0], largest = smallest;
  for (std::size_t k = 2; k < n; ++k) {
    smallest = std::min(smallest, along[k] - along[k - 1]);
    largest = std::max(largest, along[k] - along[k - 1]);
  }
  double tolerance = kSameStep * smallest;
  g.stepMm = (along.back() - along.front()) / static_cast<double>(n - 1);
  if (largest - smallest <= tolerance) return g;
  // A grid far larger than the images is no series with gaps but scattered images.
  bool multiples = (along.back() - along.front()) / smallest <= 16.0 * static_cast<double>(n);
  // Positions 0, 3, 6, 12 have a smallest step of 3 and a leeway of 0.06 mm; the gap of 6 is
  // exactly two steps, so it passes. Leeway grows with the steps spanned. Positions 0, 3, 7 fail,
  // 4 being 1.33 steps, and are shown 3.5 mm apart.
  for (std::size_t k = 1; k < n && multiples; ++k) {
    double steps = (along[k] - along[k - 1]) / smallest;
    multiples = std::fabs(steps - std::round(steps)) * smallest <= tolerance * std::round(steps);
  }
  if (!multiples) {
    g.notes.push_back("uneven slice spacing, " + mm(smallest) + " to " + mm(largest) +
                      " between neighbours; the slices are shown evenly " + mm(g.stepMm) + " apart");
    return g;
  }
  std::ostringstream missing;
  int count = 0;
  for (std::size_t k = 1; k < n; ++k) {
    // Positions 0, 3, 6, 12 give slots 0, 1, 2, 4, with slice 3 missing at 9.0 mm.
    int steps = static_cast<int>(std::lround((along[k] - along[k - 1]) / smallest));
    g.slots[k] = g.slots[k - 1] + steps;
    for (int m = 1; m < steps; ++m, ++count)
      missing << (count ? ", " : "") << "slice " << g.slots[k - 1] + m << " at "
              << mm(along[k - 1] + (along[k] - along[k - 1]) * m / steps);
  }
  g.slices = g.slots.back() + 1;
  // The mean over images took the gap for one step (12 / 3 = 4 mm); over slices it is 12 / 4 = 3
  // mm.
  g.stepMm = (along.back() - along.front()) / (g.slices - 1);
  std::ostringstream text;
  text << count << (count == 1 ? " slice is" : " slices are") << " missing (" << missing.str()
       << " along the slice normal); shown empty, so distances across the gap stay true";
  g.notes.push_back(text.str());
  return g;
}

// Index axes: columns, rows, then the normal; DICOM's patient axes (left, posterior, superior)
// turned into right, anterior, superior.
SliceGrid locate(const Stack& s, const std::vector<SeriesImage>& picked, const Vector& normal, Volume& v) {
  const FrameGeometry& first = s.geometry(picked.front());
  Vector across{first.orientation[0], first.orientation[1], first.orientation[2]};
  Vector down{first.orientation[3], first.orientation[4], first.orientation[5]};
  std::vector<double> along;
  for (const SeriesImage& i : picked) along.push_back(dot(s.geometry(i).position, normal));
  SliceGrid grid = gridOf(along);
  double sliceMm = picked.size() > 1 ? grid.stepMm : spacing(first.sliceMm);
  std::array<Vector, 3> steps{};
  for (int a = 0; a < 3; ++a) {
    steps[0][a] = across[a] * spacing(first.columnMm);
    steps[1][a] = down[a] * spacing(first.rowMm);
    steps[2][a] = normal[a] * sliceMm;
  }
  Matrix m{};
  // Column k of m is the step in mm along index axis k. Negating the first two rows turns left
  // into right and posterior into anterior: an axial image with 0.5 mm columns gets (-0.5, 0, 0)
  // for its first axis.
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < 3; ++a) m[a][k] = a < 2 ? -steps[k][a] : steps[k][a];
  orient(v, m);
  v.sliceNormal = v.axes[2].anatomical;
  // Until here dims[2] counted every image of the series; now it counts slices, the empty ones
  // included.
  v.dims[2] = grid.slices;
  return grid;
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
  SliceGrid grid;
  if (std::all_of(images.begin(), images.end(),
                  [&](const SeriesImage& i) { return s.geometry(i).located; })) {
    checkOrientations(s);
    const auto& o = s.geometry(images.front()).orientation;
    // Directions (1, 0, 0) and (0, 1, 0) give (0, 0, 1), so such axial slices run from feet to
    // head.
    Vector normal = cross({o[0], o[1], o[2]}, {o[3], o[4], o[5]});
    picked = pickPositions(s, normal, volumeIndex);
    grid = locate(s, picked, normal, v);
    v.notes = grid.notes;
  } else {
    // One image without a position is enough to come here. volumeIndex plays no part, and the
    // empty slots tell readDicomVoxels to put image k into slice k.
    picked = images;
    std::sort(picked.begin(), picked.end(), [&](const auto& a, const auto& b) { return s.earlier(a, b); });
    const FrameGeometry& g = s.geometry(picked.front());
    v.planar = true;
    v.voxelMm = {spacing(g.columnMm), spacing(g.rowMm), 1.0};
  }
  v.voxels = readDicomVoxels(files, picked, v.dims, grid.slots);
  v.inverted = s.file(picked.front()).inverted;
  const DicomFileInfo& shown = s.file(picked.front());
  // Centre 40 and width 400 become the limits -160 and 240.
  if (const auto& window = s.geometry(picked.front()).window)
    v.fileWindow = std::array<double, 2>{(*window)[0] - (*window)[1] / 2, (*window)[0] + (*window)[1] / 2};
  // Padding is a stored number of the file: it goes through the image's own rescale, then back
  // through the volume's into the volume's stored units. With both at slope 1 and intercept -1024,
  // -2000 stays -2000. A table is no linear rescale, and a slope of 0 cannot be undone.
  if (shown.padding && !shown.modalityLut && v.voxels.slope != 0) {
    const FrameGeometry& g = s.geometry(picked.front());
    v.padding = (*shown.padding * g.slope + g.intercept - v.voxels.inter) / v.voxels.slope;
  }
  return v;
}

}  // namespace importer

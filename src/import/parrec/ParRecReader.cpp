/*
 * Reads one volume from a Philips pair: the text header is parsed into one Image per line, and
 * these say where each picture lies in the raw file. readParRec groups the images by slice, sorts
 * each group so that one position means the same volume in all of them, and reads one image from
 * each group. The first image stands for the rest in size, sample size and orientation, so they
 * are compared with it before anything is read. parHeaderOf finds the header from the name of
 * either file.
 */
#include "import/parrec/ParRecReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "volume/Orientation.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The file beside `path` whose name differs only in the ending's letters, as Philips' exports mix
// .PAR with .rec.
std::optional<std::string> beside(const std::string& path, const std::string& ending) {
  // ending is compared as given, so it has to be lower case with its dot.
  fs::path p(path);
  std::string stem = p.stem().string();
  std::error_code error;
  // A bare file name has an empty parent, which cannot be listed, so the current directory stands
  // in. The result is still joined to the original parent, giving scan.REC and not ./scan.REC.
  fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  // With an error code, a directory that cannot be opened lists nothing instead of throwing.
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (lower(entry.path().stem().string()) == lower(stem) &&
        lower(entry.path().extension().string()) == ending)
      return (p.parent_path() / entry.path().filename()).string();
  return std::nullopt;
}

bool startsAsPar(const std::string& path) {
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  return first.find("# === DATA DESCRIPTION FILE") != std::string::npos;
}

// One image line of the header. index is the image's place in the .REC file, counted in whole
// images from 0; echo, dynamic, phase, type and sequence order the images within a slice.
struct Image {
  int slice = 0, echo = 0, dynamic = 0, phase = 0, type = 0, sequence = 0, index = 0;
  int bits = 0, columns = 0, rows = 0;
  double intercept = 0, slope = 1;
  double thickness = 0, gap = 0;
  int orientation = 0;  // 1 transverse, 2 sagittal, 3 coronal
  double spacingX = 0, spacingY = 0;
};

struct Header {
  std::array<double, 3> angulation{};  // ap, fh, rl, degrees
  std::vector<Image> images;
};

Header parse(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ImportError("cannot open the .PAR file");
  Header h;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines starting with a dot hold general settings, of which only the angulation is used;
    // without it the angles stay 0.
    if (line.rfind(".", 0) == 0) {
      if (line.find("Angulation midslice") != std::string::npos) {
        std::istringstream values(line.substr(line.find(':') + 1));
        values >> h.angulation[0] >> h.angulation[1] >> h.angulation[2];
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::vector<double> v;
    // Extraction stops at the first text that is not a number, so the count below is of the
    // leading numbers.
    for (double x; row >> x;) v.push_back(x);
    // The highest column used is v[29], hence 30 values at least.
    if (v.size() < 30)
      throw ImportError("PAR image line with " + std::to_string(v.size()) + " values (30 or more expected)");
    Image i;
    i.slice = static_cast<int>(v[0]);
    i.echo = static_cast<int>(v[1]);
    i.dynamic = static_cast<int>(v[2]);
    i.phase = static_cast<int>(v[3]);
    i.type = static_cast<int>(v[4]);
    i.sequence = static_cast<int>(v[5]);
    i.index = static_cast<int>(v[6]);
    i.bits = static_cast<int>(v[7]);
    i.columns = static_cast<int>(v[9]);
    i.rows = static_cast<int>(v[10]);
    i.intercept = v[11];
    i.slope = v[12];
    i.thickness = v[22];
    i.gap = v[23];
    i.orientation = static_cast<int>(v[25]);
    i.spacingX = v[28];
    i.spacingY = v[29];
    h.images.push_back(i);
  }
  if (h.images.empty()) throw ImportError("PAR file describes no images");
  return h;
}

using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 times(const Matrix3& a, const Matrix3& b) {
  Matrix3 c{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) c[r][k] += a[r][j] * b[j][k];
  return c;
}

// Index axes to right, anterior, superior: the acquisition's axes into Philips' patient axes
// (posterior, superior, left), turned by the angulation (about ap, then fh, then rl as nibabel
// composes them), then into ours.
Matrix orientation(const Header& h, const Image& first) {
  // Each matrix has the image's column, row and slice index as its columns, and posterior,
  // superior, left as its rows.
  static const std::map<int, Matrix3> kToPsl{
      {1, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
      {2, {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}},
      {3, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}},
  };
  auto found = kToPsl.find(first.orientation);
  if (found == kToPsl.end())
    throw ImportError("PAR slice orientation " + std::to_string(first.orientation) + " unknown");
  constexpr double kDegree = 3.14159265358979323846 / 180;
  double x = h.angulation[0] * kDegree, y = h.angulation[1] * kDegree, z = h.angulation[2] * kDegree;
  Matrix3 mx{{{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}}};
  Matrix3 my{{{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}}};
  Matrix3 mz{{{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
  const Matrix3 pslToRas{{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  // For a transverse image without angulation the product is diag(-1, -1, 1): the column index
  // runs to the left, the row index to the back, the slices upward. With spacings 2 and 2,
  // thickness 3 and gap 0.5 the result is diag(-2, -2, 3.5).
  Matrix3 m = times(pslToRas, times(times(mz, times(mx, my)), found->second));
  std::array<double, 3> zoom{first.spacingX, first.spacingY, first.thickness + first.gap};
  Matrix out{};
  // A spacing of zero or less counts as 1, so that no axis collapses.
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 3; ++k) out[a][k] = m[a][k] * (zoom[k] > 0 ? zoom[k] : 1.0);
  return out;
}

}  // namespace

// A .PAR path comes back as given, a .REC path is exchanged for its neighbour. Either way the
// header's first line must carry the mark, so one that cannot be opened gives nullopt.
std::optional<std::string> parHeaderOf(const std::string& path) {
  std::string ending = lower(fs::path(path).extension().string());
  std::optional<std::string> par = ending == ".par"   ? std::optional(path)
                                   : ending == ".rec" ? beside(path, ".par")
                                                      : std::nullopt;
  if (!par || !startsAsPar(*par)) return std::nullopt;
  return par;
}

Volume readParRec(const std::string& parPath, int volumeIndex) {
  Header h = parse(parPath);
  std::optional<std::string> recPath = beside(parPath, ".rec");
  if (!recPath) throw ImportError("no .REC file beside the .PAR");
  const Image& first = h.images.front();
  for (const Image& i : h.images)
    if (i.columns != first.columns || i.rows != first.rows || i.bits != first.bits ||
        i.orientation != first.orientation)
      throw ImportError("PAR images differ in size, sample size or orientation");
  if (first.bits != 8 && first.bits != 16)
    throw ImportError("PAR images of " + std::to_string(first.bits) + " bits");
  if (first.columns <= 0 || first.rows <= 0) throw ImportError("PAR images without a size");
  // The images at each slice, in the order of their volumes.
  std::map<int, std::vector<const Image*>> bySlice;
  // The pointers refer into h.images, which must not grow or move from here on.
  for (const Image& i : h.images) bySlice[i.slice].push_back(&i);
  std::size_t volumes = bySlice.begin()->second.size();
  for (auto& [slice, images] : bySlice) {
    if (images.size() != volumes) throw ImportError("PAR slices hold different numbers of images");
    // Dynamic varies slowest and index only breaks ties: with 2 dynamics of 2 echoes, volume 1 is
    // dynamic 1, echo 2 and volume 2 is dynamic 2, echo 1.
    std::sort(images.begin(), images.end(), [](const Image* a, const Image* b) {
      return std::tie(a->dynamic, a->echo, a->phase, a->type, a->sequence, a->index) <
             std::tie(b->dynamic, b->echo, b->phase, b->type, b->sequence, b->index);
    });
  }
  if (volumeIndex < 0 || static_cast<std::size_t>(volumeIndex) >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(volumes) + ", from 0)");
  Volume v;
  v.dims = {first.columns, first.rows, static_cast<int>(bySlice.size())};
  orient(v, orientation(h, first));
  std::size_t frame = static_cast<std::size_t>(first.columns) * first.rows, sample = first.bits / 8;
  std::size_t count = checkedVoxelCount(v.dims);
  std::error_code error;
  std::uint64_t recBytes = fs::file_size(*recPath, error);
  const Image* one = bySlice.begin()->second[volumeIndex];
  // When the chosen images share slope and intercept, the raw integers are kept and the scale goes
  // with the voxels. Otherwise one scale cannot serve the volume, and each image is scaled to
  // float.
  bool sharedScale = std::all_of(bySlice.begin(), bySlice.end(), [&](const auto& s) {
    return s.second[volumeIndex]->slope == one->slope && s.second[volumeIndex]->intercept == one->intercept;
  });
  checkMemoryFor(count * (sharedScale ? sample : sizeof(float)), v.dims);
  std::ifstream rec(*recPath, std::ios::binary);
  std::vector<unsigned char> bytes(frame * sample);
  Samples<std::uint16_t>* wide = nullptr;
  Samples<std::uint8_t>* narrow = nullptr;
  Samples<float>* values = nullptr;
  if (!sharedScale)
    values = &v.voxels.store<float>(count);
  else if (sample == 2)
    wide = &v.voxels.store<std::uint16_t>(count);
  else
    narrow = &v.voxels.store<std::uint8_t>(count);
  // k counts slices in the map's ascending order, so slice numbers 3, 5, 9 fill positions 0, 1, 2.
  std::size_t k = 0;
  for (const auto& [slice, images] : bySlice) {
    const Image& image = *images[volumeIndex];
    // At 128 x 128 with 2-byte samples an image takes 32768 bytes, so index 3 starts at 98304. A
    // negative index or a failed size query is refused before this offset is compared.
    std::uint64_t at = static_cast<std::uint64_t>(image.index) * bytes.size();
    if (image.index < 0 || error || at + bytes.size() > recBytes)
      throw ImportError("the .REC file is truncated (image " + std::to_string(image.index) +
                        " lies beyond it)");
    rec.seekg(static_cast<std::streamoff>(at));
    rec.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!rec) throw ImportError("the .REC file cannot be read");
    for (std::size_t n = 0; n < frame; ++n) {
      // Two-byte samples are put together low byte first, whatever the machine: 0x34, 0x12 gives
      // 0x1234.
      std::uint16_t raw =
          sample == 2 ? static_cast<std::uint16_t>(bytes[2 * n] | bytes[2 * n + 1] << 8) : bytes[n];
      std::size_t to = k * frame + n;
      if (values)
        (*values)[to] = static_cast<float>(raw * image.slope + image.intercept);
      else if (wide)
        (*wide)[to] = raw;
      else
        (*narrow)[to] = static_cast<std::uint8_t>(raw);
    }
    ++k;
  }
  if (sharedScale) {
    v.voxels.slope = one->slope;
    v.voxels.inter = one->intercept;
  }
  if (volumes > 1 && volumeIndex == 0)
    v.notes.push_back("volume 0 of " + std::to_string(volumes) + " taken (--volume N for another)");
  return v;
}

}  // namespace importer

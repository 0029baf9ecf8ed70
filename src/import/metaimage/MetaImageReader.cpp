/*
 * Reads one volume of a MetaImage file, whose text header is followed by the voxels or names a
 * file beside it that holds them. readMetaImage collects the header's keys, then checks the
 * dimensions and the volume asked for, builds the orientation matrix and looks up the element
 * type. Only then does it find where the data starts and compare the file's length with what the
 * header claims. Last, store allocates the samples, has the read lambda fill them, plain or
 * inflated, and swaps their bytes if needed.
 */
#include "import/metaimage/MetaImageReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "import/metaimage/MetaImageInflate.h"
#include "volume/Orientation.h"

namespace importer {
namespace {

constexpr std::size_t kMaxHeaderBytes = 1 << 20;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Carriage returns count as blanks, so headers with CRLF line ends read the same; a string of
// nothing but blanks gives an empty one.
std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

struct Header {
  std::map<std::string, std::string> keys;
  std::uint64_t dataAt = 0;  // where LOCAL data starts
};

// Key = value lines up to ElementDataFile, which MetaImage puts last.
Header readHeader(std::ifstream& in) {
  Header h;
  std::string line;
  std::size_t read = 0;
  while (std::getline(in, line)) {
    // The 1 stands for the newline that getline drops, so read is the offset just after the line,
    // on which dataAt relies. The stream must be opened in binary mode for the two to agree.
    read += line.size() + 1;
    if (read > kMaxHeaderBytes) throw ImportError("MetaImage header longer than 1 MiB");
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      if (trimmed(line).empty()) continue;
      throw ImportError("MetaImage header line without '=': " + trimmed(line).substr(0, 40));
    }
    std::string key = trimmed(line.substr(0, eq));
    // A key given twice keeps its last value.
    h.keys[key] = trimmed(line.substr(eq + 1));
    // Reading has to stop here: with LOCAL data the next byte is already a voxel.
    if (key == "ElementDataFile") {
      h.dataAt = read;
      return h;
    }
  }
  throw ImportError("MetaImage header has no ElementDataFile");
}

// A missing key gives an empty vector, which callers take as "not given", while a key with too few
// numbers throws. Numbers past count are ignored.
std::vector<double> numbers(const Header& h, const std::string& key, std::size_t count) {
  auto found = h.keys.find(key);
  if (found == h.keys.end()) return {};
  std::istringstream in(found->second);
  // The classic locale keeps '.' as the decimal point whatever the program's locale is.
  in.imbue(std::locale::classic());
  std::vector<double> out;
  double x = 0;
  while (out.size() < count && in >> x) out.push_back(x);
  if (out.size() != count) throw ImportError("MetaImage " + key + " needs " + std::to_string(count) + " numbers");
  return out;
}

bool flag(const Header& h, const std::string& key) {
  auto found = h.keys.find(key);
  return found != h.keys.end() && lower(found->second) == "true";
}

// name picks the sample type at the end of readMetaImage; bytes is the size of one value in the
// file.
struct Element {
  const char* name;
  std::size_t bytes;
};

// The voxels read straight into the volume's store, in the file's type, then put in our byte order.
template <typename T, typename Read>
void store(const Read& read, bool swap, std::size_t count, Voxels& out) {
  // read writes a whole frame of the file's bytes, so sizeof(T) must equal the bytes of the type's
  // Element, or the frame would not fit the store.
  Samples<T>& data = out.store<T>(count);
  read(reinterpret_cast<unsigned char*>(data.data()));
  if (swap && sizeof(T) > 1)
    for (T& x : data) {
      auto* b = reinterpret_cast<unsigned char*>(&x);
      std::reverse(b, b + sizeof(T));
    }
}

}  // namespace

bool looksLikeMetaImage(const std::string& path) {
  std::string name = lower(path);
  if (!name.ends_with(".mha") && !name.ends_with(".mhd")) return false;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line)) return false;
  // Without '=' find gives npos and the key is the whole line; the return below refuses that case.
  std::string key = trimmed(line.substr(0, line.find('=')));
  return line.find('=') != std::string::npos && (key == "ObjectType" || key == "NDims" || key == "Comment");
}

Volume readMetaImage(const std::string& path, int volumeIndex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImportError("cannot open");
  Header h = readHeader(in);
  if (h.keys.count("ObjectType") && h.keys["ObjectType"] != "Image")
    throw ImportError("MetaImage object " + h.keys["ObjectType"] + " is not an image");
  std::vector<double> nd = numbers(h, "NDims", 1);
  if (nd.empty() || nd[0] < 2 || nd[0] > 4) throw ImportError("MetaImage of other than 2 to 4 dimensions");
  auto n = static_cast<std::size_t>(nd[0]);
  std::vector<double> size = numbers(h, "DimSize", n);
  if (size.empty()) throw ImportError("MetaImage header has no DimSize");
  if (!numbers(h, "ElementNumberOfChannels", 1).empty() && numbers(h, "ElementNumberOfChannels", 1)[0] != 1)
    throw ImportError("MetaImage holds several values a voxel (colour, vectors), not a grey volume");
  Volume v;
  // Axes the file does not have get size 1, so a 2-dimensional image becomes a single slice. The
  // negated range test also refuses NaN.
  for (std::size_t k = 0; k < 3; ++k) {
    double d = k < n ? size[k] : 1;
    if (!(d >= 1 && d <= std::numeric_limits<int>::max()) || d != std::floor(d))
      throw ImportError("bad MetaImage size " + std::to_string(d));
    v.dims[k] = static_cast<int>(d);
  }
  // The fourth dimension counts volumes. It is capped at 1e9 before the cast, so that a huge value
  // still fits an int.
  int volumes = n == 4 ? static_cast<int>(std::min(size[3], 1e9)) : 1;
  if (volumes < 1 || (n == 4 && size[3] != std::floor(size[3]))) throw ImportError("bad MetaImage size");
  if (volumeIndex < 0 || volumeIndex >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(volumes) + ", from 0)");
  // ElementSpacing wins; ElementSize is asked only when it is absent.
  std::vector<double> spacing = numbers(h, "ElementSpacing", n);
  if (spacing.empty()) spacing = numbers(h, "ElementSize", n);
  std::vector<double> direction;
  // The first of the three keys present is used, and it must hold a full n by n matrix.
  for (const char* key : {"TransformMatrix", "Rotation", "Orientation"})
    if (direction.empty()) direction = numbers(h, key, n * n);
  // MetaImage's space is ITK's: x to the patient's left, y to the back, z up. Row k of the
  // matrix is where index axis k points.
  Matrix m{};
  // Turns left and back into right and front by changing the sign of x and y. An identity matrix
  // with spacing 2 gives m[0][0] = 1 * 2 * -1 = -2: the first index axis runs 2 a step toward the
  // left.
  constexpr std::array<double, 3> kLps{-1, -1, 1};
  for (std::size_t k = 0; k < 3; ++k) {
    // A spacing that is missing, zero, negative or not finite counts as 1, so that no axis
    // collapses.
    double step = k < spacing.size() && std::isfinite(spacing[k]) && spacing[k] > 0 ? spacing[k] : 1;
    for (std::size_t a = 0; a < 3; ++a) {
      // Rows are n long, not 3: in a 4-dimensional file axis 1's z part is element 1 * 4 + 2 = 6.
      // Whatever the matrix does not cover, such as the third axis of a 2-dimensional image, falls
      // back to the identity.
      bool given = k < n && a < n && !direction.empty() && std::isfinite(direction[k * n + a]);
      double cosine = given ? direction[k * n + a] : (a == k ? 1 : 0);
      // Without a matrix the axes are taken as stored, the first toward the right.
      m[a][k] = cosine * step * (direction.empty() ? 1 : kLps[a]);
    }
  }
  orient(v, m);

  // MET_ULONG and MET_LONG are taken as four bytes, whatever the width of long on this platform.
  static const std::map<std::string, Element> kTypes{
      {"MET_UCHAR", {"u8", 1}}, {"MET_CHAR", {"i8", 1}},   {"MET_USHORT", {"u16", 2}}, {"MET_SHORT", {"i16", 2}},
      {"MET_UINT", {"u32", 4}}, {"MET_INT", {"i32", 4}},   {"MET_FLOAT", {"f32", 4}},  {"MET_DOUBLE", {"f64", 8}},
      {"MET_ULONG", {"u32", 4}}, {"MET_LONG", {"i32", 4}}};
  // A header without ElementType yields an empty string here, which is not in the table and so is
  // refused below.
  auto type = kTypes.find(h.keys["ElementType"]);
  if (type == kTypes.end())
    throw ImportError("MetaImage element type '" + h.keys["ElementType"] +
                      "' not supported (8-, 16-, 32-bit integers, 32-, 64-bit floats)");
  std::size_t count = checkedVoxelCount(v.dims);
  // The bytes of one volume, not of the whole file: 256 x 256 x 100 of MET_SHORT make 13107200.
  std::uint64_t frameBytes = count * type->second.bytes;
  checkMemoryFor(frameBytes, v.dims);

  // The data lies in this file or in one beside it: a name that leads into another folder is
  // refused, as are file lists and patterns.
  std::string dataName = h.keys["ElementDataFile"];
  std::ifstream other;
  std::ifstream* data = &in;
  std::uint64_t dataAt = h.dataAt;
  bool compressed = flag(h, "CompressedData");
  if (dataName != "LOCAL") {
    if (dataName.empty() || dataName == "LIST" || dataName.find_first_of("/\\%") != std::string::npos ||
        dataName == "." || dataName == "..")
      throw ImportError("MetaImage data file '" + dataName + "' is not a file beside the header");
    std::filesystem::path beside = std::filesystem::path(path).parent_path() / dataName;
    other.open(beside, std::ios::binary);
    if (!other) throw ImportError("MetaImage data file " + dataName + " cannot be opened beside the header");
    data = &other;
    // A separate file has no text header before its data, so the offset counted in the header file
    // does not apply.
    dataAt = 0;
  }
  std::vector<double> skip = numbers(h, "HeaderSize", 1);
  data->seekg(0, std::ios::end);
  auto fileBytes = static_cast<std::uint64_t>(data->tellg());
  // A HeaderSize of -1 means that the data ends the file, so its start is counted back from the
  // end: 1000 bytes with 3 volumes of 200 start at 400. A positive size is added to the start
  // found so far.
  if (!skip.empty() && skip[0] == -1 && !compressed) {
    if (fileBytes < frameBytes * volumes) throw ImportError("MetaImage data is truncated");
    dataAt = fileBytes - frameBytes * volumes;
  } else if (!skip.empty() && skip[0] > 0) {
    dataAt += static_cast<std::uint64_t>(skip[0]);
  }
  if (compressed) {
    // zlib inflates at most 1032 bytes from one: a header that claims more is refused before the
    // volume's memory is taken.
    if (fileBytes < dataAt || (fileBytes - dataAt) * 1032 < (volumeIndex + 1) * frameBytes)
      throw ImportError("MetaImage data is truncated");
    // Volumes inside a compressed stream cannot be sought, so the stream is left at its beginning
    // and inflateMetaImage passes over the earlier ones.
    data->seekg(static_cast<std::streamoff>(dataAt));
  } else {
    // Uncompressed volumes follow one another at equal size: with data at 300 and frames of 200,
    // volume 2 starts at 700 and needs a file of at least 900 bytes.
    std::uint64_t at = dataAt + volumeIndex * frameBytes;
    if (fileBytes < at + frameBytes) throw ImportError("MetaImage data is truncated");
    data->seekg(static_cast<std::streamoff>(at));
  }
  // Called by store once the samples are allocated; it relies on the stream position set just
  // above, so nothing may move the stream in between.
  auto read = [&](unsigned char* to) {
    if (compressed) inflateMetaImage(*data, volumeIndex * frameBytes, to, frameBytes);
    else if (!data->read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(frameBytes)))
      throw ImportError("MetaImage data cannot be read");
  };
  bool msb = flag(h, "BinaryDataByteOrderMSB") || flag(h, "ElementByteOrderMSB");
  // Swaps only when file and machine differ: big-endian data on a little-endian machine, or the
  // reverse. With neither key given the file counts as little-endian.
  bool swap = msb != (std::endian::native == std::endian::big);
  std::string t = type->second.name;
  // Each name in kTypes needs its branch here, since the last one reads anything left over as
  // doubles.
  if (t == "u8") store<std::uint8_t>(read, swap, count, v.voxels);
  else if (t == "i8") store<std::int8_t>(read, swap, count, v.voxels);
  else if (t == "u16") store<std::uint16_t>(read, swap, count, v.voxels);
  else if (t == "i16") store<std::int16_t>(read, swap, count, v.voxels);
  else if (t == "u32") store<std::uint32_t>(read, swap, count, v.voxels);
  else if (t == "i32") store<std::int32_t>(read, swap, count, v.voxels);
  else if (t == "f32") store<float>(read, swap, count, v.voxels);
  else store<double>(read, swap, count, v.voxels);
  if (volumes > 1 && volumeIndex == 0)
    v.notes.push_back("volume 0 of " + std::to_string(volumes) + " taken (--volume N for another)");
  return v;
}

}  // namespace importer

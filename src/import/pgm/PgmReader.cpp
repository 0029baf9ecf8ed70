/*
 * Reads the whole PGM file into memory and turns it into a planar volume. Scanner takes the
 * numbers of the text header in order: width, height, maximum value. Plain files go on through it
 * for their samples, while binary ones ask it once where the data start. Plain samples are stored
 * in 16 bits, binary ones in 8 or 16 by the maximum value.
 */
#include "import/pgm/PgmReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace importer {
namespace {

class Scanner {
 public:
  explicit Scanner(const std::string& data) : data_(data) {}

  // One header or P2 number; comments run from '#' to the end of the line.
  long number(const char* what) {
    skipSpace();
    if (pos_ >= data_.size() || !std::isdigit(static_cast<unsigned char>(data_[pos_])))
      throw ImportError(std::string("bad PGM file: ") + what + " missing");
    long value = 0;
    while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
      value = value * 10 + (data_[pos_++] - '0');
      // Tested after each digit, so a long run of digits is refused well before value could
      // overflow.
      if (value > 1000000) throw ImportError(std::string("bad PGM file: ") + what + " too large");
    }
    return value;
  }

  // The one whitespace byte that ends a P5 header.
  std::size_t binaryStart() {
    // Just one byte is skipped, as the next may be a sample that happens to equal a space or '#'.
    if (pos_ >= data_.size() || !std::isspace(static_cast<unsigned char>(data_[pos_])))
      throw ImportError("bad PGM file: no data");
    return pos_ + 1;
  }

 private:
  void skipSpace() {
    while (pos_ < data_.size()) {
      if (data_[pos_] == '#') {
        while (pos_ < data_.size() && data_[pos_] != '\n') ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(data_[pos_]))) {
        ++pos_;
      } else {
        break;
      }
    }
  }
  // Only a reference, so the string must outlive the scanner.
  const std::string& data_;
  // Past the two magic bytes, which readPgm has checked.
  std::size_t pos_ = 2;
};

}  // namespace

Volume readPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool plain = data.compare(0, 2, "P2") == 0;
  if (!plain && data.compare(0, 2, "P5") != 0) throw ImportError("not a PGM file");
  Scanner scan(data);
  Volume v;
  v.planar = true;
  v.dims[0] = static_cast<int>(scan.number("width"));
  v.dims[1] = static_cast<int>(scan.number("height"));
  long maxValue = scan.number("maximum value");
  if (maxValue < 1 || maxValue > 65535) throw ImportError("bad PGM file: maximum value must be 1 to 65535");
  std::size_t count = checkedVoxelCount(v.dims);
  // The last sample needs no separator, hence the + 1 below: "0 1 2" is 5 bytes, and 5 / 2 + 1
  // allows 3 samples.
  if (plain) {
    // Every plain sample takes at least two bytes, so the size check comes before the allocation.
    if (count > data.size() / 2 + 1) throw ImportError("PGM file is truncated");
    for (std::uint16_t& x : v.voxels.store<std::uint16_t>(count)) {
      long sample = scan.number("sample");
      if (sample > maxValue) throw ImportError("bad PGM file: a sample above the maximum value");
      x = static_cast<std::uint16_t>(sample);
    }
    return v;
  }
  std::size_t at = scan.binaryStart(), bytes = maxValue > 255 ? 2 : 1;
  // at is never beyond the data's end, so the subtraction cannot wrap.
  if (data.size() - at < count * bytes) throw ImportError("PGM file is truncated");
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  if (bytes == 1) {
    auto& out = v.voxels.store<std::uint8_t>(count);
    std::copy(p, p + count, out.begin());
    return v;
  }
  auto& out = v.voxels.store<std::uint16_t>(count);
  // The high byte comes first: 0x12, 0x34 gives 0x1234.
  for (std::size_t n = 0; n < count; ++n) out[n] = static_cast<std::uint16_t>(p[2 * n] << 8 | p[2 * n + 1]);
  return v;
}

}  // namespace importer

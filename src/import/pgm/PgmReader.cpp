#include "import/pgm/PgmReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

namespace importer {
namespace {

// The file is read as it goes, never whole: a header's comments are skipped, and of the samples
// only as many are read as the header declares, so trailing bytes cost nothing.
class Scanner {
 public:
  explicit Scanner(std::istream& in) : in_(in) {}

  // One header or P2 number; comments run from '#' to the end of the line.
  long number(const char* what) {
    skipSpace();
    int c = in_.peek();
    if (c == EOF || !std::isdigit(c)) throw ImportError(std::string("bad PGM file: ") + what + " missing");
    long value = 0;
    while ((c = in_.peek()) != EOF && std::isdigit(c)) {
      value = value * 10 + (in_.get() - '0');
      if (value > 1000000) throw ImportError(std::string("bad PGM file: ") + what + " too large");
    }
    return value;
  }

  // The one whitespace byte that ends a P5 header.
  void binaryStart() {
    int c = in_.get();
    if (c == EOF || !std::isspace(c)) throw ImportError("bad PGM file: no data");
  }

 private:
  void skipSpace() {
    for (int c; (c = in_.peek()) != EOF;) {
      if (c == '#') {
        in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      } else if (std::isspace(c)) {
        in_.get();
      } else {
        break;
      }
    }
  }
  std::istream& in_;
};

}  // namespace

Volume readPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  char magic[2]{};
  in.read(magic, 2);
  bool plain = in && magic[0] == 'P' && magic[1] == '2';
  if (!plain && !(in && magic[0] == 'P' && magic[1] == '5')) throw ImportError("not a PGM file");
  Scanner scan(in);
  Volume v;
  v.planar = true;
  v.dims[0] = static_cast<int>(scan.number("width"));
  v.dims[1] = static_cast<int>(scan.number("height"));
  long maxValue = scan.number("maximum value");
  if (maxValue < 1 || maxValue > 65535) throw ImportError("bad PGM file: maximum value must be 1 to 65535");
  std::size_t count = checkedVoxelCount(v.dims);
  if (!plain) scan.binaryStart();
  // A file shorter than its header says is refused before anything is allocated for it; every
  // plain sample takes at least two bytes.
  auto at = in.tellg();
  in.seekg(0, std::ios::end);
  auto end = in.tellg();
  in.seekg(at);
  std::size_t left = at >= 0 && end >= at ? static_cast<std::size_t>(end - at) : 0;
  std::size_t bytes = plain ? 2 : maxValue > 255 ? 2 : 1;
  if (left / bytes + plain < count) throw ImportError("PGM file is truncated");
  if (plain) {
    for (std::uint16_t& x : v.voxels.store<std::uint16_t>(count)) {
      long sample = scan.number("sample");
      if (sample > maxValue) throw ImportError("bad PGM file: a sample above the maximum value");
      x = static_cast<std::uint16_t>(sample);
    }
    return v;
  }
  if (bytes == 1) {
    auto& out = v.voxels.store<std::uint8_t>(count);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    if (!in) throw ImportError("PGM file is truncated");
    return v;
  }
  auto& out = v.voxels.store<std::uint16_t>(count);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(2 * count));
  if (!in) throw ImportError("PGM file is truncated");
  // Most significant byte first.
  for (std::uint16_t& x : out) {
    auto* p = reinterpret_cast<unsigned char*>(&x);
    x = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
  }
  return v;
}

}  // namespace importer

// Arbitrary slice pairs through the loader and the drawing. A load either replaces both halves
// with exactly the files' first 65025 bytes (zeros after a short file) and the largest counted
// sample, or leaves halves and count as they were. The drawing then writes only the picture's rows
// of the image area, in the colours of the table, and never reaches memory beside the buffers.
#include <sanitizer/asan_interface.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "viewer/MemoryMap.h"
#include "viewer/Program.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileRead = 65025;  // bytes of each file the loader reaches
constexpr std::size_t kLongest = 70000;
constexpr int32_t kColours = 16;

using fuzzinput::check;
using fuzzinput::Reader;

// A file of `length` bytes: the pattern repeated, or zeros without one.
std::string tiled(std::string_view pattern, size_t length) {
  std::string bytes(length, '\0');
  if (!pattern.empty()) {
    for (size_t i = 0; i < length; ++i) bytes[i] = pattern[i % pattern.size()];
  }
  return bytes;
}

// How the second file of the pair stands on the drive.
enum class Second { File, Missing, Directory };

struct World {
  World()
      : base(fs::temp_directory_path() / ("mriview-loader-fuzz-" + std::to_string(::getpid()))),
        machine(config(base)),
        program(std::make_unique<viewer::Program>(machine)) {
    program->plot.GRAPHICS_INIT(4, 1);
    // Nothing has business beside the halves: a read or write there is reported at once.
    for (uint16_t segment : {viewer::kFirstHalfSegment, viewer::kSecondHalfSegment,
                             viewer::kStageFirstSegment, viewer::kStageSecondSegment}) {
      uint8_t* end = machine.memory().data(pc98::AddressMap::linear(segment, 0)) + viewer::kHalfBytes;
      ASAN_POISON_MEMORY_REGION(end, 0x10000 - viewer::kHalfBytes);
    }
  }
  ~World() { fs::remove_all(base); }

  static pc98::MachineConfig config(const fs::path& base) {
    fs::remove_all(base);
    fs::create_directories(base);
    pc98::MachineConfig c;
    c.drives = {{'A', base}};
    return c;
  }

  void place(const std::string& name, const std::string* bytes, Second kind = Second::File) {
    const fs::path file = base / name;
    std::error_code ignored;
    fs::remove_all(file, ignored);
    if (kind == Second::Directory) fs::create_directory(file);
    if (kind == Second::File && bytes) std::ofstream(file, std::ios::binary) << *bytes;
  }

  fs::path base;
  pc98::Machine machine;
  std::unique_ptr<viewer::Program> program;
};

// The largest of the first `count` samples of the file as loaded, never below 0.
MRIVIEW_UNTRACED int32_t largest(const std::string& file, size_t count) {
  int32_t best = 0;
  for (size_t k = 0; k < count; ++k) {
    const auto lo = static_cast<uint8_t>(2 * k < std::min(file.size(), kFileRead) ? file[2 * k] : 0);
    const auto hi = static_cast<uint8_t>(2 * k + 1 < std::min(file.size(), kFileRead) ? file[2 * k + 1] : 0);
    best = std::max<int32_t>(best, static_cast<int16_t>(lo | hi << 8));
  }
  return best;
}

MRIVIEW_UNTRACED bool holds(viewer::ConstImageHalf half, const std::string& file) {
  const size_t n = std::min(file.size(), kFileRead);
  static const std::array<uint8_t, viewer::kHalfBytes> zeros{};
  return std::memcmp(half.data(), file.data(), n) == 0 &&
         std::memcmp(half.data() + n, zeros.data(), half.size() - n) == 0;
}

// The paths a user could choose; the second file's name always ends in IM3.
struct PathCase {
  std::string_view path, first, second;
};
constexpr std::array<PathCase, 5> kPaths{{
    {"A:\\SLICE.IM2", "SLICE.IM2", "SLICE.IM3"},
    {"a:\\slice.im2", "SLICE.IM2", "SLICE.IM3"},
    {"A:\\SLICE.XYZ                                      ", "SLICE.XYZ", "SLICE.IM3"},
    {"A:SLICE.IM2", "SLICE.IM2", "SLICE.IM3"},
    {"A:\\SLICE.IM3", "SLICE.IM3", "SLICE.IM3"},  // both halves from the one file
}};

// Colour indices of one screen row, pixels x to x + count − 1.
MRIVIEW_UNTRACED std::vector<int> coloursAt(const pc98::Memory& memory, int x, int y, int count) {
  std::array<const uint8_t*, 4> planes{};
  for (int p = 0; p < 4; ++p)
    planes[static_cast<size_t>(p)] = memory.plane(memory.drawingPage(), p) + (399 - y) * 80;
  std::vector<int> colours(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int bx = (x + i) / 8, bit = 0x80 >> ((x + i) % 8);
    for (int p = 0; p < 4; ++p)
      colours[static_cast<size_t>(i)] |= (planes[static_cast<size_t>(p)][bx] & bit) ? 1 << p : 0;
  }
  return colours;
}

MRIVIEW_UNTRACED void checkTable(viewer::ConstColorLut table, int32_t level, int32_t width) {
  const int64_t lower = viewer::windowLower(level, width);
  for (size_t v = 0; v < table.size(); ++v) {
    check(table[v] >= 0 && table[v] < kColours, "a table entry is no colour");
    if (v == 0) continue;
    if (width > 0) check(table[v] >= table[v - 1], "a positive window does not rise");
    if (width < 0) check(table[v] <= table[v - 1], "a negative window does not fall");
  }
  if (width > 0 && lower > 0)
    check(table[static_cast<size_t>(std::min<int64_t>(lower, 4096) - 1)] == 0, "below the band");
}

int16_t sampleOf(viewer::ConstImageHalf half, size_t k) {
  return static_cast<int16_t>(half[2 * k] | half[2 * k + 1] << 8);
}

// Every plane bit outside rows lowest–y2 and columns x1–x2 as it was.
MRIVIEW_UNTRACED void checkOutside(const pc98::Memory& memory,
                                   const std::array<std::vector<uint8_t>, 4>& before,
                                   const viewer::ImageArea& a, int lowest) {
  const int firstByte = a.x1 / 8, lastByte = a.x2 / 8;
  const auto leftKept = static_cast<uint8_t>(0xFF00 >> (a.x1 % 8)),
             rightKept = static_cast<uint8_t>(0x7F >> (a.x2 % 8));
  for (int p = 0; p < 4; ++p) {
    const uint8_t* now = memory.plane(memory.drawingPage(), p);
    const uint8_t* was = before[static_cast<size_t>(p)].data();
    for (int sy = 0; sy < 400; ++sy) {
      const uint8_t* n = now + sy * 80;
      const uint8_t* w = was + sy * 80;
      const bool pictureRow = 399 - sy >= lowest && 399 - sy <= a.y2;
      const bool same = !pictureRow ? std::memcmp(n, w, 80) == 0
                                    : std::memcmp(n, w, static_cast<size_t>(firstByte)) == 0 &&
                                          std::memcmp(n + lastByte + 1, w + lastByte + 1,
                                                      static_cast<size_t>(79 - lastByte)) == 0 &&
                                          ((n[firstByte] ^ w[firstByte]) & leftKept) == 0 &&
                                          ((n[lastByte] ^ w[lastByte]) & rightKept) == 0;
      check(same, "drawn outside the picture");
    }
  }
}

// Everything outside the picture's rows keeps its pattern; the rows show the table's colours.
void drawAndCheck(World& world, Reader& in) {
  viewer::Viewer& v = world.program->viewer;
  const auto level = static_cast<int32_t>(in.take(4));
  const auto width = static_cast<int32_t>(in.take(4));
  viewer::Viewer::BUILD_COLOR_LUT(level, width, kColours, v.colorLut());
  checkTable(v.colorLut(), level, width);

  pc98::Memory& memory = world.machine.memory();
  const auto fill = static_cast<uint8_t>(in.take(1) | 0x81);
  std::array<std::vector<uint8_t>, 4> before;
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = memory.plane(memory.drawingPage(), p);
    std::fill_n(plane, pc98::AddressMap::kPlaneBytes, static_cast<uint8_t>(fill ^ (p * 0x33)));
    before[p].assign(plane, plane + pc98::AddressMap::kPlaneBytes);
  }
  const viewer::ImageArea a;
  v.DRAW_IMAGE(v.firstHalf(), v.secondHalf(), v.colorLut(), a.x1, a.x2, a.y1, a.y2);

  const int lowest = a.y2 - viewer::kDrawnRows;  // the erased marker line
  checkOutside(memory, before, a, lowest);
  for (int c : coloursAt(memory, a.x1, lowest, 256)) check(c == 0, "the marker line stayed");
  // Rows at the ends of both halves and one the input picks.
  const int picked = static_cast<int>(in.take(1)) % viewer::kDrawnRows;
  for (int r : {0, 126, 127, viewer::kDrawnRows - 1, picked}) {
    const bool first = r < 127;
    const size_t rowStart = 256 * static_cast<size_t>(first ? r : r - 127);
    const std::vector<int> shown = coloursAt(memory, a.x1, a.y2 - r, 256);
    for (size_t c = 0; c < 256; ++c) {
      const int16_t s = sampleOf(first ? v.firstHalf() : v.secondHalf(), rowStart + c);
      check(shown[c] == v.colorLut()[static_cast<size_t>(std::clamp<int16_t>(s, 0, 4095))],
            "a pixel not in its table colour");
    }
  }
}

}  // namespace

// Input: a mode byte (which files exist, which path, whether to draw: both top bits), two 17-bit lengths,
// then the first file's pattern (its length in one byte) and the second's; each file repeats its pattern.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  Reader in(data, size);
  const uint32_t mode = in.take(1);
  const size_t firstLength = in.take(3) % (kLongest + 1);
  const size_t secondLength = in.take(3) % (kLongest + 1);
  const std::string first = tiled(in.rest(in.take(1)), firstLength);
  const std::string second = tiled(in.rest(in.take(1)), secondLength);
  const PathCase& path = kPaths[((mode >> 4) & 7) % kPaths.size()];
  const bool firstThere = (mode & 3) != 0;
  const bool oneFile = path.first == path.second;
  const auto secondKind = oneFile ? Second::File : static_cast<Second>((mode >> 2) % 3);
  const std::string& secondRead = oneFile ? first : second;

  world.place(std::string(path.first), firstThere ? &first : nullptr);
  if (!oneFile) world.place(std::string(path.second), &second, secondKind);
  const bool good = firstThere && secondKind == Second::File;

  viewer::Viewer& v = world.program->viewer;
  const std::vector<uint8_t> firstBefore(v.firstHalf().begin(), v.firstHalf().end());
  const std::vector<uint8_t> secondBefore(v.secondHalf().begin(), v.secondHalf().end());
  const auto countBefore = static_cast<int32_t>(in.take(2));
  int32_t maxCount = countBefore, status = -1;
  viewer::LoadOutcome outcome = viewer::LoadOutcome::Loaded;
  v.LOAD_IMAGE(shared::textOf(path.path), v.firstHalf(), v.secondHalf(), maxCount, status, outcome);

  check((outcome == viewer::LoadOutcome::Loaded) == good, "the outcome does not fit the files");
  check((status == 0) == good, "the status does not fit the outcome");
  if (good) {
    check(holds(v.firstHalf(), first) && holds(v.secondHalf(), secondRead), "a half does not hold its file");
    check(maxCount == std::max(largest(first, 32513), largest(secondRead, 32000)), "wrong largest sample");
  } else {
    check(maxCount == countBefore, "a failed load changed the count");
    check(std::equal(firstBefore.begin(), firstBefore.end(), v.firstHalf().begin()) &&
              std::equal(secondBefore.begin(), secondBefore.end(), v.secondHalf().begin()),
          "a failed load changed a half");
  }
  if ((mode & 0xC0) == 0xC0) drawAndCheck(world, in);
  return 0;
}

/*
 * Turns a picture into the bytes of its IM2 and IM3 files and writes them under an MS-DOS name.
 * dosBaseName checks the name, resolvePair picks both targets, layoutPicture fills the buffers and
 * writePair puts them in place. resolvePair compares names in capitals, so it needs the base as
 * dosBaseName returns it.
 */
#include "pairs/DataFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "pairs/Placement.h"

namespace pairs {
namespace fs = std::filesystem;
namespace {

bool validNameByte(unsigned char b) {
  static constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";
  return std::isalnum(b) || kPunctuation.find(static_cast<char>(b)) != std::string_view::npos;
}

// Expects capitals. "COM1" to "COM9" and "LPT1" to "LPT9" match; "COM0" and "COM10" do not.
bool isDeviceName(const std::string& upper) {
  static constexpr std::array<std::string_view, 5> kDevices{"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  if (std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end()) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

std::string upperCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void putSample(std::vector<unsigned char>& file, int fileRow, int column, std::int16_t value) {
  std::size_t at = (static_cast<std::size_t>(fileRow) * kPictureColumns + column) * 2;
  // Unsigned, so the shift brings in no sign bits: -2 is 0xFFFE, stored as FE FF.
  auto bits = static_cast<std::uint16_t>(value);
  file[at] = static_cast<unsigned char>(bits & 0xFF);
  file[at + 1] = static_cast<unsigned char>(bits >> 8);
}

fs::path existingOrNew(const fs::path& dir, const std::string& fileName, bool force) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (upperCase(entry.path().filename().string()) != fileName) continue;
    if (!force)
      throw PairError((dir / entry.path().filename()).string() + " exists (use --force to replace it)");
    if (!entry.is_regular_file())
      throw PairError((dir / entry.path().filename()).string() + " is not a file");
    return entry.path();
  }
  // A folder that cannot be opened leaves the loop empty, so its error is looked at here.
  if (error) throw PairError("cannot read directory " + dir.string() + ": " + error.message());
  return dir / fileName;
}

}  // namespace

std::string dosBaseName(const std::string& name) {
  std::string upper = upperCase(name);
  // "scan1.im2" becomes "SCAN1"; a bare ".IM2" keeps its dot, which validNameByte refuses.
  if (upper.size() > 4 && upper.ends_with(".IM2")) upper.resize(upper.size() - 4);
  bool valid = !upper.empty() && upper.size() <= 8 && std::all_of(upper.begin(), upper.end(), [](char c) {
    return validNameByte(static_cast<unsigned char>(c));
  });
  if (!valid)
    throw PairError("'" + name + "' is not an MS-DOS name: 1 to 8 letters, digits or !#$%&'()-@^_`{}~");
  if (isDeviceName(upper)) throw PairError("'" + name + "' is an MS-DOS device name");
  return upper;
}

DataFilePair layoutPicture(const Picture& picture) {
  DataFilePair pair{std::vector<unsigned char>(kDataFileBytes), std::vector<unsigned char>(kDataFileBytes)};
  for (int r = 0; r < kFileRows; ++r)
    for (int c = 0; c < kPictureColumns; ++c) {
      putSample(pair.im2, r, c, picture.at(r, c));
      // Picture row 127 goes in both files, last in IM2 and first in IM3. IM3's row 123 is picture
      // row 250; its row 124 would be 251, past the picture, and is zero.
      int below = kSecondFileFirstRow + r;
      putSample(pair.im3, r, c, below < kPictureRows ? picture.at(below, c) : std::int16_t{0});
    }
  if (picture.undrawn.size() == static_cast<std::size_t>(kUndrawnSamples))
    for (int c = 0; c < kPictureColumns; ++c) {
      // Undrawn rows 0-3 overwrite the zeros in IM3's rows 124-127, and undrawn row 4 overwrites
      // IM2's copy of row 127.
      for (int r = kPictureRows - kSecondFileFirstRow; r < kFileRows; ++r)
        putSample(pair.im3, r, c,
                  picture.undrawn[(r - (kPictureRows - kSecondFileFirstRow)) * kPictureColumns + c]);
      putSample(pair.im2, kFileRows - 1, c, picture.undrawn[kUndrawnSamples - kPictureColumns + c]);
    }
  return pair;
}

PairPaths resolvePair(const fs::path& dir, const std::string& base, bool force) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) throw PairError("no such directory: " + dir.string());
  // Both targets are settled here, so a refusal of either comes before writePair starts.
  return {existingOrNew(dir, base + ".IM2", force), existingOrNew(dir, base + ".IM3", force), force};
}

void writePair(const PairPaths& paths, const DataFilePair& data) {
  TemporaryFile first(paths.im2.parent_path()), second(paths.im3.parent_path());
  first.write(data.im2);
  second.write(data.im3);
  // An exchange leaves the old file under first's temporary name, from where it can be put back
  // until first is destroyed. It gives false when there is no target or the exchange is refused;
  // place then does the work.
  bool swapped = paths.replace && first.exchange(paths.im2);
  if (!swapped) first.place(paths.im2, paths.replace);
  try {
    if (!(paths.replace && second.exchange(paths.im3))) second.place(paths.im3, paths.replace);
  } catch (const PairError&) {
    if (!swapped || !first.exchange(paths.im2)) unlink(paths.im2.c_str());
    throw;
  }
}

}  // namespace pairs

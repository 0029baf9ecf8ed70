#include "fileselect/DirScan.h"

#include <algorithm>
#include <array>
#include <string>

#include "device/DosAccess.h"
#include "fileselect/Paths.h"

namespace fileselect {

namespace {

constexpr int32_t kLastDrive = 15;  // O
constexpr uint8_t kDirectoryOnly = 0x10;
constexpr std::size_t kNameColumns = 8;
// Its first nine bytes are the directory column, its last nine the date column.
constexpr std::string_view kColumns = " <DIR>      -  -  ";

void put(shared::MutableText line, std::size_t at, std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), line.begin() + static_cast<std::ptrdiff_t>(at));
}

void twoDigits(shared::MutableText line, std::size_t at, int value) {
  line[at] = static_cast<uint8_t>('0' + value / 10 % 10);
  line[at + 1] = static_cast<uint8_t>('0' + value % 10);
}

// A name too long for its 8 columns keeps all of its 12 bytes at most; "<DIR>" then moves to end
// where a shown line ends (column 17 once the mark is dropped).
void directoryLine(shared::MutableText line, std::string_view name) {
  line[0] = '+';
  if (name.size() <= kNameColumns) {
    put(line, 1, name);
    put(line, 9, kColumns.substr(0, 9));
  } else {
    put(line, 1, name.substr(0, kEntryNameLength));
    put(line, 1 + kEntryNameLength, kColumns.substr(1, 5));
  }
}

void fileLine(shared::MutableText line, std::string_view base, uint16_t dosDate) {
  line[0] = '-';
  put(line, 1, base.substr(0, kNameColumns));
  put(line, 9, kColumns.substr(kColumns.size() - 9));
  const int year = 1980 + (dosDate >> 9);
  twoDigits(line, 10, (year - 1900) % 100);
  twoDigits(line, 13, (dosDate >> 5) & 0x0F);
  twoDigits(line, 16, dosDate & 0x1F);
}

// The filter: the three bytes after the dot, NUL beyond the name's end, as the system would see
// them in its NUL-terminated copy.
std::array<uint8_t, 3> threeAfter(std::string_view name, std::size_t dot) {
  std::array<uint8_t, 3> bytes{};
  for (std::size_t i = 0; i < 3 && dot + i < name.size(); ++i) bytes[i] = static_cast<uint8_t>(name[dot + i]);
  return bytes;
}

}  // namespace

void DirScan::DRIVE_COUNT(int32_t& n) {
  n = 0;
  for (int32_t drive = 1; drive <= kLastDrive; ++drive) {
    if (dos_.queryRemote(drive) == 0) ++n;
  }
}

void DirScan::CURRENT_DRIVE(int32_t& d) {
  d = dos_.currentDrive() + 1;
}

void DirScan::GET_CURRENT_DIR(int32_t drive, shared::MutableText text, int32_t& status) {
  std::string directory;
  dos_.currentDirectory(drive, directory);
  const std::string root{static_cast<char>('@' + (drive & 0xFF)), ':', '\\'};
  // A directory that does not fit would be cut into another one; its drive's root is listed instead.
  const std::string whole = root.size() + directory.size() <= text.size() ? root + directory : root;
  std::copy_n(whole.begin(), std::min(whole.size(), text.size()), text.begin());
  status = 0;
}

void DirScan::OPEN_FILE(shared::Text path, int32_t& handle, int32_t& status) {
  handle = 0;
  status = 0;
  dos_.DOS_OPEN(handle, shared::textOf(systemName(path)), 0, status);
}

void DirScan::CLOSE_FILE(int32_t handle, int32_t& status) {
  status = 0;
  dos_.DOS_CLOSE(handle, status);
}

void DirScan::DIR_LIST(int32_t max, shared::Text pattern, const LineArray& lines, int32_t& count,
                       int32_t& status) {
  const std::string_view given = systemName(pattern);
  const shared::Text name = shared::textOf(given);
  // The extension belongs to the last component, so a directory with a dot in its name is searched.
  const std::size_t dot = firstDot(name, lastComponentStart(name, name.size()), name.size());
  const std::array<uint8_t, 3> filter = threeAfter(given, dot);
  const std::string search = dot ? std::string(given.substr(0, dot)) + "*" : std::string(given);

  count = 0;
  int32_t error = dos_.findFirst(search, kDirectoryOnly);
  for (; error == 0; error = dos_.findNext()) {
    if (count >= max || count >= lines.capacity()) break;
    const device::FoundEntry found = dos_.foundEntry();
    const std::string_view entry = found.text();
    if (entry == ".") continue;
    const shared::MutableText line = lines.line(count + 1);
    const shared::MutableText kept = lines.name(count + 1);
    std::fill(kept.begin(), kept.end(), ' ');
    if (entry == ".." || found.attributes == kDirectoryOnly) {
      std::fill(line.begin(), line.end(), ' ');
      directoryLine(line, entry);
      put(kept, 0, entry.substr(0, kept.size()));
    } else {
      const std::size_t entryDot = entry.find('.');
      if (!dot || entryDot == std::string_view::npos || threeAfter(entry, entryDot + 1) != filter) continue;
      std::fill(line.begin(), line.end(), ' ');
      fileLine(line, entry.substr(0, entryDot), found.date);
    }
    if (++count >= max) {
      status = 0;
      return;
    }
  }
  status = error;
}

void DirScan::PROGRAM_DIR(shared::MutableText text, int32_t& length) {
  std::size_t copied = 0;
  for (const char c : dos_.programPath()) {
    if (c == '.' || copied == text.size()) break;
    if (c != '\0') text[copied++] = static_cast<uint8_t>(c);
  }
  const std::size_t slash = lastBackslash(text, copied);
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(slash ? slash - 1 : 0), text.end(), ' ');
  length = slash ? static_cast<int32_t>(slash - 1) : 0;
}

}  // namespace fileselect

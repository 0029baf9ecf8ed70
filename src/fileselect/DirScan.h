#pragma once
// The file-system side of the file selector: drives, the current directory, listing one directory
// as display lines, and opening a file to see that it is there. Everything goes through the
// device library's MS-DOS access.
//
// A text handed to the system is read as its first 79 bytes at most, up to a NUL byte, without
// trailing blanks.
#include <cstdint>

#include "shared/Text.h"

namespace device {
class DosAccess;
}

namespace fileselect {

// The most bytes of an 8.3 name.
inline constexpr std::size_t kEntryNameLength = 12;

// An array of fixed-length texts that a routine fills, passed with its element length. Beside it,
// optionally, one name of kEntryNameLength bytes per line: a directory line's whole name (its line
// may show less of it), blank for the other lines.
struct LineArray {
  shared::MutableText bytes;
  std::size_t lineLength = 0;
  shared::MutableText names = {};

  int32_t capacity() const { return lineLength ? static_cast<int32_t>(bytes.size() / lineLength) : 0; }
  // Line i, counted from 1.
  shared::MutableText line(int32_t i) const {
    return bytes.subspan(static_cast<std::size_t>(i - 1) * lineLength, lineLength);
  }
  // The name beside line i, empty when no names are kept.
  shared::MutableText name(int32_t i) const {
    if (names.size() < static_cast<std::size_t>(i) * kEntryNameLength) return {};
    return names.subspan(static_cast<std::size_t>(i - 1) * kEntryNameLength, kEntryNameLength);
  }
};

class DirScan {
 public:
  explicit DirScan(device::DosAccess& dos) : dos_(dos) {}

  // n: the drives A to O that exist.
  void DRIVE_COUNT(int32_t& n);
  // d: 1 for A.
  void CURRENT_DRIVE(int32_t& d);
  // text := "X:\" and the current directory of drive (1 = A) without a trailing "\"; the bytes
  // behind it stay. A path that does not fit text leaves the root, "X:\", rather than a cut one.
  void GET_CURRENT_DIR(int32_t drive, shared::MutableText text, int32_t& status);
  // Read access only: the program never writes its data files.
  void OPEN_FILE(shared::Text path, int32_t& handle, int32_t& status);
  void CLOSE_FILE(int32_t handle, int32_t& status);
  // lines(1..count): directories ("+"), the parent ("+.."), and files ("-") whose extension is the
  // three bytes after the first "." of the pattern's last component, with their dates. status: 0 when
  // cut at max, else the error code of the last search (18 at a normal end). The lines must be at
  // least 19 bytes long. A directory name longer than 8 bytes is shown whole, with "<DIR>" in
  // columns 14 to 18, so that two such directories never share a line.
  void DIR_LIST(int32_t max, shared::Text pattern, const LineArray& lines, int32_t& count, int32_t& status);
  // text := the directory that holds the program (as MS-DOS names its path), without a trailing
  // "\", blank-padded; length: its length (A:\MRIVIEW.EXE gives "A:" and 2).
  void PROGRAM_DIR(shared::MutableText text, int32_t& length);

 private:
  device::DosAccess& dos_;
};

}  // namespace fileselect

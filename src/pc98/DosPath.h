#pragma once
// How MS-DOS reads a name: Shift-JIS bytes, components cut to 8.3 and kept in the blank-padded
// directory-entry form, lower-case letters folded to capitals, paths resolved against the drive's
// current directory without ever rising above its root. Pure byte work, no host access.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc98 {

// MS-DOS error codes.
namespace dosError {
constexpr uint16_t kInvalidFunction = 1;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kInvalidAccess = 12;
constexpr uint16_t kInvalidDrive = 15;
constexpr uint16_t kNoMoreFiles = 18;
}  // namespace dosError

// Drives A: to O:.
constexpr int kDriveCount = 15;

// A name as a directory entry holds it: 8 bytes of base and 3 of extension, blank-padded. In a
// search pattern '?' matches any byte there, padding included.
struct DosName {
  std::array<uint8_t, 11> fcb{};

  bool operator==(const DosName&) const = default;
  // Byte by byte, as std::array would (some standard libraries cannot default this one).
  std::strong_ordering operator<=>(const DosName& other) const;
  // "BASE.EXT", or "BASE" without an extension.
  std::string text() const;
  bool matches(const DosName& pattern) const;
  static DosName dot();
  static DosName dotDot();
};

// One component handed to MS-DOS, read as MS-DOS reads it (cut to 8.3, padding blanks dropped,
// letters folded). "*" and "?" only with `wildcards`. Nothing for a refused name, "." or "..".
std::optional<DosName> readComponent(std::string_view bytes, bool wildcards);
// A name that is already exactly a valid 8.3 name (a host name in Shift-JIS): nothing is cut,
// letters of either case, no blank.
std::optional<DosName> exactName(std::string_view sjis);

enum class PathUse {
  File,       // the last component names a file
  Pattern,    // the last component is a search pattern
  Directory,  // every component is a directory
};

struct ResolvedPath {
  int drive = 0;                 // 0 for A:
  std::vector<DosName> entries;  // from the drive's root
  // False when the path ends in a directory rather than a name ("X\", "A:", "..", ".").
  bool named = false;
};

// The drives as the path reader sees them.
struct DriveView {
  int currentDrive = 0;
  uint16_t mappedDrives = 0;  // bit d: drive d exists
  std::span<const std::vector<DosName>, kDriveCount> currentDirectories;
};

// Reads a whole name ("B:\MRIDATA\X.IM2", "..\X", "/x/y"); "\" and "/" both separate. Returns 0
// or the MS-DOS error: 3 for a bad drive or directory part, or ".." above a root; 2 for a bad last
// component (File and Pattern).
uint16_t resolvePath(std::string_view name, PathUse use, const DriveView& drives, ResolvedPath& out);

}  // namespace pc98

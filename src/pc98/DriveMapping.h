#pragma once
// What a machine's drive letters stand for, apart from the MS-DOS that serves them.
#include <filesystem>

namespace pc98 {

// A drive letter and what holds it: a host folder, or a disk image file (IMAGE, or IMAGE:N for
// one partition), whose every MS-DOS partition is a drive, from this letter on.
struct DriveMapping {
  char letter = 'A';
  std::filesystem::path folder;
};

}  // namespace pc98

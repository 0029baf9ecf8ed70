#pragma once
// Which host folder a drive letter stands for: what a machine is built with, apart from the
// MS-DOS that serves it.
#include <filesystem>

namespace pc98 {

struct DriveMapping {
  char letter = 'A';
  std::filesystem::path folder;
};

}  // namespace pc98

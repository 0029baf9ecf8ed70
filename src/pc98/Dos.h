#pragma once
// MS-DOS file, directory and drive services over host folders.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pc98 {

class Clock;

struct DriveMapping {
  char letter = 'A';
  std::filesystem::path folder;
};

class Dos {
 public:
  Dos(std::vector<DriveMapping> drives, Clock& clock);

 private:
  std::vector<DriveMapping> drives_;
  Clock& clock_;
};

}  // namespace pc98

#pragma once
// The viewer's file selector shows at most 300 lines of one folder: "..", its subfolders and its
// .IM2 files. A run of --all that would not fit goes into numbered subfolders that each do.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace importer {

constexpr int kFileListLines = 300;

// The lines the file selector would list for dir as it is now, ".." included.
int listedLines(const std::filesystem::path& dir);

// A run of consecutive slices written into one folder.
struct Batch {
  std::filesystem::path dir;
  std::string folder;  // the subfolder's name, empty for dir itself
  int first = 0;
  int last = 0;
};

// Slices 0..count-1 named by name(slice): all in dir when they fit beside what it lists already
// (or oneFolder), else in subfolders of at most 299 pairs, each named after its first pair.
template <typename Name>
std::vector<Batch> planBatches(const std::filesystem::path& dir, int count, bool oneFolder, Name name) {
  if (oneFolder || listedLines(dir) + count <= kFileListLines) return {{dir, "", 0, count - 1}};
  constexpr int kPerFolder = kFileListLines - 1;  // beside ".."
  std::vector<Batch> batches;
  for (int first = 0; first < count; first += kPerFolder) {
    std::string folder = name(first);
    batches.push_back({dir / folder, folder, first, std::min(first + kPerFolder, count) - 1});
  }
  return batches;
}

}  // namespace importer

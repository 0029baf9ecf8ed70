#include "import/FileList.h"

#include "pairs/DataFiles.h"

namespace importer {
namespace {

// Host names that are no MS-DOS 8.3 name are not listed at all.
bool dosName(const std::string& name, std::string& extension) {
  std::size_t dot = name.find('.');
  extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (extension.size() > 3 || extension.find('.') != std::string::npos) return false;
  try {
    pairs::dosBaseName(name.substr(0, dot));
    if (!extension.empty()) extension = pairs::dosBaseName(extension);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

int listedLines(const std::filesystem::path& dir) {
  int lines = 1;  // ".." (a folder of a drive's root has none, but that cannot be told from here)
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::string extension;
    if (!dosName(entry.path().filename().string(), extension)) continue;
    if (entry.is_directory(error) || extension == "IM2") ++lines;
  }
  return lines;
}

}  // namespace importer

#pragma once
// What MS-DOS sees of a host folder: the entries whose names are valid 8.3 names in Shift-JIS,
// regular files and directories only, and nothing that leads outside the drive's folder.
//
// Folders and files travel as paths from the drive's folder that hold no link: a link inside the
// drive is replaced by where it leads when that lies inside too, and every access walks from the
// drive's open folder again (DriveRoot.h), so nothing swapped in meanwhile is followed.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "pc98/DosPath.h"
#include "pc98/DriveFiles.h"
#include "pc98/DriveRoot.h"

namespace pc98 {

// A drive's folder. `root` must be canonical; every folder handed in is one this class gave out.
class DosFolder final : public DriveFiles {
 public:
  explicit DosFolder(std::filesystem::path root, DriveRoot::Walk walk = DriveRoot::Walk::Kernel)
      : root_(std::move(root)), opened_(root_, walk) {}

  // The visible entries of a folder, sorted by DOS name. Of host names that read as the same DOS
  // name (README.TXT and readme.txt) the first in host byte order wins. False when the folder
  // cannot be read.
  bool list(const std::filesystem::path& folder, std::vector<HostEntry>& entries) const override;
  // One visible entry by DOS name.
  std::optional<HostEntry> find(const std::filesystem::path& folder, const DosName& name) const override;
  // The host folder of a directory path from the root, or nothing when a step is missing.
  std::optional<std::filesystem::path> walk(const std::vector<DosName>& directories) const override;
  // The entry the stamp and attributes of a folder itself come from ("." and "..").
  std::optional<HostEntry> describe(const std::filesystem::path& folder, const DosName& as) const override;
  // A path this class gave out (or a new name in one of its folders), opened without following
  // any link; the descriptor, or -1 with errno set.
  int open(const std::filesystem::path& path, int flags, mode_t mode = 0) const override {
    return opened_.open(path, flags, mode);
  }

 private:
  // The host names of a folder, "." and ".." left out; false when it cannot be read.
  bool hostNames(const std::filesystem::path& folder, std::vector<std::string>& names) const;
  std::optional<HostEntry> examine(const std::filesystem::path& path, const DosName& name) const;
  // Where a link leads, as a path from the drive's folder; nothing when that is outside.
  std::optional<std::filesystem::path> target(const std::filesystem::path& link) const;

  std::filesystem::path root_;
  DriveRoot opened_;
};

}  // namespace pc98

#pragma once
// A drive's folder, held open for the whole run, and every path beneath it opened from there with
// no link followed on the way: a folder that is swapped for a link after it was checked leads
// nowhere. The kernel's openat2 does the walk where it has it; elsewhere openat takes one
// component at a time.
#include <sys/types.h>

#include <filesystem>

namespace pc98 {

class DriveRoot {
 public:
  enum class Walk { Kernel, Stepwise };

  // Walk::Kernel falls back on Stepwise where the kernel (or a sandbox) refuses openat2. A folder
  // that cannot be opened leaves a drive on which every open fails.
  explicit DriveRoot(const std::filesystem::path& folder, Walk walk = Walk::Kernel);
  ~DriveRoot();
  DriveRoot(const DriveRoot&) = delete;
  DriveRoot& operator=(const DriveRoot&) = delete;

  // `relative`: host names from the drive's folder (empty for the folder itself). A link, an
  // absolute path or ".." anywhere in it fails. The descriptor, or -1 with errno set.
  int open(const std::filesystem::path& relative, int flags, mode_t mode = 0) const;
  Walk walk() const { return walk_; }

 private:
  int openKernel(const char* relative, int flags, mode_t mode) const;
  int openStepwise(const std::filesystem::path& relative, int flags, mode_t mode) const;

  int fd_ = -1;
  Walk walk_;
};

}  // namespace pc98

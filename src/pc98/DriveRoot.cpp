#include "pc98/DriveRoot.h"

#include <fcntl.h>
#include <unistd.h>
// Where the system has no openat2 (the web page's), the walk is stepwise.
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>

namespace pc98 {

namespace {

constexpr int kFolderStep = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool risesOrRoots(const std::filesystem::path& relative) {
  return relative.is_absolute() || std::find(relative.begin(), relative.end(), "..") != relative.end();
}

}  // namespace

DriveRoot::DriveRoot(const std::filesystem::path& folder, Walk walk)
    : fd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), walk_(walk) {
  if (walk_ != Walk::Kernel || fd_ < 0) return;
  const int probe = openKernel(".", O_PATH | O_CLOEXEC, 0);
  if (probe < 0)
    walk_ = Walk::Stepwise;
  else
    ::close(probe);
}

DriveRoot::~DriveRoot() {
  if (fd_ >= 0) ::close(fd_);
}

int DriveRoot::open(const std::filesystem::path& relative, int flags, mode_t mode) const {
  if (risesOrRoots(relative)) {
    errno = EXDEV;
    return -1;
  }
  flags |= O_NOFOLLOW | O_CLOEXEC;
  if (relative.empty()) return ::openat(fd_, ".", flags, mode);
  return walk_ == Walk::Kernel ? openKernel(relative.c_str(), flags, mode)
                               : openStepwise(relative, flags, mode);
}

int DriveRoot::openKernel(const char* relative, int flags, mode_t mode) const {
#ifdef RESOLVE_BENEATH
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, fd_, relative, &how, sizeof how));
#else
  (void)relative, (void)flags, (void)mode;
  errno = ENOSYS;
  return -1;
#endif
}

int DriveRoot::openStepwise(const std::filesystem::path& relative, int flags, mode_t mode) const {
  int folder = fd_;
  for (auto step = relative.begin();;) {
    const std::filesystem::path name = *step++;
    const bool last = step == relative.end();
    const int fd = ::openat(folder, name.c_str(), last ? flags : kFolderStep, mode);
    const int saved = errno;
    if (folder != fd_) ::close(folder);
    errno = saved;
    if (last || fd < 0) return fd;
    folder = fd;
  }
}

}  // namespace pc98

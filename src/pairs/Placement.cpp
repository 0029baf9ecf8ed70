#include "pairs/Placement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <set>

#include "pairs/Picture.h"

namespace pairs {
namespace fs = std::filesystem;
namespace {

constexpr int kAttempts = 10;

std::string failure(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

PairError replacedError(const fs::path& target) {
  return PairError("cannot write " + target.string() + ": its temporary file was replaced by another");
}

// Links the open file fd in under name, never over an existing file. Without /proc (a bare
// chroot) the descriptor is linked itself, which needs privileges.
int linkIn(int fd, const fs::path& name) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  int result = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
  if (result != 0 && errno == ENOENT && access("/proc/self/fd", F_OK) != 0)
    result = linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
  return result;
}

// The names this file gives: mkostemp's six characters or sixteen hex digits.
bool isTemporaryName(const char* name) {
  constexpr std::string_view kPrefix = ".mriview-";
  std::string_view s(name);
  if (!s.starts_with(kPrefix)) return false;
  s.remove_prefix(kPrefix.size());
  if (s.size() != 6 && s.size() != 16) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Every temporary that has a name is locked by its writer for as long as it lives, and a lock
// dies with its process. One that nobody holds was left by a killed run (a kill can land between
// naming a file and renaming it over the one it replaces), and goes.
void removeOrphans(const fs::path& dir) {
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* listing = fdopendir(dirFd);
  if (listing == nullptr) {
    close(dirFd);
    return;
  }
  while (dirent* entry = readdir(listing)) {
    if (!isTemporaryName(entry->d_name)) continue;
    struct stat named {}, opened {};
    if (fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) continue;
    int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    if (fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
      unlinkat(dirFd, entry->d_name, 0);
    close(fd);
  }
  closedir(listing);
}

// Once a process per folder is enough (a folder named two ways is looked at twice, which is
// harmless): what the process leaves itself it removes or holds locked.
void removeOrphansOnce(const fs::path& dir) {
  static std::mutex guard;
  static std::set<std::string> done;
  std::lock_guard lock(guard);
  if (done.insert(dir.string()).second) removeOrphans(dir);
}

}  // namespace

TemporaryFile::TemporaryFile(const fs::path& target)
    : dir_(target.parent_path().empty() ? fs::path(".") : target.parent_path()), target_(target) {
#ifndef __EMSCRIPTEN__
  removeOrphansOnce(dir_);
#endif
  create();
}

void TemporaryFile::create() {
#ifndef __EMSCRIPTEN__
  // The umask gives the file the usual permissions. (The page's in-memory files have no such files.)
  fd_ = open(dir_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    flock(fd_, LOCK_EX | LOCK_NB);
    return;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
    throw PairError(failure("cannot write " + target_.string(), errno));
#endif
  std::string name = (dir_ / ".mriview-XXXXXX").string();
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) throw PairError(failure("cannot write " + target_.string(), errno));
  flock(fd_, LOCK_EX | LOCK_NB);
  name_ = name;
  // mkstemp makes the file private.
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd_, 0666 & ~mask) != 0) {
    int error = errno;
    unlink(name.c_str());
    close(fd_);
    fd_ = -1;
    name_.clear();
    throw PairError(failure("cannot write " + target_.string(), error));
  }
}

TemporaryFile::~TemporaryFile() {
  if (!name_.empty()) unlink(name_.c_str());
  if (fd_ >= 0) close(fd_);
  if (replacedFd_ >= 0) close(replacedFd_);
}

void TemporaryFile::write(const unsigned char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw PairError(failure("cannot write " + target_.string(), n < 0 ? errno : ENOSPC));
    done += static_cast<std::size_t>(n);
  }
}

// The written file's bytes in a new temporary file, when someone else has taken its name away.
void TemporaryFile::renew() {
  int old = fd_;
  if (!name_.empty()) unlink(name_.c_str());
  name_.clear();
  try {
    create();
  } catch (...) {
    close(old);
    throw;
  }
  char buffer[1 << 16];
  off_t at = 0;
  for (;;) {
    ssize_t n = pread(old, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(old);
      throw PairError(failure("cannot write " + target_.string(), error));
    }
    if (n == 0) break;
    at += n;
    try {
      write(reinterpret_cast<const unsigned char*>(buffer), static_cast<std::size_t>(n));
    } catch (...) {
      close(old);
      throw;
    }
  }
  close(old);
}

// A name in the folder for a file that has none, for the steps that only work on names.
void TemporaryFile::giveName() {
  if (!name_.empty()) return;
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    fs::path name = dir_ / (std::string(".mriview-") + suffix);
    if (linkIn(fd_, name) == 0) {
      name_ = name;
      return;
    }
    if (errno != EEXIST) throw PairError(failure("cannot write " + target_.string(), errno));
  }
  throw PairError(failure("cannot write " + target_.string(), EEXIST));
}

// Whoever can write in the folder can swap the temporary name for another file before it is put in
// place: what the target names now must be the file written.
bool TemporaryFile::isOurs(const fs::path& target) const {
#ifdef __EMSCRIPTEN__
  // Nothing else reaches the page's in-memory files.
  (void)target;
  return true;
#else
  struct stat ours {}, there {};
  return fstat(fd_, &ours) == 0 && lstat(target.c_str(), &there) == 0 && ours.st_dev == there.st_dev &&
         ours.st_ino == there.st_ino;
#endif
}

void TemporaryFile::place(const fs::path& target, bool replace) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) renew();
    int result = -1;
    bool tried = false;
    if (name_.empty()) {
      // A file with no name is linked in whole, and never over an existing one. Only a file
      // that replaces another needs a name of its own first.
      result = linkIn(fd_, target);
      tried = result == 0 || !(replace && errno == EEXIST);
    }
    if (!tried) {
      giveName();
      if (replace) {
        result = std::rename(name_.c_str(), target.c_str());
      } else {
        result = renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        // Some file systems refuse renameat2's flag; a hard link keeps the target safe as well.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
          result = link(name_.c_str(), target.c_str());
          if (result == 0) unlink(name_.c_str());
        }
      }
      if (result == 0) name_.clear();
    }
    if (result != 0 && errno == EEXIST)
      throw PairError(target.string() + " exists (use --force to replace it)");
    if (result != 0) throw PairError(failure("cannot write " + target.string(), errno));
    if (isOurs(target)) return;
    // What came in under the target's name is someone else's; a name that may be replaced is
    // tried again with a fresh temporary name.
    if (!replace) break;
  }
  throw replacedError(target);
}

bool TemporaryFile::exchange(const fs::path& target) {
  struct stat there {};
  if (lstat(target.c_str(), &there) != 0) return false;
  if (!S_ISREG(there.st_mode)) throw PairError(target.string() + " is not a file");
  // The replaced file ends under this one's temporary name: locked, it is no orphan to another run.
  if (replacedFd_ < 0) {
    replacedFd_ = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (replacedFd_ >= 0) flock(replacedFd_, LOCK_EX | LOCK_NB);
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) renew();
    giveName();
    if (renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) return false;
    ownsTarget_ = !ownsTarget_;
    if (!ownsTarget_ || isOurs(target)) return true;
    // The target's file goes back, and whatever stood in for this one goes.
    if (renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) break;
    ownsTarget_ = false;
  }
  throw replacedError(target);
}

void writeFile(const fs::path& target, const std::vector<unsigned char>& bytes, bool replace) {
  TemporaryFile file(target);
  file.write(bytes);
  file.place(target, replace);
}

}  // namespace pairs

#include "frontend/common/WholeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace frontend {

namespace {

constexpr int kNameAttempts = 16;

std::string temporaryName() {
  std::random_device random;
  char name[40];
  std::snprintf(name, sizeof name, ".mriview-%08x%08x.tmp", random(), random());
  return name;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Filesystems without RENAME_NOREPLACE still refuse a hard link onto a name that is taken.
bool renameRefused(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// A device or a pipe (/dev/stdout) takes the bytes as they come: there is no name to replace.
bool writeThrough(const std::filesystem::path& path, std::string_view bytes, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  const bool written = fd >= 0 && writeAll(fd, bytes);
  const int writeError = errno;
  const bool closed = fd >= 0 && ::close(fd) == 0;
  if (!written || !closed) reason = std::strerror(written ? errno : writeError);
  return written && closed;
}

}  // namespace

WholeFile::WholeFile(const std::filesystem::path& folder, std::string_view bytes, std::string& reason)
    : folder_(folder.empty() ? "." : folder),
      folderFd_(::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  int fd = -1;
  for (int attempt = 0; folderFd_ >= 0 && fd < 0 && attempt < kNameAttempts; ++attempt) {
    temporary_ = temporaryName();
    fd = ::openat(folderFd_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    reason = std::strerror(errno);
    temporary_.clear();
    return;
  }
  const bool written = writeAll(fd, bytes);
  const int writeError = errno;
  // Kept open until it is in place: the name it goes under must lead to this file, and an inode
  // still open cannot be given to another one. Closing a copy reports a late write error.
  const int copy = ::dup(fd);
  const bool closed = copy >= 0 && ::close(copy) == 0;
  fd_ = fd;
  if (written && closed) return;
  reason = std::strerror(written ? errno : writeError);
  discard();
}

WholeFile::~WholeFile() {
  discard();
  if (fd_ >= 0) ::close(fd_);
  if (folderFd_ >= 0) ::close(folderFd_);
}

// Whoever can write in the folder can swap the temporary name for a link before it is renamed.
bool WholeFile::isOurs(const std::string& name, std::string& reason) const {
  struct stat ours {}, there {};
  if (::fstat(fd_, &ours) == 0 && ::fstatat(folderFd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      there.st_dev == ours.st_dev && there.st_ino == ours.st_ino)
    return true;
  reason = "its temporary file was replaced by another";
  return false;
}

void WholeFile::discard() {
  if (!temporary_.empty()) ::unlinkat(folderFd_, temporary_.c_str(), 0);
  temporary_.clear();
}

bool WholeFile::replace(const std::string& name, std::string& reason) {
  if (failed()) return false;
  if (::renameat(folderFd_, temporary_.c_str(), folderFd_, name.c_str()) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return isOurs(name, reason);
}

WholeFile::Placed WholeFile::placeNew(const std::string& name, std::string& reason) {
  if (failed()) return Placed::Failed;
  int result = ::renameat2(folderFd_, temporary_.c_str(), folderFd_, name.c_str(), RENAME_NOREPLACE);
  if (result != 0 && renameRefused(errno)) {
    result = ::linkat(folderFd_, temporary_.c_str(), folderFd_, name.c_str(), 0);
    if (result == 0) discard();
  }
  if (result == 0) {
    temporary_.clear();
    return isOurs(name, reason) ? Placed::Done : Placed::Failed;
  }
  if (errno == EEXIST) return Placed::Taken;
  reason = std::strerror(errno);
  return Placed::Failed;
}

namespace {

// Through a link, the file it leads to is replaced, as writing by name did.
bool replaceRegular(const std::filesystem::path& path, std::string_view bytes, std::string& reason) {
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  if (ec) target = path;
  if (!target.has_filename()) {
    reason = "not a file name";
    return false;
  }
  WholeFile file(target.parent_path(), bytes, reason);
  return !file.failed() && file.replace(target.filename().string(), reason);
}

}  // namespace

bool replaceWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  const bool special = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
                       !std::filesystem::is_directory(status);
  std::string reason;
  if (special ? writeThrough(path, bytes, reason) : replaceRegular(path, bytes, reason)) return true;
  error = "cannot write " + path.string() + ": " + reason;
  return false;
}

}  // namespace frontend

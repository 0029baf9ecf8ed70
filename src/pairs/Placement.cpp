#include "pairs/Placement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pairs/Picture.h"

namespace pairs {
namespace fs = std::filesystem;
namespace {

std::string failure(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// Some file systems refuse renameat2's flag or hard links; either one keeps the target safe.
int linkWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  unlink(from.c_str());
  return 0;
}

}  // namespace

TemporaryFile::TemporaryFile(const fs::path& dir) {
  std::string name = ((dir.empty() ? fs::path(".") : dir) / ".mriview-XXXXXX").string();
  int fd = mkstemp(name.data());
  if (fd < 0) throw PairError(failure("cannot write in " + dir.string(), errno));
  // mkstemp makes the file private; the files we write get the usual permissions.
  mode_t mask = umask(0);
  umask(mask);
  int changed = fchmod(fd, 0666 & ~mask), savedErrno = errno;
  close(fd);
  path_ = name;
  if (changed != 0) {
    unlink(name.c_str());
    throw PairError(failure("cannot write in " + dir.string(), savedErrno));
  }
}

TemporaryFile::~TemporaryFile() {
  if (!placed_) unlink(path_.c_str());
}

void TemporaryFile::write(const std::vector<unsigned char>& bytes) {
  int fd = open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  std::size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  int savedErrno = errno;
  bool closed = fd >= 0 && close(fd) == 0;
  if (done != bytes.size() || !closed)
    throw PairError(failure("cannot write in " + path_.parent_path().string(),
                            done == bytes.size() ? errno : savedErrno));
}

void TemporaryFile::place(const fs::path& target, bool replace) {
  int result = replace ? std::rename(path_.c_str(), target.c_str()) : linkWithoutReplacing(path_, target);
  if (result != 0 && errno == EEXIST)
    throw PairError(target.string() + " exists (use --force to replace it)");
  if (result != 0) throw PairError(failure("cannot write " + target.string(), errno));
  placed_ = true;
}

bool TemporaryFile::exchange(const fs::path& target) {
  struct stat there {};
  if (lstat(target.c_str(), &there) != 0) return false;
  if (!S_ISREG(there.st_mode)) throw PairError(target.string() + " is not a file");
  return renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
}

void writeFile(const fs::path& target, const std::vector<unsigned char>& bytes, bool replace) {
  TemporaryFile file(target.parent_path());
  file.write(bytes);
  file.place(target, replace);
}

}  // namespace pairs

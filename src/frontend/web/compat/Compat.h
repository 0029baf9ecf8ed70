#pragma once
// What the pair files take from their platform and Emscripten's C library lacks, given to the
// page's build of them (compiled with -include): renameat2, over the page's in-memory files, where
// nothing else can come between the check and the rename.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#define RENAME_EXCHANGE 2
inline int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  struct stat there {};
  if (fromDir != AT_FDCWD || toDir != AT_FDCWD || flags != RENAME_NOREPLACE) {
    errno = ENOSYS;
    return -1;
  }
  if (lstat(to, &there) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from, to);
}
#endif

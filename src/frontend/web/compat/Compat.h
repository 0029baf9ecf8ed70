#pragma once
// What the pair files take from their platform and Emscripten's C library lacks, given to the
// page's build of them (compiled with -include): renameat2, over the page's in-memory files, where
// nothing else can come between the check and the rename; and, for the importer module's PNG
// reader, std::make_unique_for_overwrite, which libc++ 14 lacks.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
template <class T>
  requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t n) {
  return unique_ptr<T>(new remove_extent_t<T>[n]);
}
template <class T>
  requires(!is_array_v<T>)
unique_ptr<T> make_unique_for_overwrite() {
  return unique_ptr<T>(new T);
}
}  // namespace std
#endif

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

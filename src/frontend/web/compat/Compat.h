#pragma once
// What the importer takes from its platform and Emscripten's C and C++ libraries lack, given to
// the page's build of it (compiled with -include): std::bit_cast (libc++ 14 has <bit> without it)
// and renameat2, over the page's in-memory files, where nothing else can come between the check
// and the rename.
#include <fcntl.h>
#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
  To to;
  memcpy(&to, &from, sizeof to);
  return to;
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

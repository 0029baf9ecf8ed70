#pragma once
// The importer reads its input through zlib's gz calls, which pass uncompressed files through.
// In the page a .nii.gz is decompressed by the browser first, so these calls read plain files.
#include <cstdio>

struct gzFile_s {
  std::FILE* file;
};
using gzFile = gzFile_s*;

inline gzFile gzopen(const char* path, const char* mode) {
  std::FILE* file = std::fopen(path, mode);
  return file ? new gzFile_s{file} : nullptr;
}

inline int gzread(gzFile f, void* buffer, unsigned length) {
  const size_t got = std::fread(buffer, 1, length, f->file);
  return got < length && std::ferror(f->file) ? -1 : static_cast<int>(got);
}

// Every file read here is plain.
inline int gzdirect(gzFile) {
  return 1;
}

inline int gzclose(gzFile f) {
  const int status = std::fclose(f->file);
  delete f;
  return status;
}

#pragma once
// Files read through zlib, gzip-compressed or plain alike (NIfTI, FreeSurfer's .mgz).

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace importer {

struct GzCloser {
  void operator()(gzFile f) const { gzclose(f); }
};
using GzHandle = std::unique_ptr<std::remove_pointer_t<gzFile>, GzCloser>;

GzHandle openGz(const std::string& path);

// Reads up to `size` bytes; returns how many arrived.
std::size_t readSome(gzFile f, unsigned char* out, std::size_t size);

void skipBytes(gzFile file, std::size_t skip);

// A header that declares more data than its file can hold is refused before anything is
// allocated or inflated.
void checkFileHolds(const std::string& path, gzFile file, std::uint64_t bytes);

}  // namespace importer

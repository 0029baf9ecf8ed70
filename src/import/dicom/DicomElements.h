#pragma once
// A DICOM file judged from its element headers alone, read on their own before DCMTK reads it.

#include <cstdint>
#include <cstddef>

namespace importer {

// n bytes of fd from byte at; false when the file ends first.
bool readAt(int fd, std::uint64_t at, unsigned char* out, std::size_t n);

// DCMTK reads a file element by element to its end, so a file that runs on into zeros (a sparse
// file of gigabytes behind a sound start) is refused from its element headers; so is one whose
// elements claim more than there is, for which DCMTK may set room aside first (a deflated data set
// is measured inflated). What the walk cannot follow (big-endian data, odd nesting) is left to
// DCMTK. size: the file's; throws ImportError.
void judgeElements(int fd, std::uint64_t size);

}  // namespace importer

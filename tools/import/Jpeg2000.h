#pragma once
// DCMTK has no JPEG 2000 decoder of its own; GDCM (with OpenJPEG) decodes those files.

#include <cstddef>
#include <string>

#include "DicomFile.h"

class DcmDataset;

namespace importer {

bool isJpeg2000(const DcmDataset& data);

// Decodes every frame of the file at path into out (exactly bytes long), native and
// little-endian, and returns the bit layout they came out in.
PixelLayout decodeJpeg2000(const std::string& path, char* out, std::size_t bytes);

}  // namespace importer

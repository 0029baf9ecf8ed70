#pragma once
// DCMTK has no JPEG 2000 decoder of its own; GDCM (with OpenJPEG) decodes those files.

#include <string>

class DcmDataset;

namespace importer {

bool isJpeg2000(const DcmDataset& data);

// Replaces the dataset's compressed pixel data with the frames GDCM decodes from the file at path,
// native and little-endian, with the bit layout they came out in.
void decodeJpeg2000(const std::string& path, DcmDataset& data);

}  // namespace importer

#pragma once
// MetaImage's compressed data (CompressedData = True) through zlib; a build without it
// (MRIVIEW_ZLIB off, as in the web page) refuses such a file with the reason.

#include <cstddef>
#include <cstdint>
#include <fstream>

namespace importer {

// Inflates want bytes into out after passing over skip, from the stream's position on.
void inflateMetaImage(std::ifstream& in, std::uint64_t skip, unsigned char* out, std::size_t want);

}  // namespace importer

/*
 * Inflates a stretch of a zlib stream: the first skip bytes go to a scratch buffer, the next want
 * bytes to out. Input is read from the file in 64 KiB pieces as zlib uses it up.
 */
#include "import/metaimage/MetaImageInflate.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "volume/Volume.h"

namespace importer {

// The compressed data is one zlib stream (gzip accepted too) holding every volume in turn.
void inflateMetaImage(std::ifstream& in, std::uint64_t skip, unsigned char* out, std::size_t want) {
  z_stream z{};
  // 15 is the largest window; adding 32 makes zlib detect a zlib or gzip header by itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) throw ImportError("zlib cannot start");
  std::vector<unsigned char> input(1 << 16), discard(1 << 16);
  std::size_t got = 0;
  int status = Z_OK;
  while (got < want && status != Z_STREAM_END) {
    if (z.avail_in == 0) {
      in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(in.gcount());
      if (z.avail_in == 0) break;
    }
    bool skipping = skip > 0;
    unsigned char* to = skipping ? discard.data() : out + got;
    // One call never crosses from skipped to wanted bytes: with skip at 100000 the rounds have
    // room for 65536, then 34464, and only then does out fill. The 1 << 30 cap keeps room within
    // avail_out's type.
    std::size_t room = skipping ? std::min<std::uint64_t>(skip, discard.size()) : std::min<std::size_t>(want - got, 1 << 30);
    z.next_out = to;
    z.avail_out = static_cast<uInt>(room);
    status = inflate(&z, Z_NO_FLUSH);
    // Z_BUF_ERROR only means that no progress was possible with the present buffers, so the loop
    // goes on to refill them.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      inflateEnd(&z);
      throw ImportError("MetaImage compressed data is damaged");
    }
    std::size_t produced = room - z.avail_out;
    if (skipping) skip -= produced;
    else got += produced;
  }
  inflateEnd(&z);
  if (got < want) throw ImportError("MetaImage data is truncated");
}

}  // namespace importer

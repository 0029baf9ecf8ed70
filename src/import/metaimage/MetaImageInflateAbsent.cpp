// MetaImage's inflation in a build without zlib (MRIVIEW_ZLIB off, as in the web page).
#include "import/metaimage/MetaImageInflate.h"
#include "volume/Volume.h"

namespace importer {

void inflateMetaImage(std::ifstream&, std::uint64_t, unsigned char*, std::size_t) {
  throw ImportError("compressed MetaImage data needs zlib, which this build does not have");
}

}  // namespace importer

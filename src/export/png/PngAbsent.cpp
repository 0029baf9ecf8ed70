// The PNG writer of a build without libpng (MRIVIEW_LIBPNG off): the format is refused with the
// reason.
#include "export/png/PngWriter.h"

namespace exporter {

std::vector<unsigned char> pngFile(const pairs::Picture&) {
  throw pairs::PairError("PNG files need libpng, which this build does not have (.nii or .dcm instead)");
}

}  // namespace exporter

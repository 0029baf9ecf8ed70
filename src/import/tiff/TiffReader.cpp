/*
 * Reads the pages of a grey TIFF file as the slices of one planar volume. The module's entry hands
 * out readStack, which goes through the pages twice: first describe checks each page and it is
 * compared with page 0, then readPages copies the rows. The room for the samples is reserved
 * between the two, once the number of pages is known.
 */
#include "import/tiff/TiffReader.h"

#include <tiffio.h>

#include <cstring>
#include <memory>

namespace importer {
namespace {

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// libtiff's handlers print to standard error; our message says it once.
void quiet(const char*, const char*, va_list) {}

// The libtiff call is variadic, so T has to be the very type the library writes for the tag; the
// compiler cannot check it.
template <typename T>
std::uint32_t field(TIFF* t, ttag_t tag, T otherwise) {
  T value = otherwise;
  TIFFGetFieldDefaulted(t, tag, &value);
  return value;
}

struct Page {
  std::uint32_t width = 0, height = 0;
  int bits = 0;
  bool isSigned = false;
  bool whiteIsZero = false;
};

Page describe(TIFF* t, int page) {
  std::string which = "TIFF page " + std::to_string(page);
  Page p;
  // A missing tag leaves the value as it was, here 0.
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &p.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &p.height);
  std::uint16_t samples = static_cast<std::uint16_t>(field<std::uint16_t>(t, TIFFTAG_SAMPLESPERPIXEL, 1));
  std::uint16_t photometric = 0;
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  if (samples != 1 || (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE))
    throw ImportError(which + " is in colour (" + std::to_string(samples) +
                      " samples a pixel); a grey picture is needed");
  p.bits = static_cast<int>(field<std::uint16_t>(t, TIFFTAG_BITSPERSAMPLE, 1));
  std::uint16_t format =
      static_cast<std::uint16_t>(field<std::uint16_t>(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT));
  if ((p.bits != 8 && p.bits != 16) || (format != SAMPLEFORMAT_UINT && format != SAMPLEFORMAT_INT))
    throw ImportError(which + " has " + std::to_string(p.bits) + "-bit samples" +
                      (format == SAMPLEFORMAT_IEEEFP ? " in floating point" : "") +
                      " (8 and 16-bit integers are read)");
  if (TIFFIsTiled(t)) throw ImportError(which + " is stored in tiles (pictures stored in strips are read)");
  p.isSigned = format == SAMPLEFORMAT_INT;
  p.whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
  return p;
}

// Rests on readStack having found the pages alike in size and sample type, since each row is
// written straight into the store as width samples of T. With pages of 100 x 50, row 2 of page 1
// starts at sample 5200.
template <typename T>
void readPages(TIFF* t, const Page& first, int pages, Voxels& out) {
  std::size_t frame = static_cast<std::size_t>(first.width) * first.height;
  Samples<T>& store = out.store<T>(frame * pages);
  for (int page = 0; page < pages; ++page) {
    // Counting the pages moved the handle away from page 0, so each page is selected again.
    TIFFSetDirectory(t, static_cast<tdir_t>(page));
    for (std::uint32_t row = 0; row < first.height; ++row)
      if (TIFFReadScanline(t, store.data() + page * frame + static_cast<std::size_t>(row) * first.width, row,
                           0) < 0)
        throw ImportError("TIFF page " + std::to_string(page) + " is damaged or truncated");
  }
}

Volume readStack(const std::string& path) {
  // The handlers belong to the library, not to one file, and are set first because opening can
  // already report.
  TIFFSetErrorHandler(quiet);
  TIFFSetWarningHandler(quiet);
  std::unique_ptr<TIFF, TiffCloser> t(TIFFOpen(path.c_str(), "r"));
  if (!t) throw ImportError("damaged TIFF file");
  Page first = describe(t.get(), 0);
  // TIFFOpen has already loaded page 0; each TIFFReadDirectory moves on to the next.
  int pages = 1;
  while (TIFFReadDirectory(t.get())) {
    Page p = describe(t.get(), pages);
    if (p.width != first.width || p.height != first.height || p.bits != first.bits ||
        p.isSigned != first.isSigned)
      throw ImportError("TIFF stack mixes page sizes or sample types (pages 0 and " + std::to_string(pages) +
                        ")");
    ++pages;
  }
  Volume v;
  v.planar = true;
  v.dims = {static_cast<int>(first.width), static_cast<int>(first.height), pages};
  std::size_t count = checkedVoxelCount(v.dims);
  checkMemoryFor(count * (first.bits / 8), v.dims);
  if (first.bits == 8)
    first.isSigned ? readPages<std::int8_t>(t.get(), first, pages, v.voxels)
                   : readPages<std::uint8_t>(t.get(), first, pages, v.voxels);
  else
    first.isSigned ? readPages<std::int16_t>(t.get(), first, pages, v.voxels)
                   : readPages<std::uint16_t>(t.get(), first, pages, v.voxels);
  // The samples stay as stored; the flag alone tells that 0 is white.
  v.inverted = first.whiteIsZero;
  return v;
}

}  // namespace
}  // namespace importer

// The module's one entry (import/Module.h).
extern "C" __attribute__((visibility("default"))) importer::TiffFileReader mriviewTiffReader() {
  return importer::readStack;
}

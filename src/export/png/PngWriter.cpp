/*
 * Turns a picture into a complete 16-bit greyscale PNG held in memory. Negative samples are
 * refused before any encoding starts; the rest become big-endian byte pairs with one pointer per
 * row, which libpng encodes while a write callback appends its output to a vector. A libpng
 * failure comes back from encode as false and leaves pngFile as a PairError.
 */
#include "export/png/PngWriter.h"

#include <png.h>

#include <algorithm>

namespace exporter {
namespace {

using pairs::kPictureColumns;

void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng's own handlers print to standard error; the caller says what failed.
void quietError(png_structp png, png_const_charp) {
  // An error handler must not return to libpng; this lands in encode's setjmp branch, which frees
  // both structs and returns false.
  png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

// libpng reports through longjmp; this function holds no C++ objects with destructors.
bool encode(png_bytep* rows, int height, std::vector<unsigned char>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // The jump target has to be set before the calls below, since they can fail through quietError.
  // png and info are assigned before it and not afterwards, so they still hold their values after
  // a jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append, noFlush);
  png_set_IHDR(png, info, kPictureColumns, height, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

void refuseNegative(const std::vector<std::int16_t>& samples) {
  auto lowest = std::min_element(samples.begin(), samples.end());
  if (*lowest >= 0) return;
  // With 256 columns, index 600 is reported as row 2, column 88, both counted from 0.
  auto at = lowest - samples.begin();
  throw pairs::PairError("sample " + std::to_string(*lowest) + " at row " +
                         std::to_string(at / kPictureColumns) + ", column " +
                         std::to_string(at % kPictureColumns) +
                         " is negative and a PNG holds 0 to 65535 (.nii or .dcm keep it)");
}

}  // namespace

std::vector<unsigned char> pngFile(const pairs::Picture& picture) {
  std::vector<std::int16_t> samples = picture.storedSamples();
  refuseNegative(samples);
  // PNG samples are big-endian.
  std::vector<unsigned char> bytes(samples.size() * 2);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    // Nothing is negative by now, so the cast keeps the value: 1500 is 0x05DC and is stored as 05,
    // DC.
    auto v = static_cast<std::uint16_t>(samples[k]);
    bytes[2 * k] = static_cast<unsigned char>(v >> 8);
    bytes[2 * k + 1] = static_cast<unsigned char>(v & 0xFF);
  }
  // The pointers lead into bytes, which must not be resized before encode returns.
  std::vector<png_bytep> rows(picture.rows());
  for (int r = 0; r < picture.rows(); ++r)
    rows[r] = bytes.data() + static_cast<std::size_t>(r) * kPictureColumns * 2;
  std::vector<unsigned char> file;
  if (!encode(rows.data(), picture.rows(), &file)) throw pairs::PairError("PNG encoding failed");
  return file;
}

}  // namespace exporter

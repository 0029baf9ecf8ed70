#include "frontend/common/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <new>

#include "frontend/common/WholeFile.h"

namespace frontend {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void noFlush(png_structp) {}

// libpng reports through longjmp; the handlers below stay free of C++ objects with destructors.
struct Format {
  int bitDepth = 8;
  int colourType = PNG_COLOR_TYPE_RGB;
  int zlibLevel = -1;  // zlib's default
};

bool writeRows(std::string& out, int width, int height, uint8_t* const* rows, Format format = {}) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), format.bitDepth,
               format.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (format.zlibLevel >= 0) {
    png_set_compression_level(png, format.zlibLevel);
    // Rows of two-valued dots gain little from the filters' search.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct Reader {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

bool readHeader(Reader& r, std::FILE* file, int& width, int& height) {
  if (!r.info || setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, file);
  png_read_info(r.png, r.info);
  png_set_expand(r.png);
  png_set_strip_16(r.png);
  png_set_strip_alpha(r.png);
  png_set_gray_to_rgb(r.png);
  png_read_update_info(r.png, r.info);
  width = static_cast<int>(png_get_image_width(r.png, r.info));
  height = static_cast<int>(png_get_image_height(r.png, r.info));
  return true;
}

bool readImage(Reader& r, png_bytepp rows) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  return true;
}

// Screen-sized pictures only: a corrupt header must not make us allocate gigabytes.
constexpr int kMaxSide = 16384;

bool readRows(std::FILE* file, int& width, int& height, std::vector<uint8_t>& bytes) {
  Reader reader;
  if (!readHeader(reader, file, width, height) || width <= 0 || height <= 0 || width > kMaxSide ||
      height > kMaxSide)
    return false;
  bytes.resize(static_cast<size_t>(width) * height * 3);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 3;
  return readImage(reader, rows.data());
}

}  // namespace

bool encodeRgbPng(int width, int height, const uint32_t* pixels, std::string& png) {
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    bytes[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    bytes[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    bytes[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  std::vector<uint8_t*> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 3;
  png.clear();
  return writeRows(png, width, height, rows.data());
}

bool encodeInkPng(int width, int height, const uint8_t* ink, std::string& png) {
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  std::vector<uint8_t> bytes(rowBytes * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* dots = ink + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; x += 8) {
      unsigned inked = 0;
      for (int k = 0; k < 8; ++k) inked |= (x + k < width && dots[x + k] != 0 ? 1u : 0u) << (7 - k);
      bytes[y * rowBytes + x / 8] = static_cast<uint8_t>(~inked);  // a 1 is white
    }
  }
  std::vector<uint8_t*> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = bytes.data() + y * rowBytes;
  png.clear();
  return writeRows(png, width, height, rows.data(), {1, PNG_COLOR_TYPE_GRAY, 1});
}

bool writeRgbPng(const std::filesystem::path& path, int width, int height, const uint32_t* pixels,
                 std::string& error) {
  std::string png;
  if (!encodeRgbPng(width, height, pixels, png)) {
    error = "cannot write " + path.string() + ": the picture cannot be encoded";
    return false;
  }
  return replaceWholeFile(path, png, error);
}

bool readRgbPng(const std::filesystem::path& path, RgbImage& image, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  std::vector<uint8_t> bytes;
  if (!file || !readRows(file.get(), image.width, image.height, bytes)) {
    error = "cannot read " + path.string() + " as a PNG";
    return false;
  }
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<uint32_t>(bytes[3 * i]) << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
  return true;
}

}  // namespace frontend

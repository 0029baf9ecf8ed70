#include "import/png/PngReader.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace importer {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng's own handlers print to standard error; ours say it once, in our words.
void quietError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

struct Reader {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng reports through longjmp; these two functions hold no C++ objects with destructors.
bool readHeader(Reader& r, std::FILE* file) {
  if (!r.info || setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, file);
  png_set_user_limits(r.png, 16384, 16384);
  // Text, profiles and the other chunks the grey samples do not need are passed over unread, and
  // whatever else is kept is held to 1 MiB a chunk (decompressed too), so a file costs what its
  // picture does.
  static const png_byte kIgnored[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pCAL\0sCAL\0hIST\0bKGD\0cHRM\0"
                                    "gAMA\0sRGB\0pHYs\0oFFs\0sBIT";
  png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kIgnored, static_cast<int>(sizeof kIgnored / 5));
  png_set_chunk_malloc_max(r.png, 1 << 20);
  png_set_chunk_cache_max(r.png, 1000);
  png_read_info(r.png, r.info);
  png_set_packing(r.png);  // 1, 2 and 4 bits to a byte each, values kept
  png_set_strip_alpha(r.png);
  png_set_interlace_handling(r.png);
  png_set_swap(r.png);  // 16-bit samples in this machine's order
  png_read_update_info(r.png, r.info);
  return true;
}

bool readRows(Reader& r, png_bytepp rows) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  return true;
}

}  // namespace

Volume readPng(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  Reader reader;
  if (!readHeader(reader, file.get())) throw ImportError("damaged PNG file");
  if ((png_get_color_type(reader.png, reader.info) & PNG_COLOR_MASK_COLOR) != 0)
    throw ImportError("PNG image is not grey");
  Volume v;
  v.planar = true;
  v.dims = {static_cast<int>(png_get_image_width(reader.png, reader.info)),
            static_cast<int>(png_get_image_height(reader.png, reader.info)), 1};
  std::size_t count = checkedVoxelCount(v.dims);
  bool wide = png_get_bit_depth(reader.png, reader.info) == 16;
  std::size_t rowBytes = png_get_rowbytes(reader.png, reader.info);
  // libpng fills every row.
  const auto bytes = std::make_unique_for_overwrite<unsigned char[]>(rowBytes * v.dims[1]);
  std::vector<png_bytep> rows(v.dims[1]);
  for (int y = 0; y < v.dims[1]; ++y) rows[y] = bytes.get() + y * rowBytes;
  if (!readRows(reader, rows.data())) throw ImportError("damaged PNG file");
  auto& out = v.voxels.store<std::uint16_t>(count);
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t y = n / v.dims[0], x = n % v.dims[0];
    const unsigned char* p = rows[y] + (wide ? 2 * x : x);
    out[n] = static_cast<std::uint16_t>(wide ? p[0] | p[1] << 8 : p[0]);
  }
  return v;
}

}  // namespace importer

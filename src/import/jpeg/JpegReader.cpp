/*
 * Decodes a one-component JPEG file into a planar volume of 8-bit samples, one slice deep. The
 * picture is read in two steps on one Decoder: the header first, from which the component count,
 * size and memory are checked, then the rows, written straight into the volume's store. An error
 * in either step jumps back into the function that set the jump point, which returns false, and
 * readPicture turns that into an ImportError.
 */
#include "import/jpeg/JpegReader.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <memory>

namespace importer {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct ErrorJump {
  // Has to stay the first member: jumpBack casts libjpeg's pointer to the manager back to the
  // whole ErrorJump.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg's handler prints and exits; ours returns to the reader, which says it in our words.
void jumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}
void noMessage(j_common_ptr) {}

struct Decoder {
  jpeg_decompress_struct info{};
  ErrorJump error{};
  Decoder() {
    // The error manager goes in before jpeg_create_decompress, which already reports through it.
    // info keeps a pointer into this same object, so a Decoder must not be copied or moved.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = noMessage;
    jpeg_create_decompress(&info);
  }
  ~Decoder() { jpeg_destroy_decompress(&info); }
};

// libjpeg reports through longjmp; these functions hold no C++ objects with destructors.
bool readHeader(Decoder& d, std::FILE* file) {
  if (setjmp(d.error.jump)) return false;
  jpeg_stdio_src(&d.info, file);
  jpeg_read_header(&d.info, TRUE);
  return true;
}

bool readPixels(Decoder& d, unsigned char* out) {
  // The jump point is set anew, because the one readHeader set ended when that function returned.
  if (setjmp(d.error.jump)) return false;
  jpeg_start_decompress(&d.info);
  while (d.info.output_scanline < d.info.output_height) {
    // Rows lie one byte a sample without padding, which holds only for one component: in a picture
    // 640 wide, row 2 starts at byte 1280.
    JSAMPROW row = out + static_cast<std::size_t>(d.info.output_scanline) * d.info.output_width;
    jpeg_read_scanlines(&d.info, &row, 1);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

Volume readPicture(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  Decoder decoder;
  if (!readHeader(decoder, file.get())) throw ImportError("damaged JPEG file");
  if (decoder.info.num_components != 1)
    throw ImportError("JPEG image is in colour (" + std::to_string(decoder.info.num_components) +
                      " components); a grey picture is needed");
  // The output colour space counts only if set after the header is read, which fills in a default,
  // and before decompression starts.
  decoder.info.out_color_space = JCS_GRAYSCALE;
  Volume v;
  v.planar = true;
  v.dims = {static_cast<int>(decoder.info.image_width), static_cast<int>(decoder.info.image_height), 1};
  // At one byte a sample the voxel count is also the byte count; both checks come before store
  // takes the memory.
  std::size_t count = checkedVoxelCount(v.dims);
  checkMemoryFor(count, v.dims);
  Samples<std::uint8_t>& out = v.voxels.store<std::uint8_t>(count);
  if (!readPixels(decoder, out.data())) throw ImportError("damaged or truncated JPEG file");
  return v;
}

}  // namespace
}  // namespace importer

// The module's one entry (import/Module.h).
extern "C" __attribute__((visibility("default"))) importer::JpegFileReader mriviewJpegReader() {
  return importer::readPicture;
}

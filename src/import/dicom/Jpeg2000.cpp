#include "import/dicom/Jpeg2000.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "volume/Volume.h"

extern "C" __attribute__((weak)) importer::Jpeg2000FileDecoder mriviewJpeg2000FileDecoder();

namespace importer {

bool isJpeg2000(const DcmDataset& data) {
  switch (data.getOriginalXfer()) {
    case EXS_JPEG2000LosslessOnly:
    case EXS_JPEG2000:
    case EXS_JPEG2000MulticomponentLosslessOnly:
    case EXS_JPEG2000Multicomponent:
      return true;
    default:
      return false;
  }
}

// GDCM, and the dictionary it sets up as it loads, only for the files that need it: a module of its
// own beside this one, unless the program links the decoder in (the fuzzer).
PixelLayout decodeJpeg2000(const std::string& path, char* out, std::size_t bytes) {
  static std::once_flag once;
  static Jpeg2000FileDecoder decoder = nullptr;
  static std::string reason;
  std::call_once(once, [] {
    if (&mriviewJpeg2000FileDecoder != nullptr) {
      decoder = mriviewJpeg2000FileDecoder();
      return;
    }
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&isJpeg2000), &self) == 0 || self.dli_fname == nullptr) {
      reason = "this program's place is unknown";
      return;
    }
    const std::filesystem::path module = std::filesystem::path(self.dli_fname).parent_path() / "mriview_import_gdcm.so";
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      reason = dlerror();
      return;
    }
    using Entry = Jpeg2000FileDecoder (*)();
    if (auto entry = reinterpret_cast<Entry>(dlsym(handle, "mriviewJpeg2000FileDecoder")))
      decoder = entry();
    else
      reason = module.string() + " has no JPEG 2000 decoder";
  });
  if (decoder == nullptr) throw ImportError("JPEG 2000 pixel data cannot be decoded here: " + reason);
  return decoder(path, out, bytes);
}

}  // namespace importer

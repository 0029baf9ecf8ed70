#include "import/dicom/Jpeg2000.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "import/dicom/Gdcm.h"
#include "volume/Volume.h"

extern "C" __attribute__((weak)) const importer::GdcmFunctions* mriviewGdcmFunctions();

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

const GdcmFunctions& gdcm() {
  static std::once_flag once;
  static const GdcmFunctions* functions = nullptr;
  static std::string reason;
  std::call_once(once, [] {
    if (&mriviewGdcmFunctions != nullptr) {
      functions = mriviewGdcmFunctions();
      return;
    }
    // Beside this module.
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
    using Entry = const GdcmFunctions* (*)();
    if (auto entry = reinterpret_cast<Entry>(dlsym(handle, "mriviewGdcmFunctions")))
      functions = entry();
    else
      reason = module.string() + " has no GDCM functions";
  });
  if (functions == nullptr) throw ImportError("GDCM cannot be loaded: " + reason);
  return *functions;
}

PixelLayout decodeJpeg2000(const std::string& path, char* out, std::size_t bytes) {
  return gdcm().decodeJpeg2000File(path, out, bytes);
}

}  // namespace importer

// The DICOM reader loaded at its first use: from the libraries' place beside the installed
// programs, or, for a program run from the build tree, from the build tree. A program that links
// the reader in (the fuzzer) uses that one.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "import/dicom/DicomSeries.h"

extern "C" __attribute__((weak)) importer::DicomSeriesReader mriviewDicomSeriesReader();

namespace importer {
namespace {

namespace fs = std::filesystem;

fs::path ownExecutable() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error);
}

// Only a program inside the build tree looks into it: an installed one never loads code from a
// folder it was merely built in.
bool inside(const fs::path& file, const fs::path& dir) {
  const std::string f = file.lexically_normal().string(), d = dir.lexically_normal().string() + "/";
  return f.compare(0, d.size(), d) == 0;
}

DicomSeriesReader load(std::string& reason) {
  if (&mriviewDicomSeriesReader != nullptr) return mriviewDicomSeriesReader();
  const fs::path self = ownExecutable();
  fs::path candidates[2] = {self.parent_path() / MRIVIEW_DICOM_MODULE_INSTALLED, {}};
  if (inside(self, MRIVIEW_BUILD_DIR)) candidates[1] = MRIVIEW_DICOM_MODULE_BUILT;
  reason = "no " + fs::path(MRIVIEW_DICOM_MODULE_INSTALLED).filename().string() + " in " +
           candidates[0].parent_path().lexically_normal().string();
  for (const fs::path& candidate : candidates) {
    std::error_code error;
    if (candidate.empty() || !fs::exists(candidate, error)) continue;
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      reason = dlerror();
      continue;
    }
    using Entry = DicomSeriesReader (*)();
    if (auto entry = reinterpret_cast<Entry>(dlsym(module, "mriviewDicomSeriesReader"))) return entry();
    reason = candidate.string() + " has no DICOM reader";
    dlclose(module);
  }
  return nullptr;
}

}  // namespace

Volume readDicom(const std::vector<std::string>& inputs, const SeriesChoice& choice) {
  static std::once_flag once;
  static DicomSeriesReader reader = nullptr;
  static std::string reason;
  std::call_once(once, [] { reader = load(reason); });
  if (reader == nullptr) throw ImportError("the DICOM reader cannot be loaded: " + reason);
  return reader(inputs, choice);
}

}  // namespace importer

#include "import/Module.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "volume/Volume.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

// Only a program inside the build tree looks into it: an installed one never loads code from a
// folder it was merely built in.
bool inside(const fs::path& file, const fs::path& dir) {
  const std::string f = file.lexically_normal().string(), d = dir.lexically_normal().string() + "/";
  return f.compare(0, d.size(), d) == 0;
}

std::string listed(const std::vector<fs::path>& places) {
  std::string out;
  for (const fs::path& place : places) out += (out.empty() ? "" : " or ") + place.string();
  return out;
}

}  // namespace

void* loadModule(const std::string& name, const std::string& what, const char* symbol) {
  const std::string file = "mriview_import_" + name + ".so";
  std::error_code error;
  // Without its own place a program would look relative to the working folder: it looks nowhere.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error || !self.is_absolute())
    throw ImportError(what + " cannot be loaded: this program's own place is unknown, so " + file +
                      " is not looked for");
  std::vector<fs::path> places{(self.parent_path() / MRIVIEW_MODULE_DIR_INSTALLED).lexically_normal()};
  if (inside(self, MRIVIEW_BUILD_DIR)) places.emplace_back(MRIVIEW_MODULE_DIR_BUILT);
  for (const fs::path& place : places) {
    const fs::path candidate = place / file;
    if (!fs::exists(candidate, error)) continue;
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) throw ImportError(what + " cannot be loaded: " + dlerror());
    if (void* entry = dlsym(module, symbol)) return entry;
    dlclose(module);
    throw ImportError(what + " cannot be loaded: " + candidate.string() + " has no entry " + symbol);
  }
  throw ImportError(what + " cannot be loaded: no " + file + " in " + listed(places));
}

}  // namespace importer

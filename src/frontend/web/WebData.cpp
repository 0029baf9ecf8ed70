// What the page asks of the program's own code when a person adds data: whether a name is one
// MS-DOS can show, and the importer, which makes a pair out of a NIfTI volume.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "import/Importer.h"
#include "import/InputReader.h"
#include "pairs/Failure.h"
#include "pc98/DosPath.h"
#include "pc98/Sjis.h"
#include "volume/Slice.h"

namespace {

// Where the pairs go: A:\MRIDATA\ as the page lays out drive A:.
constexpr const char* kDataFolder = "/drive/MRIDATA/";

// The page offers the three planes by the names the importer's --plane takes.
importer::Plane planeNamed(const std::string& name) {
  if (name == "coronal") return importer::Plane::coronal;
  if (name == "sagittal") return importer::Plane::sagittal;
  if (name == "axial") return importer::Plane::axial;
  throw importer::ImportError("--plane must be axial, coronal or sagittal, not '" + name + "'");
}

void copyOut(const std::string& text, char* out, int outBytes) {
  if (outBytes <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(outBytes - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

// 1, with the name as MS-DOS lists it in `out`, when the host name `utf8` is an exact 8.3 name;
// 0 when MS-DOS could not see a file of that name.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_dos_name(const char* utf8, char* out, int outBytes) {
  bool lossy = false;
  const std::string sjis = pc98::utf8ToSjis(utf8, &lossy);
  const auto name = lossy ? std::nullopt : pc98::exactName(sjis);
  if (!name) return 0;
  copyOut(pc98::sjisToUtf8(name->text()), out, outBytes);
  return 1;
}

// The slices of the volume at `path` in counts[0..2] (axial, coronal, sagittal), and in counts[3]
// 1 for a picture without a position, which has no planes to choose; 0, or 1 with the reason in
// `message`.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_volume_slices(const char* path, int32_t* counts, char* message,
                                                     int messageBytes) {
  try {
    const importer::Volume volume = importer::readInput({path}, importer::SeriesChoice{});
    const importer::Plane planes[] = {importer::Plane::axial, importer::Plane::coronal,
                                      importer::Plane::sagittal};
    for (int i = 0; i < 3; ++i) counts[i] = importer::sliceCount(volume, planes[i]);
    counts[3] = volume.planar ? 1 : 0;
    return 0;
  } catch (const std::exception& e) {
    copyOut(e.what(), message, messageBytes);
    return 1;
  }
}

// mriview-import [--plane PLANE] --slice SLICE PATH A:\MRIDATA\NAME (no plane when PLANE is
// empty); its exit status, with what it said in `message`.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_import(const char* path, const char* plane, int slice,
                                              const char* name, char* message, int messageBytes) {
  std::ostringstream out, err;
  // The page's files start with Emscripten's umask of 777, which would leave the importer's new
  // files unreadable; a shell's usual one instead.
  umask(022);
  int status = 0;
  try {
    importer::Options options;
    options.inputs = {path};
    options.output = std::string(kDataFolder) + name;
    if (*plane) options.plane = planeNamed(plane);
    options.slice = slice;
    importer::importPairs(options, out, err);
  } catch (const std::exception& e) {
    err << "mriview-import: " << pairs::failureMessage(e) << '\n';
    status = 1;
  }
  copyOut(status == 0 ? out.str() : err.str(), message, messageBytes);
  return status;
}

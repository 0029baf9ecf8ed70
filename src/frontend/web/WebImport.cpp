// The importer's calls from the page, the same in the program's module (NIfTI) and in the
// importer module (DICOM and PNG, importer/): the slices a volume offers, and an import.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "frontend/web/TextOut.h"
#include "import/Importer.h"
#include "import/InputReader.h"
#include "pairs/Failure.h"
#include "volume/Slice.h"

namespace {

// Where the pairs go: A:\MRIDATA\ as the page lays out drive A:.
constexpr const char* kDataFolder = "/drive/MRIDATA/";

// The page offers the three planes by the names the importer's --plane takes.
importer::Plane planeNamed(const std::string& name) {
  if (name == "coronal") return importer::Plane::Coronal;
  if (name == "sagittal") return importer::Plane::Sagittal;
  if (name == "axial") return importer::Plane::Axial;
  throw importer::ImportError("--plane must be axial, coronal or sagittal, not '" + name + "'");
}

}  // namespace

// The slices of the volume at `path` in counts[0..2] (axial, coronal, sagittal), and in counts[3]
// 1 for a picture without a position, which has no planes to choose; 0, or 1 with the reason in
// `message`.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_volume_slices(const char* path, int32_t* counts, char* message,
                                                     int messageBytes) {
  try {
    const importer::Volume volume = importer::readInput({path}, importer::SeriesChoice{});
    const importer::Plane planes[] = {importer::Plane::Axial, importer::Plane::Coronal,
                                      importer::Plane::Sagittal};
    for (int i = 0; i < 3; ++i) counts[i] = importer::sliceCount(volume, planes[i]);
    counts[3] = volume.planar ? 1 : 0;
    return 0;
  } catch (const std::exception& e) {
    copyOut(e.what(), message, messageBytes);
    return 1;
  }
}

// mriview-import [--plane PLANE] --slice SLICE [--force] PATH A:\MRIDATA\NAME (no plane when PLANE
// is empty); its exit status, with what it said in `message`.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_import(const char* path, const char* plane, int slice,
                                              const char* name, int force, char* message, int messageBytes) {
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
    options.force = force != 0;
    importer::importPairs(options, out, err);
  } catch (const std::exception& e) {
    err << "mriview-import: " << pairs::failureMessage(e) << '\n';
    status = 1;
  }
  copyOut(status == 0 ? out.str() : err.str(), message, messageBytes);
  return status;
}

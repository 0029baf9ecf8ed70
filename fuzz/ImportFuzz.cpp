// Arbitrary files through the importer's readers: NIfTI-1/-2 and Analyze headers with their
// orientation (one file, gzip-compressed, or a .hdr beside an .img), PGM, PNG, and DICOM files and
// series folders (positions, functional groups). A read either ends in the importer's own error or gives a
// volume whose voxels match its dimensions and of which every plane cuts, maps and fits into a picture.
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "import/InputReader.h"
#include "volume/Percentile.h"
#include "volume/PictureMapping.h"
#include "volume/Slice.h"

namespace {

namespace fs = std::filesystem;
using fuzzinput::check;

const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "mriview-import-fuzz-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "a scratch folder");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratch(), ignored);
    });
    return fs::path(pattern);
  }();
  return dir;
}

void put(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void putCompressed(const fs::path& path, std::string_view bytes) {
  gzFile gz = gzopen(path.c_str(), "wb1");
  gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(gz);
}

// A DICOM series: up to four files, each after its length in two bytes.
fs::path layFolder(fuzzinput::Reader& in) {
  fs::create_directory(scratch() / "series");
  for (int k = 0; k < 4 && !in.empty(); ++k)
    put(scratch() / "series" / std::to_string(k), in.rest(in.take(2)));
  return scratch() / "series";
}

// The first byte picks how the rest reaches the reader; returns the file or folder to name.
fs::path lay(fuzzinput::Reader& in) {
  fs::remove_all(scratch());
  fs::create_directory(scratch());
  unsigned how = in.take(1) % 5;
  switch (how) {
    case 0:
      put(scratch() / "in.nii", in.rest(SIZE_MAX));
      return scratch() / "in.nii";
    case 1:
      putCompressed(scratch() / "in.nii.gz", in.rest(SIZE_MAX));
      return scratch() / "in.nii.gz";
    case 2: {
      std::string_view header = in.rest(348);
      put(scratch() / "in.hdr", header);
      put(scratch() / "in.img", in.rest(SIZE_MAX));
      return scratch() / "in.hdr";
    }
    case 3:
      put(scratch() / "in.dcm", in.rest(SIZE_MAX));
      return scratch() / "in.dcm";
    default:
      return layFolder(in);
  }
}

MRIVIEW_UNTRACED void checkVolume(const importer::Volume& v) {
  std::size_t count = 1;
  for (int d : v.dims) {
    check(d > 0, "positive dimensions");
    count *= static_cast<std::size_t>(d);
  }
  check(v.voxels.size() == count, "voxels for every index");
  importer::Mapping mapping{importer::percentileRange(v.voxels)};
  for (importer::Plane plane :
       {importer::Plane::Axial, importer::Plane::Coronal, importer::Plane::Sagittal}) {
    if (v.planar && plane != importer::Plane::Axial) break;
    int slices = importer::sliceCount(v, plane);
    check(slices > 0, "a slice in every plane");
    importer::Slice cut = importer::extractSlice(v, plane, slices / 2, false);
    for (auto [c, r] :
         {std::pair{0, 0}, {cut.width - 1, 0}, {0, cut.height - 1}, {cut.width - 1, cut.height - 1}})
      check(cut.indexOf(c, r) < v.voxels.size(), "a slice inside the volume");
    importer::Picture picture = importer::makePicture(cut, mapping);
    for (std::int16_t sample : picture.samples) check(sample >= 0 && sample <= importer::kMaxCount, "counts");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Reader in(data, size);
  fs::path path = lay(in);
  try {
    checkVolume(importer::readInput({path.string()}, {}));
  } catch (const importer::ImportError&) {
    // refused with a message: the expected end for most inputs
  }
  return 0;
}

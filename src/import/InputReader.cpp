/*
 * Decides which reader gets an input and returns the volume that reader builds. Several inputs or
 * a folder go straight to the DICOM reader. A single file is first looked up for a header that
 * belongs with it, then matched by its leading bytes or by a format's own probe, with DICOM as the
 * last resort. An ImportError raised on the way leaves readInput with the input's name in front.
 */
#include "import/InputReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "import/GzFile.h"
#include "import/jpeg/JpegReader.h"
#include "import/metaimage/MetaImageReader.h"
#include "import/mgh/MghReader.h"
#include "import/minc/MincReader.h"
#include "import/nifti/NiftiHeader.h"
#include "import/nifti/NiftiReader.h"
#include "import/nrrd/NrrdReader.h"
#include "import/parrec/ParRecReader.h"
#include "import/pgm/PgmReader.h"
#include "import/png/PngReader.h"
#include "import/tiff/TiffReader.h"

namespace importer {
namespace {

// DICOM stands for anything else too: its reader tells a file without the marker that fails from
// damage.
enum class Format { Nifti, Mgh, Minc, MetaImage, Nrrd, Tiff, Jpeg, Pgm, Png, Dicom };

// The marker follows the 128-byte preamble, so detect() needs 132 bytes to see it.
constexpr int kDicomMarkerAt = 128;

// A NIfTI or Analyze header starts with its own size (348, or 540 for NIfTI-2), in either byte order, and
// may be gzip-compressed.
bool looksLikeNifti(const std::string& path) {
  GzHandle f = GzFile::open(path);
  if (!f) return false;
  unsigned char b[4]{};
  try {
    return f->read(b, 4) == 4 && announcedHeaderBytes(b) != 0;
  } catch (const ImportError&) {
    // A failed read only rules out this format; detect() then falls back to DICOM instead of
    // stopping here.
    return false;
  }
}

// DICOM's marker comes first: the DICOM file preamble is free bytes and may well start with 348.
Format detect(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) throw ImportError("no such file");
  std::ifstream in(path, std::ios::binary);
  char start[kDicomMarkerAt + 4]{};
  in.read(start, sizeof start);
  if (!in.is_open()) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  // The PGM test needs two bytes. The longer signatures compare gcount() themselves, since start
  // is zero-filled beyond what was read.
  if (in.gcount() < 2) throw ImportError("file is empty or too short");
  if (in.gcount() == sizeof start && std::memcmp(start + kDicomMarkerAt, "DICM", 4) == 0)
    return Format::Dicom;
  if (start[0] == 'P' && (start[1] == '5' || start[1] == '2')) return Format::Pgm;
  if (in.gcount() >= 8 && std::memcmp(start, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::Png;
  if (looksLikeMgh(path)) return Format::Mgh;
  if (looksLikeMinc(path)) return Format::Minc;
  if (looksLikeMetaImage(path)) return Format::MetaImage;
  if (looksLikeNrrd(path)) return Format::Nrrd;
  if (looksLikeTiff(path)) return Format::Tiff;
  if (looksLikeJpeg(path)) return Format::Jpeg;
  return looksLikeNifti(path) ? Format::Nifti : Format::Dicom;
}

Volume readFile(const std::string& path, const SeriesChoice& choice) {
  // A header found this way wins over the file's own contents, and its path, not the given one,
  // goes to the reader.
  if (auto header = headerBesideImage(path)) return readNifti(*header, choice.volume, choice.component);
  if (auto par = parHeaderOf(path)) return readParRec(*par, choice.volume);
  Format format = detect(path);
  if (choice.series && format != Format::Dicom) throw ImportError("--series applies to DICOM only");
  if (choice.component && format != Format::Nifti) throw ImportError("--component applies to NIfTI only");
  switch (format) {
    case Format::Nifti:
      return readNifti(path, choice.volume, choice.component);
    case Format::Mgh:
      return readMgh(path, choice.volume);
    case Format::Minc:
      return readMinc(path, choice.volume);
    case Format::MetaImage:
      return readMetaImage(path, choice.volume);
    case Format::Nrrd:
      return readNrrd(path, choice.volume);
    case Format::Tiff:
      return readTiff(path);
    case Format::Jpeg:
      return readJpeg(path);
    case Format::Pgm:
      return readPgm(path);
    case Format::Png:
      return readPng(path);
    case Format::Dicom:
      break;
  }
  return readDicom({path}, choice);
}

}  // namespace

std::string inputName(const std::vector<std::string>& inputs) {
  // Needs at least one input, as front() of an empty vector is undefined. Three inputs beginning
  // with a.dcm read "a.dcm and 2 more".
  if (inputs.size() == 1) return inputs.front();
  return inputs.front() + " and " + std::to_string(inputs.size() - 1) + " more";
}

Volume readInput(const std::vector<std::string>& inputs, const SeriesChoice& choice) {
  std::string name = inputName(inputs);
  try {
    std::error_code error;
    // A failed query counts as no folder, so a missing path goes on to readFile instead of
    // throwing here.
    if (inputs.size() > 1 || std::filesystem::is_directory(inputs.front(), error))
      return readDicom(inputs, choice);
    return readFile(inputs.front(), choice);
  } catch (const SeriesChoiceError& e) {
    // Caught ahead of the more general ImportError and rebuilt as its own type, so that the
    // listing survives the added name.
    throw SeriesChoiceError(name + ": " + e.what(), e.listing);
  } catch (const ImportError& e) {
    throw ImportError(name + ": " + e.what());
  }
}

}  // namespace importer

#include "InputReader.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "DicomReader.h"
#include "NiftiHeader.h"
#include "NiftiReader.h"
#include "PgmReader.h"
#include "PngReader.h"

namespace importer {
namespace {

enum class Format { nifti, pgm, png, dicom, unmarked };

constexpr int dicomMarkerAt = 128;

// A NIfTI or Analyze header starts with its own size (348, or 540 for NIfTI-2), in either byte order, and
// may be gzip-compressed; gzread passes plain files through.
bool looksLikeNifti(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char b[4]{};
  bool whole = gzread(f, b, 4) == 4;
  gzclose(f);
  return whole && announcedHeaderBytes(b) != 0;
}

// DICOM's marker comes first: a Part-10 preamble is free bytes and may well start with 348.
Format detect(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) throw ImportError("no such file");
  if (std::filesystem::is_directory(path, error)) throw ImportError("is a directory");
  std::ifstream in(path, std::ios::binary);
  char start[dicomMarkerAt + 4]{};
  in.read(start, sizeof start);
  if (!in.is_open()) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  if (in.gcount() < 2) throw ImportError("file is empty or too short");
  if (in.gcount() == sizeof start && std::memcmp(start + dicomMarkerAt, "DICM", 4) == 0) return Format::dicom;
  if (start[0] == 'P' && (start[1] == '5' || start[1] == '2')) return Format::pgm;
  if (in.gcount() >= 8 && std::memcmp(start, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::png;
  return looksLikeNifti(path) ? Format::nifti : Format::unmarked;
}

}  // namespace

Volume readInput(const std::string& path, int volumeIndex) {
  try {
    if (auto header = headerBesideImage(path)) return readNifti(*header, volumeIndex);
    switch (detect(path)) {
      case Format::nifti:
        return readNifti(path, volumeIndex);
      case Format::pgm:
        return readPgm(path);
      case Format::png:
        return readPng(path);
      case Format::dicom:
        return readDicom(path, true);
      case Format::unmarked:
        return readDicom(path, false);
    }
  } catch (const ImportError& e) {
    throw ImportError(path + ": " + e.what());
  }
  return {};
}

}  // namespace importer

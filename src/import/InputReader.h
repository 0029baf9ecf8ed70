#pragma once
// The importer's one way in: which reader an input goes to, told apart by its contents.

#include <string>
#include <vector>

#include "import/dicom/DicomSeries.h"
#include "volume/Volume.h"

namespace importer {

// How messages call the inputs.
std::string inputName(const std::vector<std::string>& inputs);

// Reads a NIfTI, Analyze, FreeSurfer, MINC, MetaImage, NRRD, PAR/REC, DICOM, TIFF, JPEG, PGM or PNG
// file, told apart by their contents, not their names (an .img by the header beside it), or a DICOM
// series from several files or folders.
Volume readInput(const std::vector<std::string>& inputs, const SeriesChoice& choice);

}  // namespace importer

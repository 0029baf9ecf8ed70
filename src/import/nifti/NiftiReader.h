#pragma once
// NIfTI-1, NIfTI-2 and Analyze 7.5 images: Analyze's header is NIfTI-1's without the magic,
// so one reader serves all three.

#include <optional>
#include <string>

#include "volume/Volume.h"

namespace importer {

// Reads one 3-D volume of a NIfTI-1 or NIfTI-2 image (.nii, or a .hdr with its .img) or of an
// Analyze 7.5 pair (.hdr + .img), any of them gzip-compressed too. path is the header's file.
// volumeIndex picks the volume of a 4-D series, component the component of a 5-D image (vectors,
// tensors: the fifth dimension; a note says which was taken when none is chosen).
Volume readNifti(const std::string& path, int volumeIndex, std::optional<int> component = std::nullopt);

// The header file of an .img named by path, when there is one beside it.
std::optional<std::string> headerBesideImage(const std::string& path);

}  // namespace importer

/*
 * Gathers spacing, place, rescale and display window for each frame of a dataset into a
 * FrameGeometry. describeFrames asks macro() for the frame's functional-group item, and numbers()
 * then reads from that item or, where a classic attribute can stand in, from the dataset. Missing
 * or unusable values are no error: spacing, rescale and window keep their defaults, and an
 * unplaced frame has located false.
 */
#include "import/dicom/DicomFrames.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>

#include <array>
#include <cmath>

namespace importer {
namespace {

// The frame's item of a functional-group macro, else the shared one; nullptr when neither has it.
DcmItem* macro(DcmDataset& data, const DcmTagKey& sequence, int frame) {
  DcmItem* group = nullptr;
  DcmItem* item = nullptr;
  // The frame's own item counts even when the attribute wanted from it is missing; the shared item
  // is then not asked.
  if (data.findAndGetSequenceItem(DCM_PerFrameFunctionalGroupsSequence, group, frame).good() &&
      group->findAndGetSequenceItem(sequence, item).good())
    return item;
  if (data.findAndGetSequenceItem(DCM_SharedFunctionalGroupsSequence, group, 0).good() &&
      group->findAndGetSequenceItem(sequence, item).good())
    return item;
  return nullptr;
}

// Succeeds only when all N values are there and finite. A failure can leave out partly
// overwritten, so its contents count only after true.
template <std::size_t N>
bool numbers(DcmItem* item, const DcmTagKey& tag, std::array<double, N>& out) {
  if (item == nullptr) return false;
  for (std::size_t k = 0; k < N; ++k)
    if (item->findAndGetFloat64(tag, out[k], static_cast<unsigned long>(k)).bad() || !std::isfinite(out[k]))
      return false;
  return true;
}

// A value from the macro's item, else from the dataset itself.
template <std::size_t N>
bool numbers(DcmItem* item, DcmDataset& data, const DcmTagKey& tag, std::array<double, N>& out) {
  return numbers(item, tag, out) || numbers(&data, tag, out);
}

void readSpacing(DcmItem* measures, DcmDataset& data, FrameGeometry& g) {
  std::array<double, 2> spacing{};
  if ((numbers(measures, data, DCM_PixelSpacing, spacing) ||
       numbers(&data, DCM_ImagerPixelSpacing, spacing)) &&
      spacing[0] > 0 && spacing[1] > 0) {
    g.rowMm = spacing[0];
    g.columnMm = spacing[1];
  }
  // The first positive value wins: with no spacing between slices and a thickness of 5, sliceMm
  // becomes 5.
  std::array<double, 1> slice{};
  for (const DcmTagKey& tag : {DCM_SpacingBetweenSlices, DCM_SliceThickness})
    if (g.sliceMm == 0 && numbers(measures, data, tag, slice) && slice[0] > 0) g.sliceMm = slice[0];
}

}  // namespace

std::vector<FrameGeometry> describeFrames(DcmDataset& data, int frames) {
  std::vector<FrameGeometry> out(frames);
  for (int f = 0; f < frames; ++f) {
    FrameGeometry& g = out[f];
    readSpacing(macro(data, DCM_PixelMeasuresSequence, f), data, g);
    DcmItem* placed = macro(data, DCM_PlanePositionSequence, f);
    // A classic multi-frame image gives one position for all its frames: that places none but one.
    bool position = placed ? numbers(placed, DCM_ImagePositionPatient, g.position)
                           : frames == 1 && numbers(&data, DCM_ImagePositionPatient, g.position);
    // g.position can be filled while located stays false, so it means nothing without that flag.
    g.located = position && numbers(macro(data, DCM_PlaneOrientationSequence, f), data,
                                    DCM_ImageOrientationPatient, g.orientation);
    std::array<double, 1> slope{}, intercept{};
    DcmItem* values = macro(data, DCM_PixelValueTransformationSequence, f);
    // Slope and intercept are taken as a pair from one place, never one from each; with no full
    // pair, 1 and 0 stay.
    bool own = numbers(values, DCM_RescaleSlope, slope) && numbers(values, DCM_RescaleIntercept, intercept);
    if (own || (numbers(&data, DCM_RescaleSlope, slope) && numbers(&data, DCM_RescaleIntercept, intercept))) {
      g.slope = slope[0];
      g.intercept = intercept[0];
    }
    // The first of the frame's display windows (an enhanced image's VOI macro), else the file's.
    std::array<double, 1> centre{}, width{};
    if (numbers(macro(data, DCM_FrameVOILUTSequence, f), data, DCM_WindowCenter, centre) &&
        numbers(macro(data, DCM_FrameVOILUTSequence, f), data, DCM_WindowWidth, width) && width[0] > 0)
      g.window = std::array<double, 2>{centre[0], width[0]};
  }
  return out;
}

}  // namespace importer

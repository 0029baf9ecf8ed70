/*
 * Turns a slice into a picture by one of two paths. makePicture fits the slice with placeSlice,
 * samples it through Resampler at each output pixel and maps the result with toCount.
 * storedPicture neither resamples nor maps: it copies samples one for one, and storedSample throws
 * ImportError at the first that is not a whole 16-bit number.
 */
#include "volume/PictureMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "volume/Volume.h"

namespace importer {
namespace {

// Positions past an edge repeat the edge pixel, so bilinear may ask for a neighbour outside the
// slice. Width and height must be at least 1.
float sampleAt(const Slice& s, int column, int row) {
  column = std::clamp(column, 0, s.width - 1);
  row = std::clamp(row, 0, s.height - 1);
  return s.at(column, row);
}

double bilinear(const Slice& s, double u, double v) {
  double u0 = std::floor(u), v0 = std::floor(v), fu = u - u0, fv = v - v0;
  int c = static_cast<int>(u0), r = static_cast<int>(v0);
  // A neighbour of weight 0 is not read: 0 times an infinite or NaN sample is NaN and would spoil
  // an exact hit.
  double top = sampleAt(s, c, r) * (1 - fu) + (fu > 0 ? sampleAt(s, c + 1, r) * fu : 0);
  double bottom =
      fv > 0 ? sampleAt(s, c, r + 1) * (1 - fu) + (fu > 0 ? sampleAt(s, c + 1, r + 1) * fu : 0) : 0;
  return top * (1 - fv) + bottom * fv;
}

// Bilinear, averaged over several points per output pixel when shrinking, so that fine
// detail does not alias.
class Resampler {
 public:
  // 512 columns shrunk to 256 give a step of 2 and two points per pixel; enlarging gives one. The
  // 1e-9 stops a rounding error just above a whole step from adding a point.
  Resampler(const Slice& s, const Placement& p)
      : slice_(s),
        stepU_(static_cast<double>(s.width) / p.width),
        stepV_(static_cast<double>(s.height) / p.height),
        subU_(static_cast<int>(std::ceil(stepU_ - 1e-9))),
        subV_(static_cast<int>(std::ceil(stepV_ - 1e-9))) {}

  // The halves refer to pixel centres: at step 2 with two points, x = 0 reads columns 0 and 1
  // exactly.
  double at(int x, int y) const {
    double sum = 0;
    for (int j = 0; j < subV_; ++j)
      for (int i = 0; i < subU_; ++i)
        sum +=
            bilinear(slice_, (x + (i + 0.5) / subU_) * stepU_ - 0.5, (y + (j + 0.5) / subV_) * stepV_ - 0.5);
    return sum / (subU_ * subV_);
  }

 private:
  const Slice& slice_;
  double stepU_, stepV_;
  int subU_, subV_;
};

std::int16_t storedSample(float value) {
  using Limits = std::numeric_limits<std::int16_t>;
  // Written as a negation so that NaN is refused too; the range must hold before the cast, which
  // is undefined outside it.
  if (!(value >= Limits::min() && value <= Limits::max() && std::trunc(value) == value)) {
    std::ostringstream text;
    text << "--as-stored needs whole numbers from -32768 to 32767; the slice holds " << value;
    throw ImportError(text.str());
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace

int toCount(double value, const Mapping& mapping) {
  if (std::isnan(value)) return 0;
  const IntensityRange& range = mapping.range;
  // An empty range acts as a threshold: values above low get 1, the rest 0. With range 0-100 and
  // span 500-2500, 50 gives 1500, and 300 gives 6500, clamped to 4095.
  double t = range.high > range.low ? (value - range.low) / (range.high - range.low) : value > range.low;
  if (mapping.inverted) t = 1 - t;
  double scaled = std::round(mapping.span.low + t * (mapping.span.high - mapping.span.low));
  return static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(kMaxCount)));
}

Placement placeSlice(const Slice& slice) {
  double widthMm = slice.width * slice.columnMm, heightMm = slice.height * slice.rowMm;
  double pixelsPerMm = std::min(kPictureColumns / widthMm, kPictureRows / heightMm);
  Placement p;
  // A 100 x 50 mm slice scales by 2.56 to 256 x 128 pixels, at row 61. The lower bound of 1 keeps
  // a very thin slice visible and Resampler's divisors above zero.
  p.width = std::clamp(static_cast<int>(std::lround(widthMm * pixelsPerMm)), 1, kPictureColumns);
  p.height = std::clamp(static_cast<int>(std::lround(heightMm * pixelsPerMm)), 1, kPictureRows);
  p.column = (kPictureColumns - p.width) / 2;
  p.row = (kPictureRows - p.height) / 2;
  return p;
}

Picture makePicture(const Slice& slice, const Mapping& mapping) {
  Placement place = placeSlice(slice);
  Resampler resample(slice, place);
  Picture picture;
  for (int y = 0; y < place.height; ++y)
    for (int x = 0; x < place.width; ++x)
      picture.at(place.row + y, place.column + x) =
          static_cast<std::int16_t>(toCount(resample.at(x, y), mapping));
  return picture;
}

Picture storedPicture(const Slice& slice) {
  // Every stored sample of a pair, as mriview-export writes a pair whose undrawn rows hold data.
  if (slice.width == kPictureColumns && slice.height == pairs::kStoredRows) {
    Picture picture;
    picture.undrawn.resize(pairs::kUndrawnSamples);
    for (int y = 0; y < slice.height; ++y)
      for (int x = 0; x < slice.width; ++x)
        (y < kPictureRows ? picture.at(y, x) : picture.undrawn[(y - kPictureRows) * kPictureColumns + x]) =
            storedSample(slice.at(x, y));
    picture.settleUndrawn();
    return picture;
  }
  // The whole-pair size has to be handled before this test, which would refuse its 256 rows.
  if (slice.width > kPictureColumns || slice.height > kPictureRows)
    throw ImportError(
        "--as-stored needs a slice of at most 256 x 251 pixels (or a whole pair's 256 x 256), not " +
        std::to_string(slice.width) + " x " + std::to_string(slice.height));
  int column = (kPictureColumns - slice.width) / 2, row = (kPictureRows - slice.height) / 2;
  Picture picture;
  for (int y = 0; y < slice.height; ++y)
    for (int x = 0; x < slice.width; ++x) picture.at(row + y, column + x) = storedSample(slice.at(x, y));
  return picture;
}

}  // namespace importer

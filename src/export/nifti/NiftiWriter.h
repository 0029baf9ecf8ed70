#pragma once
// NIfTI-1 single files (.nii, or .nii.gz through gzip) of viewer pictures: 256 x 251 int16 samples
// per slice, one slice per picture.

#include <zlib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pairs/Picture.h"

namespace exporter {

struct Spacing {
  double pixelMm = 1;
  double sliceMm = 1;
};

// A file's bytes as they are made, in order.
using ByteSink = std::function<void(const unsigned char* bytes, std::size_t count)>;

// The orientation read back by mriview-import gives each picture again as an axial slice: columns
// toward the patient's left, rows toward the back, slices upward, the picture's centre at x = y = 0.
// The file goes to sink a slice at a time, so a stack of thousands is never held twice.
void writeNifti(const std::vector<pairs::Picture>& slices, Spacing spacing, const std::string& description,
                const ByteSink& sink);

// gzip's own format of what goes through it, into out; finish() ends it. Throws PairError.
class GzipSink {
 public:
  explicit GzipSink(ByteSink out);
  ~GzipSink();
  GzipSink(const GzipSink&) = delete;
  GzipSink& operator=(const GzipSink&) = delete;
  void write(const unsigned char* bytes, std::size_t count);
  void finish();

 private:
  void deflateSome(int flush);
  ByteSink out_;
  std::unique_ptr<z_stream> z_;
  bool finished_ = false;
};

}  // namespace exporter

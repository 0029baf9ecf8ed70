/*
 * Turns the options into pairs of picture files: one slice, every slice along a plane, or the
 * phantom. An input is read into a volume and its value mapping is settled once, so the slices of
 * a run share one scale; each cut then goes through that mapping, or through storedPicture with
 * asStored, before it is laid out and written. Target names are resolved before their pictures are
 * written. mappingFor also leaves wording for the report in rangeSource_, so it has to run before
 * describe.
 */
#include "import/Importer.h"

#include <array>
#include <filesystem>
#include <sstream>

#include "import/FileList.h"
#include "import/InputReader.h"
#include "import/Phantom.h"
#include "pairs/DataFiles.h"
#include "volume/Percentile.h"

namespace importer {
namespace fs = std::filesystem;
namespace {

constexpr const char* kToolName = "mriview-import";

struct Target {
  fs::path dir;
  std::string name;
};

// A bare name has an empty parent path, which every() would refuse as no directory, so it becomes
// ".": "scan" gives "." and "scan", "out/scan" gives "out" and "scan".
Target splitOutput(const std::string& output) {
  fs::path path(output);
  fs::path dir = path.parent_path();
  return {dir.empty() ? fs::path(".") : dir, path.filename().string()};
}

const char* planeName(Plane plane) {
  switch (plane) {
    case Plane::Axial:
      return "axial";
    case Plane::Coronal:
      return "coronal";
    case Plane::Sagittal:
      return "sagittal";
  }
  return "";
}

// A DICOM series is cut in the plane it was taken in unless told otherwise.
Plane acquiredPlane(const Volume& volume) {
  // Indexed by sliceNormal, the volume axis across the slices: 0 is sagittal, 1 coronal, 2 axial.
  // A negative one falls back to axial.
  static constexpr std::array<Plane, 3> kAcross{Plane::Sagittal, Plane::Coronal, Plane::Axial};
  return volume.sliceNormal >= 0 ? kAcross[volume.sliceNormal] : Plane::Axial;
}

// At least three digits, and one more for each further power of ten reached: 999 keeps 3, 1000
// needs 4. The bound of 8 also ends the loop before limit can overflow an int.
int digitsFor(int lastSlice) {
  int digits = 3;
  for (int limit = 1000; lastSlice >= limit && digits < 8; limit *= 10) ++digits;
  return digits;
}

// digits must not be less than the number's own length, or the unsigned subtraction wraps around;
// every() sizes it by the last slice. Prefix "AB", slice 7 and 3 digits give "AB007".
std::string numbered(const std::string& prefix, int slice, int digits) {
  std::string number = std::to_string(slice);
  return prefix + std::string(digits - number.size(), '0') + number;
}

class Importer {
 public:
  Importer(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  void phantom() {
    Target t = splitOutput(o_.output);
    pairs::PairPaths paths = pairs::resolvePair(t.dir, pairs::dosBaseName(t.name), o_.force);
    pairs::writePair(paths, pairs::layoutPicture(makePhantom()));
    report(paths, "phantom");
  }

  void slices() {
    // Volume 0 is filled in for the reader only; o_.volume stays unset, so the check below can
    // tell an explicit --volume 0 from none.
    Volume volume = readInput(o_.inputs, {o_.volume.value_or(0), o_.series, o_.component});
    std::string input = inputName(o_.inputs);
    for (const std::string& note : volume.notes) err_ << kToolName << ": " << input << ": " << note << '\n';
    if (volume.planar && o_.plane)
      throw ImportError(input + ": --plane applies to oriented volumes only (this image has no position)");
    if (volume.planar && o_.volume)
      throw ImportError(input + ": --volume applies to oriented volumes only (this image has no position)");
    Plane plane = o_.plane.value_or(acquiredPlane(volume));
    Mapping mapping = mappingFor(volume);
    int count = sliceCount(volume, plane);
    if (o_.all) return every(volume, plane, mapping, count);
    // The middle slice by default: 90 of 180, and 0 when there is just one.
    int slice = o_.slice.value_or(count / 2);
    if (slice >= count)
      throw ImportError(input + ": slice " + std::to_string(slice) + " out of range (" + planeName(plane) +
                        " slices 0 to " + std::to_string(count - 1) + ")");
    Target t = splitOutput(o_.output);
    pairs::PairPaths paths = pairs::resolvePair(t.dir, pairs::dosBaseName(t.name), o_.force);
    write(volume, plane, slice, mapping, paths);
    report(paths, describe(volume, plane, slice, count, mapping));
  }

 private:
  // The range chosen on the command line, else the window the file states, else the percentiles.
  Mapping mappingFor(const Volume& volume) {
    Mapping mapping{{}, o_.fullRange ? kFullSpan : kStartWindowSpan, volume.inverted};
    // The range keeps its defaults here, as neither write() nor describe() looks at the mapping
    // for samples as stored.
    if (o_.asStored) return mapping;
    // A range beats a window, and either beats what the file states. fullRange passes over the
    // file's window too, but not over these two.
    if (o_.range || o_.window) {
      mapping.range = o_.range ? *o_.range : *o_.window;
    } else if (volume.fileWindow && !o_.fullRange) {
      mapping.range = {(*volume.fileWindow)[0], (*volume.fileWindow)[1]};
      rangeSource_ = ", the file's display window";
    } else {
      mapping.range = fieldRange(volume);
    }
    return mapping;
  }

  void every(const Volume& volume, Plane plane, const Mapping& mapping, int count) {
    Target t = splitOutput(o_.output);
    int digits = digitsFor(count - 1);
    std::string prefix = pairs::dosBaseName(t.name);
    // Prefix and number share eight characters: 200 slices take 3 digits, which leaves 5 for the
    // prefix.
    if (prefix.size() + digits > 8)
      throw ImportError("'" + t.name + "' is too long for --all: at most " + std::to_string(8 - digits) +
                        " characters leave room for the slice number");
    auto name = [&](int slice) { return numbered(prefix, slice, digits); };
    if (!fs::is_directory(t.dir)) throw ImportError("no such directory: " + t.dir.string());
    std::vector<Batch> batches = planBatches(t.dir, count, o_.oneFolder, name);
    // Every name and every slice is checked before the first file is written, so a refusal changes
    // nothing.
    if (o_.asStored)
      for (int s = 0; s < count; ++s) storedPicture(extractSlice(volume, plane, s, o_.neurological));
    for (const Batch& batch : batches) checkFolder(batch, name);
    // Filled batch by batch but read by slice number below, so the batches have to cover 0 to
    // count - 1 in order and without gaps.
    std::vector<pairs::PairPaths> paths;
    // Folders are made only in this second pass, after each batch has been through checkFolder.
    for (const Batch& batch : batches) {
      if (!batch.folder.empty()) fs::create_directory(batch.dir);
      for (int s = batch.first; s <= batch.last; ++s)
        paths.push_back(pairs::resolvePair(batch.dir, name(s), o_.force));
    }
    for (int s = 0; s < count; ++s) {
      write(volume, plane, s, mapping, paths[s]);
      if (!o_.quiet)
        err_ << kToolName << ": " << s + 1 << "/" << count << " " << shownName(batches, s, paths[s]) << '\n';
    }
    if (!o_.quiet) out_ << summary(batches, count, plane, t.dir) << '\n';
  }

  // A subfolder of the run is made afresh, or written into with --force.
  template <typename Name>
  void checkFolder(const Batch& batch, Name name) const {
    // With an error_code, exists() answers false for a failed query instead of throwing, so a
    // folder that cannot be looked at counts as absent here.
    std::error_code error;
    if (!fs::exists(batch.dir, error)) return;
    // A batch with an empty folder name goes straight into the target directory, which exists
    // already, so only named subfolders call for --force.
    if (!batch.folder.empty() && !o_.force)
      throw ImportError(batch.dir.string() + " exists (use --force to write into it)");
    if (!fs::is_directory(batch.dir, error)) throw ImportError(batch.dir.string() + " is not a folder");
    for (int s = batch.first; s <= batch.last; ++s) pairs::resolvePair(batch.dir, name(s), o_.force);
  }

  static std::string shownName(const std::vector<Batch>& batches, int slice, const pairs::PairPaths& paths) {
    std::string file = paths.im2.filename().string();
    for (const Batch& b : batches)
      if (!b.folder.empty() && slice >= b.first && slice <= b.last) return b.folder + "/" + file;
    return file;
  }

  static std::string summary(const std::vector<Batch>& batches, int count, Plane plane, const fs::path& dir) {
    std::ostringstream text;
    text << count << " " << planeName(plane) << " slices written to " << dir.string();
    // The first batch decides for all: without a folder name there, the list of folders is left
    // out.
    if (batches.front().folder.empty()) return text.str();
    text << " in " << batches.size() << (batches.size() == 1 ? " folder" : " folders")
         << ", as the viewer's file list shows " << kFileListLines << " lines:";
    for (const Batch& b : batches) text << " " << b.folder << " (" << b.first << "-" << b.last << ")";
    return text.str();
  }

  void write(const Volume& volume, Plane plane, int slice, const Mapping& mapping,
             const pairs::PairPaths& paths) {
    Slice cut = extractSlice(volume, plane, slice, o_.neurological);
    pairs::writePair(paths,
                     pairs::layoutPicture(o_.asStored ? storedPicture(cut) : makePicture(cut, mapping)));
  }

  // A picture without a position is one image of a stack; a lone slice is named by its plane.
  std::string describe(const Volume& volume, Plane plane, int slice, int count,
                       const Mapping& mapping) const {
    std::ostringstream text;
    if (count == 1)
      text << (volume.planar ? "the" : planeName(plane)) << " image";
    else
      text << (volume.planar ? "image" : std::string(planeName(plane)) + " slice") << " " << slice << " of 0-"
           << count - 1;
    if (o_.asStored)
      text << ", samples as stored";
    else
      text << ", values " << mapping.range.low << " to " << mapping.range.high << " as " << mapping.span.low
           << " to " << mapping.span.high << rangeSource_;
    return text.str();
  }

  void report(const pairs::PairPaths& paths, const std::string& what) {
    if (!o_.quiet)
      out_ << paths.im2.string() << ", " << paths.im3.filename().string() << ": " << what << '\n';
  }

  // Held by reference, so the options and both streams must outlive the Importer, as they do in
  // importPairs.
  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  std::string rangeSource_;
};

}  // namespace

void importPairs(const Options& o, std::ostream& out, std::ostream& err) {
  Importer importer(o, out, err);
  if (o.phantom)
    importer.phantom();
  else
    importer.slices();
}

}  // namespace importer

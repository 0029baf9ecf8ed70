#include "tools/export/Export.h"

#include <algorithm>
#include <filesystem>

#include "disk/DiskImage.h"
#include "disk/transfer/ImageTransfer.h"
#include "export/dicom/DicomWriter.h"
#include "export/nifti/NiftiWriter.h"
#include "export/png/PngWriter.h"
#include "pairs/Failure.h"
#include "pairs/PairReader.h"
#include "pairs/Placement.h"
#include "pairs/Signals.h"
#include "tools/export/Options.h"

namespace exporter {
namespace fs = std::filesystem;
namespace {

using pairs::PairError;
using pairs::Picture;

constexpr const char* kToolName = "mriview-export";
constexpr int kMaxStackSlices = 32767;  // NIfTI-1 counts slices in 16 bits

bool isFirstFileName(const fs::path& path) {
  std::string name = path.filename().string();
  if (name.size() <= 4) return false;
  std::string ending = name.substr(name.size() - 4);
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return ending == ".IM2";
}

std::string baseName(const fs::path& im2) {
  std::string name = im2.filename().string();
  return name.substr(0, name.size() - 4);
}

// The folder's pairs by their first files, in name order.
std::vector<fs::path> pairsIn(const fs::path& dir) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (isFirstFileName(entry.path()) && entry.is_regular_file(error)) found.push_back(entry.path());
  if (error) throw PairError("cannot read the folder " + dir.string() + ": " + error.message());
  if (found.empty()) throw PairError("no pairs (NAME.IM2 with NAME.IM3) in " + dir.string());
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  return found;
}

std::string sampleRange(const Picture& p) {
  auto [low, high] = std::minmax_element(p.samples.begin(), p.samples.end());
  return "samples " + std::to_string(*low) + " to " + std::to_string(*high);
}

class Exporter {
 public:
  Exporter(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int start() {
    std::error_code error;
    fs::path input(o_.input);
    if (fs::is_directory(input, error)) return o_.stack ? stack(input) : folder(input);
    if (o_.stack) throw PairError("--stack needs a folder of pairs as INPUT");
    if (!isFirstFileName(input))
      throw PairError("INPUT must be a pair's NAME.IM2 or a folder of pairs, not " + o_.input);
    fs::path target = targetFor(input);
    Picture picture = pairs::readPair(input);
    write(picture, formatFor(target), target, baseName(input));
    if (!o_.quiet)
      out_ << target.string() << ": " << input.filename().string() << ", " << sampleRange(picture) << '\n';
    return 0;
  }

 private:
  Format formatFor(const fs::path& target) const {
    std::optional<Format> named = formatOfName(target.filename().string());
    if (!named)
      throw PairError("cannot tell the format of " + target.string() +
                      ": end it in .nii, .nii.gz, .png or .dcm");
    if (o_.format && *o_.format != *named)
      throw PairError("--format " + std::string(extensionOf(*o_.format) + 1) + " and the name " +
                      target.string() + " disagree");
    return *named;
  }

  fs::path outputFolder() const {
    std::error_code error;
    if (!fs::is_directory(o_.output, error)) throw PairError("no such folder: " + o_.output);
    if (!o_.format) throw PairError("OUTPUT " + o_.output + " is a folder: name the format with --format");
    return o_.output;
  }

  fs::path inFolder(const fs::path& dir, const fs::path& im2) const {
    return dir / (baseName(im2) + extensionOf(*o_.format));
  }

  fs::path targetFor(const fs::path& im2) const {
    std::error_code error;
    return fs::is_directory(o_.output, error) ? inFolder(outputFolder(), im2) : fs::path(o_.output);
  }

  int folder(const fs::path& input) {
    std::error_code error;
    if (!fs::is_directory(o_.output, error) && formatOfName(fs::path(o_.output).filename().string()))
      throw PairError("INPUT is a folder: OUTPUT must be a folder too, or use --stack for one NIfTI volume");
    fs::path dir = outputFolder();
    std::vector<fs::path> firstFiles = pairsIn(input);
    std::vector<std::string> failed;
    series_ = newDicomSeries();
    pairs::startWriting();
    for (std::size_t n = 0; n < firstFiles.size(); ++n) {
      if (int signal = pairs::stopSignal())
        throw PairError(pairs::stoppedText(signal) + ": " + std::to_string(n - failed.size()) + " of " +
                        std::to_string(firstFiles.size()) + " pairs exported, " +
                        firstFiles[n].filename().string() + " to " + firstFiles.back().filename().string() +
                        " left unexported");
      fs::path target = inFolder(dir, firstFiles[n]);
      try {
        instance_ = static_cast<int>(n) + 1;
        write(pairs::readPair(firstFiles[n]), *o_.format, target, baseName(firstFiles[n]));
        if (!o_.quiet)
          err_ << kToolName << ": " << n + 1 << "/" << firstFiles.size() << " "
               << firstFiles[n].filename().string() << " -> " << target.string() << '\n';
      } catch (const std::exception& e) {
        err_ << kToolName << ": " << firstFiles[n].filename().string() << ": " << pairs::failureMessage(e)
             << '\n';
        failed.push_back(firstFiles[n].filename().string());
      }
    }
    if (!o_.quiet) summarise(firstFiles.size(), failed, dir);
    return failed.empty() ? 0 : 1;
  }

  void summarise(std::size_t total, const std::vector<std::string>& failed, const fs::path& dir) {
    out_ << total - failed.size() << " of " << total << " pairs exported to " << dir.string();
    if (!failed.empty()) {
      out_ << "; failed:";
      for (const std::string& name : failed) out_ << ' ' << name;
    }
    out_ << '\n';
  }

  int stack(const fs::path& input) {
    fs::path target(o_.output);
    std::error_code error;
    // A DICOM stack is a folder: one series of located slices.
    bool dicom = o_.format == Format::Dicom && fs::is_directory(target, error);
    if (!dicom && fs::is_directory(target, error))
      throw PairError("--stack writes one NIfTI file, and " + target.string() +
                      " is a folder: name the file (ending in .nii or .nii.gz), or give --format dcm "
                      "for a DICOM series in the folder");
    Format format = dicom ? Format::Dicom : formatFor(target);
    if (format != Format::Nifti && format != Format::NiftiGz && !dicom)
      throw PairError(
          "--stack writes a NIfTI volume (OUTPUT ending in .nii or .nii.gz) or, with --format dcm, "
          "a DICOM series into the folder OUTPUT");
    std::vector<fs::path> firstFiles = pairsIn(input);
    if (firstFiles.size() > kMaxStackSlices)
      throw PairError(std::to_string(firstFiles.size()) +
                      " pairs are more than a NIfTI-1 volume holds (32767)");
    std::vector<Picture> slices;
    bool complete = true;
    for (const fs::path& im2 : firstFiles) try {
        slices.push_back(pairs::readPair(im2));
      } catch (const std::exception& e) {
        err_ << kToolName << ": " << im2.filename().string() << ": " << pairs::failureMessage(e) << '\n';
        complete = false;
      }
    if (!complete) throw PairError("nothing written: the stack needs every pair of " + input.string());
    if (dicom) {
      located_ = true;
      return folder(input);
    }
    writeNifti(slices, format, target, input.filename().string());
    if (!o_.quiet)
      out_ << target.string() << ": " << slices.size() << " slices, "
           << firstFiles.front().filename().string() << " (slice 0) to "
           << firstFiles.back().filename().string() << '\n';
    return 0;
  }

  void writeNifti(const std::vector<Picture>& slices, Format format, const fs::path& target,
                  const std::string& name) {
    double pixel = o_.pixelMm.value_or(1);
    Spacing spacing{pixel, o_.sliceMm.value_or(pixel)};
    pairs::TemporaryFile file(target);
    ByteSink toFile = [&](const unsigned char* bytes, std::size_t count) { file.write(bytes, count); };
    if (format == Format::NiftiGz) {
      GzipSink gzip(toFile);
      exporter::writeNifti(slices, spacing, "mriview " + name,
                           [&](const unsigned char* bytes, std::size_t count) { gzip.write(bytes, count); });
      gzip.finish();
    } else {
      exporter::writeNifti(slices, spacing, "mriview " + name, toFile);
    }
    file.place(target, o_.force);
  }

  void write(const Picture& picture, Format format, const fs::path& target, const std::string& name) {
    switch (format) {
      case Format::Nifti:
      case Format::NiftiGz:
        return writeNifti({picture}, format, target, name);
      case Format::Png:
        return pairs::writeFile(target, pngFile(picture), o_.force);
      case Format::Dicom: {
        pairs::TemporaryFile file(target);
        // A folder is one series: its description is the folder's, each file an instance of it.
        try {
          writeDicom(file.descriptor(), picture,
                     {"mriview " + (series_ ? fs::path(o_.input).filename().string() : name), o_.pixelMm,
                      series_.value_or(newDicomSeries()), instance_, sliceMm()});
        } catch (const PairError& e) {
          throw PairError("cannot write " + target.string() + ": " + e.what());
        }
        return file.place(target, o_.force);
      }
    }
  }

  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  // A folder's slices are located when --spacing says they are a volume, or for --stack.
  std::optional<double> sliceMm() const {
    if (!series_ || !(located_ || o_.sliceMm)) return std::nullopt;
    return o_.sliceMm.value_or(o_.pixelMm.value_or(1));
  }

  std::optional<DicomSeriesIds> series_;  // a folder's
  bool located_ = false;
  int instance_ = 1;
};

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    Options o = parseOptions(args);
    if (cli::answeredHelpOrVersion(kProgram, o.help, o.version, out)) return 0;
    // Pairs in a disk image are read from a scratch copy, named as the person named them.
    if (const auto spot = disk::imageSpot(o.input, false)) {
      disk::ScratchFolder scratch;
      o.input = disk::copyOut(*spot, scratch.path()).string();
      const std::string copied = o.input;
      disk::SpotLines outLines(out, copied, spot->text), errLines(err, copied, spot->text);
      std::ostream spotOut(&outLines), spotErr(&errLines);
      return Exporter(o, spotOut, spotErr).start();
    }
    if (disk::imageSpot(o.input, true)) {
      try {
        disk::DiskImage::read(o.input);
        throw PairError(o.input + " is a disk image: name a folder or a pair in it (" + o.input +
                        ":\\MRIDATA\\)");
      } catch (const disk::ImageError&) {
      }
    }
    return Exporter(o, out, err).start();
  } catch (const std::exception& e) {
    err << kToolName << ": " << pairs::failureMessage(e) << '\n';
    return 1;
  }
}

}  // namespace exporter

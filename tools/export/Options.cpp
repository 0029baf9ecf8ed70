#include "tools/export/Options.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "pairs/Arguments.h"

namespace exporter {

using pairs::PairError;

const char* const kHelpText = R"(Usage: mriview-export [OPTIONS] INPUT OUTPUT

Writes the slices of the mriview slice viewer (pairs of data files NAME.IM2 and
NAME.IM3) in formats that today's tools read, with the samples exactly as
stored: the 256 x 251 picture the viewer draws, rows 0-250, as signed 16-bit
numbers. mriview-import --as-stored reads every one of them back into the same
picture.

INPUT is a pair (its NAME.IM2; NAME.IM3 must lie beside it) or a folder of pairs,
also in a PC-98 disk image: IMAGE:\FOLDER\ or IMAGE:\FOLDER\NAME.IM2 (IMAGE:N:\...
for partition N).
OUTPUT names the file to write; its ending gives the format:
  .nii, .nii.gz  NIfTI-1, int16; one pair is a volume of one slice. Oriented
                 as mriview-import takes it back: an axial slice seen from the
                 feet, the picture's columns toward the patient's left, its rows
                 toward the back
  .png           16-bit grey PNG; only for pictures without negative samples
  .dcm           DICOM Secondary Capture, int16, MONOCHROME2
For a folder of pairs, OUTPUT is a folder that exists and --format names the
format: each pair NAME.IM2 becomes OUTPUT/NAME.nii (or .nii.gz, .png, .dcm), in
name order, with progress; a pair that cannot be exported is named and skipped.
With a single pair, OUTPUT may also be a folder (with --format).

The NIfTI and DICOM files carry the viewer's start-up window (level 1500, width
2000: samples 500 to 2500) as their display range.

Options:
  -t, --format FMT     nii, nii.gz, png or dcm, for an OUTPUT folder
      --stack          the pairs of the INPUT folder, in name order, become the
                       slices of one NIfTI volume OUTPUT (.nii or .nii.gz),
                       slice 0 at the bottom, or with --format dcm and a
                       folder OUTPUT one DICOM series of located slices;
                       nothing is written if any pair cannot be read
      --pixel MM       the picture's pixel size in millimetres (default 1; the
                       pairs do not record it); written into NIfTI and DICOM
      --spacing MM     the distance between stacked slices in millimetres
                       (default: the pixel size); with a folder to DICOM, the
                       pairs are taken as the slices of one volume, in name
                       order from the bottom, and each file gets its position
                       and orientation (without it they are a plain stack).
                       A folder to DICOM is one study and one series, its
                       files numbered in name order
  -f, --force          replace existing files (otherwise they are never touched)
  -q, --quiet          no progress and no summary
  -h, --help           this text
      --version        the version

Exit status: 0 when everything was exported, 1 when anything failed (each
failure is one line on standard error).
)";

namespace {

std::string lowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

double parseMillimetres(const std::string& text, const std::string& option) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isfinite(value) || value <= 0)
    throw PairError(option + " needs a size in millimetres above 0, not '" + text + "'");
  return value;
}

Format parseFormat(const std::string& text) {
  std::string name = lowerCase(text.starts_with(".") ? text : "." + text);
  for (Format f : {Format::Nifti, Format::NiftiGz, Format::Png, Format::Dicom})
    if (name == extensionOf(f)) return f;
  throw PairError("--format must be nii, nii.gz, png or dcm, not '" + text + "'");
}

// Returns false when the argument is not an option this function knows.
bool applyOption(const std::string& arg, pairs::Arguments& in, Options& o) {
  if (arg == "-t" || arg == "--format")
    o.format = parseFormat(in.value(arg));
  else if (arg == "--pixel")
    o.pixelMm = parseMillimetres(in.value(arg), arg);
  else if (arg == "--spacing")
    o.sliceMm = parseMillimetres(in.value(arg), arg);
  else if (arg == "--stack")
    o.stack = true;
  else if (arg == "-f" || arg == "--force")
    o.force = true;
  else if (arg == "-q" || arg == "--quiet")
    o.quiet = true;
  else if (arg == "-h" || arg == "--help")
    o.help = true;
  else if (arg == "--version")
    o.version = true;
  else
    return false;
  return true;
}

}  // namespace

std::optional<Format> formatOfName(const std::string& name) {
  std::string lower = lowerCase(name);
  for (Format f : {Format::NiftiGz, Format::Nifti, Format::Png, Format::Dicom})
    if (lower.size() > std::string(extensionOf(f)).size() && lower.ends_with(extensionOf(f))) return f;
  return std::nullopt;
}

const char* extensionOf(Format format) {
  switch (format) {
    case Format::Nifti:
      return ".nii";
    case Format::NiftiGz:
      return ".nii.gz";
    case Format::Png:
      return ".png";
    case Format::Dicom:
      return ".dcm";
  }
  return "";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> positional = pairs::positionalArguments(
      args, [&o](const std::string& arg, pairs::Arguments& in) { return applyOption(arg, in, o); });
  if (o.help || o.version) return o;
  if (positional.size() != 2) throw PairError("needs INPUT and OUTPUT (see --help)");
  o.input = positional[0];
  o.output = positional[1];
  return o;
}

}  // namespace exporter

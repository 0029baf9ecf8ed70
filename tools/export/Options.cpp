#include "tools/export/Options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "cli/CommandLine.h"
#include "pairs/Picture.h"

namespace exporter {

using pairs::PairError;

namespace {

constexpr std::string_view kBefore = R"(Usage: mriview-export [OPTIONS] INPUT OUTPUT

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
)";

constexpr cli::Option kOptions[] = {
    {"-t, --format", "FMT", "nii, nii.gz, png or dcm, for an OUTPUT folder"},
    {"--stack", "",
     "the pairs of the INPUT folder, in name order, become the\nslices of one NIfTI volume OUTPUT (.nii or "
     ".nii.gz),\nslice 0 at the bottom, or with --format dcm and a\nfolder OUTPUT one DICOM series of "
     "located slices;\nnothing is written if any pair cannot be read"},
    {"--pixel", "MM",
     "the picture's pixel size in millimetres (default 1; the\npairs do not record it); written into NIfTI "
     "and DICOM"},
    {"--spacing", "MM",
     "the distance between stacked slices in millimetres\n(default: the pixel size); with a folder to DICOM, "
     "the\npairs are taken as the slices of one volume, in name\norder from the bottom, and each file gets "
     "its position\nand orientation (without it they are a plain stack).\nA folder to DICOM is one study and "
     "one series, its\nfiles numbered in name order"},
    cli::kForce,
    cli::kQuiet,
    cli::kHelp,
    cli::kVersion,
};

constexpr std::string_view kAfter = R"(
Exit status: 0 when everything was exported, 1 when anything failed (each
failure is one line on standard error).
)";

}  // namespace

const cli::Program kProgram{"mriview-export", kBefore, kOptions, kAfter, 23, true, " (see --help)"};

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

void apply(const cli::Given& given, Options& o) {
  const std::string_view name = given.name;
  if (name == "--format")
    o.format = parseFormat(given.values[0]);
  else if (name == "--pixel")
    o.pixelMm = parseMillimetres(given.values[0], given.typed);
  else if (name == "--spacing")
    o.sliceMm = parseMillimetres(given.values[0], given.typed);
  else {
    o.stack |= name == "--stack";
    o.force |= name == "--force";
    o.quiet |= name == "--quiet";
    o.help |= name == "--help";
    o.version |= name == "--version";
  }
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
  const cli::CommandLine line = cli::read(kProgram, args);
  for (const cli::Given& given : line.options) apply(given, o);
  const std::vector<std::string>& positional = line.arguments;
  if (o.help || o.version) return o;
  if (positional.size() != 2) throw PairError("needs INPUT and OUTPUT (see --help)");
  o.input = positional[0];
  o.output = positional[1];
  return o;
}

}  // namespace exporter

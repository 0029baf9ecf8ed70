#include <charconv>
#include <cmath>
#include <map>

#include "cli/CommandLine.h"
#include "tools/import/Program.h"
#include "volume/Volume.h"

namespace importer {

namespace {

constexpr std::string_view kBefore = R"(Usage: mriview-import [OPTIONS] INPUT [DIR/]NAME
       mriview-import [OPTIONS] DICOM... [DIR/]NAME
       mriview-import --phantom [DIR/]NAME

Turns one slice of an MRI image into the data files NAME.IM2 and NAME.IM3 of the
mriview slice viewer (put them in MRIDATA/ beside the viewer).

INPUT is told apart by its contents:
  NIfTI     NIfTI-1 or NIfTI-2, one .nii or a .hdr with its .img, gzipped or
            not; uint8, int8, int16, uint16, int32, uint32, float32, float64;
            scl_slope/scl_inter applied; oriented by the sform, else the qform,
            else taken as stored (a form holding a non-finite number counts as
            absent, a non-finite voxel size as 1 mm)
  Analyze   7.5, a .hdr with its .img (either may be named); the patient's
            left at increasing x, as its tools store it
  DICOM     monochrome images (8, 12 or 16 bits; uncompressed, JPEG, JPEG-LS
            and RLE through DCMTK, JPEG 2000 lossless and lossy through OpenJPEG);
            rescale applied (an enhanced image's per frame); Siemens mosaics
            unpacked into their slices. A file, several files, folders
            (searched through; files without DICOM's "DICM" marker that
            DCMTK cannot read as ACR-NEMA, and those holding no monochrome
            image, are passed over), a DICOMDIR (the files it lists) or a
            .zip archive (read without unpacking) make up series: each
            series' images are stacked by their position along the slice
            normal into an oriented volume, cut by default in the plane they
            were taken in;
            a missing slice is kept empty and named on standard error. Images
            at the same position (echoes, time points) are volumes (--volume).
            Images without a position are stacked in instance order and shown
            as stored
  FreeSurfer .mgh or .mgz; uchar, short, int, float; frames are volumes
  NRRD      .nrrd, or a .nhdr with its data (through Teem); one value a voxel
  MINC      .mnc, MINC1 or MINC2 (through libminc); scaled to real values
            (each slice's own scaling where it has one); time points are
            volumes
  MetaImage .mha, or a .mhd with its data file beside it; zlib-compressed
            or not; one value a voxel; a 4-D series' volumes (--volume)
  PAR/REC   Philips' .PAR with its .REC (either may be named); the images at
            each slice are volumes (--volume)
  TIFF      grey pages of 8 or 16 bits, a stack of them shown as stored
  JPEG      grey, shown as stored
  PGM       binary (P5) or plain (P2), 8 or 16 bits
  PNG       grey, 1 to 16 bits (alpha ignored)
NAME is an MS-DOS (8.3) name of 1 to 8 letters, digits or !#$%&'()-@^_`{}~ (a trailing
.IM2 is dropped); the files are written in capitals into DIR (default: the
current directory), which must exist.

Options:
)";

constexpr cli::Option kOptions[] = {
    {"-p, --plane", "PLANE",
     "axial, coronal or sagittal; oriented volumes only\n(default: axial, or the plane a DICOM series lies "
     "in)"},
    {"-s, --slice", "N",
     "the slice, from 0, counted from the patient's feet\n(axial), back (coronal) or left (sagittal), "
     "whichever\nway the file stores them (default: the middle one).\nDICOM slices lie at their positions: a "
     "missing slice\nis kept as an empty one and named on standard error"},
    {"-a, --all", "",
     "every slice of the plane; NAME is then a prefix and the\nfiles are NAME followed by the slice number "
     "with at least\n3 digits (BRAIN000.IM2, BRAIN001.IM2, ...), so the prefix\nhas at most 5 characters (4 "
     "beyond 999 slices). The\nviewer's file list shows 300 lines of a folder (\"..\",\nsubfolders, .IM2 "
     "files): when DIR cannot list them all,\nthey go into subfolders of at most 299 pairs, each "
     "named\nafter its first pair (BRAIN000/, BRAIN299/, ...)"},
    {"--one-folder", "", "with --all: every pair in DIR, even beyond what the file\nlist shows"},
    {"-r, --range", "LOW HIGH",
     "map LOW..HIGH (the file's units) linearly onto the samples\n500..2500; default: the display window the "
     "file states\n(DICOM's window centre and width, the first of several;\nNIfTI's cal_min..cal_max when "
     "set and cal_max is above\ncal_min), else the 0.5th to the 99.5th percentile of the\nwhole volume "
     "leaving out padding (DICOM's pixel padding\nvalue, a signed type's lowest value), so every slice "
     "of\nit gets the same mapping. Values beyond go on linearly,\nclamped to 0..4095"},
    {"--window", "C W",
     "the same for the window of centre C and width W, i.e. the\nrange C-W/2..C+W/2 (CT: --window 40 80 for "
     "the brain)"},
    {"--full-range", "",
     "map onto 0..4095 instead of 500..2500 (and by default\nfrom the percentiles, not the file's window)"},
    {"--as-stored", "",
     "take the samples unchanged: whole numbers from -32768 to\n32767 (scaling of the file applied), no "
     "mapping, no\nclamping, no inversion, placed pixel for pixel (voxel sizes\nignored); for files that "
     "already hold viewer samples, such\nas those mriview-export writes"},
    {"--volume", "N",
     "the volume of a 4-D NIfTI series, or of the images at\neach position of a DICOM series, from 0 "
     "(default 0)"},
    {"--component", "N",
     "the component of a 5-D NIfTI image (vectors, tensors:\nits fifth dimension), from 0; without it the "
     "first is\ntaken and standard error says so"},
    {"--series", "N",
     "the DICOM series numbered N; with several series and no\n--series, they are listed (number, "
     "description, image\ncount) on standard output. Numbers are the series'\nown when they tell them apart, "
     "else 1, 2, ..."},
    {"--neurological", "",
     "patient's left on the left of axial and coronal pictures\n(default: radiological, patient's right on "
     "the left)"},
    cli::kForce,
    cli::kQuiet,
    {"--phantom", "", "write a synthetic test picture with known samples instead"},
    {"--to", "IMAGE[:\\FOLDER\\]",
     "\nput the pairs into a PC-98 disk image (.hdm .fdi .d88\n.nfd .hdi .nhd; IMAGE:N:\\FOLDER\\ for "
     "partition N), in\nFOLDER (made when missing); the image is rewritten whole\nor not at all"},
    {"--new-floppy", "IMAGE",
     "\nmake an empty 2HD floppy image (.fdi: Anex86's, else raw\nsectors as .hdm), formatted as MS-DOS for "
     "the PC-98"},
    cli::kHelp,
    cli::kVersion,
};

constexpr std::string_view kAfter = R"(
Samples and the viewer's window: the viewer starts with level 1500 and width 2000,
which spans the samples 500 to 2500, so a picture imported with the default mapping
or --range shows right away, the range's low end black and its high end at the top
of the colour table. After --full-range, level 2048 and width 4096 show the range
(0..4095). After --as-stored the file's own samples decide.

Pictures: the slice is fitted into 256 x 251 pixels with its aspect kept (voxel
sizes from the file), centred and padded with 0. Axial slices are seen from the
feet, anterior at the top; coronal ones from the front; sagittal ones with the
face on the left; coronal and sagittal ones have the top of the head at the top.
DICOM images without a position, PGM and PNG pictures are shown as stored.

Files: 65536 bytes each, 128 rows of 256 signed 16-bit little-endian samples;
NAME.IM2 holds picture rows 0-127, NAME.IM3 rows 127-254 (rows past 250 are 0),
which the viewer draws as rows 0-250 in one piece.

Exit status: 0 on success, 1 on any error (one line on standard error).
)";

}  // namespace

const cli::Program kProgram{"mriview-import", kBefore, kOptions, kAfter, 23, true, " (see --help)"};

namespace {

int parseInt(const std::string& text, const std::string& option) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw ImportError(option + " needs a whole number, not '" + text + "'");
  return value;
}

double parseReal(const std::string& text, const std::string& option) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isfinite(value))
    throw ImportError(option + " needs a number, not '" + text + "'");
  return value;
}

Plane parsePlane(const std::string& text) {
  static const std::map<std::string, Plane> kPlanes{
      {"axial", Plane::Axial}, {"coronal", Plane::Coronal}, {"sagittal", Plane::Sagittal}};
  auto found = kPlanes.find(text);
  if (found == kPlanes.end())
    throw ImportError("--plane must be axial, coronal or sagittal, not '" + text + "'");
  return found->second;
}

void apply(const cli::Given& given, Command& o) {
  const std::string_view name = given.name;
  const std::vector<std::string>& values = given.values;
  if (name == "--plane")
    o.plane = parsePlane(values[0]);
  else if (name == "--slice")
    o.slice = parseInt(values[0], given.typed);
  else if (name == "--volume")
    o.volume = parseInt(values[0], given.typed);
  else if (name == "--component")
    o.component = parseInt(values[0], given.typed);
  else if (name == "--series")
    o.series = parseInt(values[0], given.typed);
  else if (name == "--range") {
    double low = parseReal(values[0], given.typed);
    double high = parseReal(values[1], given.typed);
    if (!(high > low)) throw ImportError(given.typed + " needs LOW below HIGH");
    o.range = IntensityRange{low, high};
  } else if (name == "--window") {
    double centre = parseReal(values[0], given.typed);
    double width = parseReal(values[1], given.typed);
    if (!(width > 0)) throw ImportError(given.typed + " needs a WIDTH above 0");
    o.window = IntensityRange{centre - width / 2, centre + width / 2};
  } else if (name == "--to")
    o.to = values[0];
  else if (name == "--new-floppy")
    o.newFloppy = values[0];
  else {
    o.fullRange |= name == "--full-range";
    o.asStored |= name == "--as-stored";
    o.all |= name == "--all";
    o.oneFolder |= name == "--one-folder";
    o.neurological |= name == "--neurological";
    o.force |= name == "--force";
    o.quiet |= name == "--quiet";
    o.phantom |= name == "--phantom";
    o.help |= name == "--help";
    o.version |= name == "--version";
  }
}

void checkCombinations(const Command& o) {
  if (o.help || o.version) return;
  if (o.all && o.slice) throw ImportError("--slice and --all exclude each other");
  if (o.oneFolder && !o.all) throw ImportError("--one-folder goes with --all");
  if (o.asStored && (o.range || o.window || o.fullRange))
    throw ImportError(std::string("--as-stored and ") +
                      (o.range    ? "--range"
                       : o.window ? "--window"
                                  : "--full-range") +
                      " exclude each other");
  if (o.range && o.window) throw ImportError("--range and --window exclude each other");
  if (o.slice && *o.slice < 0) throw ImportError("--slice must not be negative");
  if (o.volume && *o.volume < 0) throw ImportError("--volume must not be negative");
  if (o.newFloppy && (!o.output.empty() || !o.inputs.empty() || o.phantom))
    throw ImportError("--new-floppy makes an empty floppy image and takes nothing else");
  if (o.newFloppy) return;
  if (o.to && o.output.find('/') != std::string::npos)
    throw ImportError("with --to, NAME is the pair's name alone: the folder goes in --to IMAGE:\\FOLDER\\");
  if (o.output.empty())
    throw ImportError(o.phantom ? "--phantom needs [DIR/]NAME" : "needs INPUT and [DIR/]NAME (see --help)");
}

}  // namespace

Command parseOptions(const std::vector<std::string>& args) {
  Command o;
  cli::CommandLine line = cli::read(kProgram, args);
  for (const cli::Given& given : line.options) apply(given, o);
  std::vector<std::string>& positional = line.arguments;
  if (o.phantom && positional.size() > 1) throw ImportError("too many arguments (see --help)");
  if (o.phantom && positional.size() == 1) {
    o.output = positional[0];
  } else if (positional.size() >= 2) {
    o.output = positional.back();
    positional.pop_back();
    o.inputs = positional;
  } else {
    o.inputs = positional;
  }
  checkCombinations(o);
  return o;
}

}  // namespace importer

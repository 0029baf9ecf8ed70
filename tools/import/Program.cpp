#include "tools/import/Program.h"

#include <sstream>

#include "disk/DiskImage.h"
#include "disk/transfer/ImageTransfer.h"
#include "import/Importer.h"
#include "import/dicom/DicomSeries.h"
#include "pairs/Failure.h"

namespace importer {
namespace {

constexpr const char* kToolName = "mriview-import";

int failed(std::ostream& err, const std::string& message) {
  err << kToolName << ": " << message << '\n';
  return 1;
}

// The pairs made in a scratch folder as for any folder, then carried into the image in one step.
void importIntoImage(Command o, std::ostream& out, std::ostream& err) {
  const auto spot = disk::imageSpot(*o.to, true);
  if (!spot) throw ImportError("--to " + *o.to + ": no such disk image (make one with --new-floppy)");
  disk::ScratchFolder scratch;
  o.output = (scratch.path() / o.output).string();
  std::string place = *o.to;
  if (place.back() != '\\' && place.back() != '/' && !spot->names.empty()) place += '\\';
  if (spot->names.empty() && place.find(':') == std::string::npos) place += ":\\";
  // What was written is said once it is in the image; progress goes on as it comes.
  std::ostringstream written;
  {
    const std::string made = scratch.path().string() + "/";
    disk::SpotLines outLines(written, made, place), errLines(err, made, place);
    std::ostream spotOut(&outLines), spotErr(&errLines);
    importPairs(o, spotOut, spotErr);
  }
  disk::copyIn(scratch.path(), *spot, o.force);
  out << written.str();
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    Command o = parseOptions(args);
    if (cli::answeredHelpOrVersion(kProgram, o.help, o.version, out)) return 0;
    if (o.newFloppy) {
      disk::makeFloppy(*o.newFloppy, o.force);
      if (!o.quiet)
        out << *o.newFloppy << ": an empty 2HD floppy (77 cylinders, 2 heads, 8 sectors of 1,024 bytes), "
            << "formatted as MS-DOS for the PC-98\n";
      return 0;
    }
    if (o.to)
      importIntoImage(o, out, err);
    else
      importPairs(o, out, err);
    return 0;
  } catch (const SeriesChoiceError& e) {
    out << e.listing;
    return failed(err, e.what());
  } catch (const std::exception& e) {
    return failed(err, pairs::failureMessage(e));
  }
}

}  // namespace importer

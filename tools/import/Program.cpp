#include "tools/import/Program.h"

#include "import/Importer.h"
#include "import/dicom/DicomSeries.h"
#include "pairs/Arguments.h"
#include "pairs/Failure.h"

namespace importer {
namespace {

constexpr const char* kToolName = "mriview-import";

int failed(std::ostream& err, const std::string& message) {
  err << kToolName << ": " << message << '\n';
  return 1;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    Options o = parseOptions(args);
    if (pairs::answeredHelpOrVersion(o.help, o.version, kHelpText, kToolName, out)) return 0;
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

#include "export/ExportFixtures.h"

#include <sstream>

#include "pairs/DataFiles.h"
#include "tools/export/Export.h"

namespace exporter::testing {

pairs::Picture codedPicture(bool negatives) {
  pairs::Picture p;
  for (int r = 0; r < pairs::kPictureRows; ++r)
    for (int c = 0; c < pairs::kPictureColumns; ++c)
      p.at(r, c) = static_cast<std::int16_t>((r * 131 + c * 7) % 32768 - (negatives ? 8192 : 0));
  return p;
}

std::string writeTestPair(const ScratchDir& dir, const std::string& name, const pairs::Picture& picture) {
  pairs::writePair(pairs::resolvePair(dir.path(), name, false), pairs::layoutPicture(picture));
  return dir / (name + ".IM2");
}

RunResult runExport(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = run(args, out, err);
  return {status, out.str(), err.str()};
}

RunResult importAsStored(const std::string& input, const std::string& output,
                         const std::vector<std::string>& more) {
  std::vector<std::string> args{"--as-stored", "--quiet", input, output};
  args.insert(args.end(), more.begin(), more.end());
  return importer::testing::runTool(args);
}

}  // namespace exporter::testing

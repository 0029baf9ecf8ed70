#pragma once
// Pairs to export, written as the importer writes them, and the exporter run in-process.

#include <string>
#include <vector>

#include "import/ImportFixtures.h"
#include "pairs/Picture.h"

namespace exporter::testing {

using importer::testing::readBytes;
using importer::testing::RunResult;
using importer::testing::ScratchDir;
using importer::testing::writeBytes;

// Every sample tells its row and column apart from most others; with negatives, a quarter of them
// are below 0.
pairs::Picture codedPicture(bool negatives);

// NAME.IM2 and NAME.IM3 in dir; returns the path of the first.
std::string writeTestPair(const ScratchDir& dir, const std::string& name, const pairs::Picture& picture);

RunResult runExport(const std::vector<std::string>& args);
// mriview-import --as-stored INPUT DIR/NAME, in-process.
RunResult importAsStored(const std::string& input, const std::string& output,
                         const std::vector<std::string>& more = {});

}  // namespace exporter::testing

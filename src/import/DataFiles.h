#pragma once
// The data files come from the pair library shared with the exporter.

#include "pairs/DataFiles.h"

namespace importer {

using pairs::kDataFileBytes;
using pairs::DataFilePair;
using pairs::dosBaseName;
using pairs::kFileRows;
using pairs::layoutPicture;
using pairs::PairPaths;
using pairs::resolvePair;
using pairs::kSecondFileFirstRow;
using pairs::writePair;

}  // namespace importer

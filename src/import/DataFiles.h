#pragma once
// The data files come from the pair library shared with the exporter.

#include "pairs/DataFiles.h"

namespace importer {

using pairs::dataFileBytes;
using pairs::DataFilePair;
using pairs::dosBaseName;
using pairs::fileRows;
using pairs::layoutPicture;
using pairs::PairPaths;
using pairs::resolvePair;
using pairs::secondFileFirstRow;
using pairs::writePair;

}  // namespace importer

#pragma once
// An import: the pair of one slice, of every slice (--all) or of the phantom, as the options ask.

#include <ostream>

#include "import/Options.h"

namespace importer {

// What it wrote goes to out, its progress to err. Throws ImportError (a SeriesChoiceError, with
// the series listed, when the inputs hold several) for what it refuses.
void importPairs(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace importer

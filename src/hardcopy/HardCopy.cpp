#include "hardcopy/HardCopy.h"

namespace hardcopy {

// The screen dump is not in place yet; until then COPY prints nothing.
void HardCopy::HARD_COPY() {}

}  // namespace hardcopy

#include "pc98/Dos.h"

namespace pc98 {

Dos::Dos(std::vector<DriveMapping> drives, Clock& clock) : drives_(std::move(drives)), clock_(clock) {}

}  // namespace pc98

#include "device/Library.h"

namespace device {

Library::Library(pc98::Machine& machine, graphics::Driver& driver) : machine_(machine), driver_(driver) {}

}  // namespace device

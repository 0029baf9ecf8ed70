#include "graphics/Interface.h"

#include "pc98/Machine.h"

namespace graphics {

Interface::Interface(pc98::Machine& machine, Driver& driver, const InterfaceLinks& links)
    : machine_(machine), driver_(driver), links_(links) {}

}  // namespace graphics

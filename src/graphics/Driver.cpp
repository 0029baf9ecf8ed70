#include "graphics/Driver.h"

#include "pc98/Machine.h"

namespace graphics {

Driver::Driver(pc98::Machine& machine) : machine_(machine) {}

void Driver::GRAPHICS_DRIVER(uint16_t code, const RequestBlock& block) {
  if (code == DRV_FIGURE_ALIAS) code = DRV_FIGURE;
  if (code > DRV_FIGURE) return;
  state_.request = block;
  state_.lastStatus = run(code);
}

uint8_t Driver::run(uint16_t) { return kDone; }

}  // namespace graphics

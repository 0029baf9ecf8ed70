// The mouse routines: thin calls to the mouse driver, which is looked for once more when the
// device library has not found it yet.
#include "graphics/Convert.h"
#include "graphics/Interface.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"

namespace graphics {

bool Interface::mouseReady() {
  if (links_.mousePresent == 0 && machine_.mouse().reset() != 0) links_.mousePresent = 1;
  return links_.mousePresent != 0;
}

void Interface::GR_MOUSE_LIMITS(int32_t xmin, int32_t xmax, int32_t ya, int32_t yb) {
  if (!mouseReady()) return;
  machine_.mouse().setRangeX(low16(xmin), low16(xmax));
  machine_.mouse().setRangeY(screenRow(ya), screenRow(yb));
}

void Interface::GR_MOUSE_RATIO(int32_t h, int32_t v) {
  if (!mouseReady()) return;
  machine_.mouse().setRatio(low16(h), low16(v));
}

void Interface::GR_MOUSE_SET(int32_t x, int32_t y) {
  if (!mouseReady()) return;
  machine_.mouse().setPosition(low16(x), screenRow(y));
}

void Interface::GR_MOUSE_WHERE(int32_t& x, int32_t& y) {
  if (!mouseReady()) {
    GR_WHERE(x, y);
    return;
  }
  const pc98::MouseStatus status = machine_.mouseStatus();
  x = result16(status.x);
  y = result16(399 - status.y);
}

}  // namespace graphics

#include "graphics/Interface.h"

#include "graphics/Convert.h"
#include "pc98/Machine.h"

namespace graphics {

const std::array<Pattern, 16> PatternTable{{
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00},
    {0x11, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00},
    {0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55},
    {0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},
    {0x11, 0xFF, 0x11, 0x11, 0x11, 0xFF, 0x11, 0x11},
    {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF},
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF},
    {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
}};

Interface::Interface(pc98::Machine& machine, Driver& driver, const InterfaceLinks& links)
    : machine_(machine), driver_(driver), links_(links) {}

void Interface::request(uint16_t code) {
  driver_.GRAPHICS_DRIVER(code, block_);
}

void Interface::GR_SCREEN(int32_t page, int32_t display) {
  block_ = {};
  block_.set8(0, 3);
  block_.set8(2, static_cast<uint8_t>(low8(page) - 1));
  const uint8_t d = low8(display);
  block_.set8(3, d == 2 ? 0x21 : d);
  request(DRV_SCREEN);
}

void Interface::GR_VIEW(int32_t xa, int32_t xb, int32_t ya, int32_t yb) {
  ViewCopy v{low16(xa), low16(xb), screenRow(ya), screenRow(yb)};
  sortPair(v.x1, v.x2);
  sortPair(v.y1, v.y2);
  state_.view = v;
  viewRequest(v);
}

void Interface::viewRequest(const ViewCopy& v) {
  block_ = {};
  block_.set16(0, v.x1);
  block_.set16(2, v.y1);
  block_.set16(4, v.x2);
  block_.set16(6, v.y2);
  block_.set8(8, 0xFF);
  block_.set8(9, 0xFF);
  request(DRV_VIEW);
}

void Interface::GR_GET_VIEW(int32_t& x1, int32_t& x2, int32_t& y1, int32_t& y2) const {
  x1 = result16(state_.view.x1);
  x2 = result16(state_.view.x2);
  y1 = result16(399 - state_.view.y1);
  y2 = result16(399 - state_.view.y2);
}

void Interface::GR_PALETTE(int32_t index, int32_t red, int32_t green, int32_t blue) {
  block_ = {};
  block_.set8(0, low8(index));
  block_.set16(1, low16(green) * 256 + low16(red) * 16 + low16(blue));
  request(DRV_PALETTE);
}

void Interface::GR_CLEAR(int32_t what) {
  const uint8_t w = low8(what);
  if (w == 3) viewRequest();
  block_ = {};
  block_.set8(0, w);
  request(DRV_CLEAR);
}

void Interface::GR_CLEAR_VIEW() {
  block_ = {};
  block_.set8(0, 2);
  request(DRV_CLEAR);
}

void Interface::GR_COLOR(int32_t colour) {
  state_.currentColour = low8(colour);
}

void Interface::GR_LINE_STYLE(int32_t index) {
  const int i = low16(index);
  if (i < 0 || i >= static_cast<int>(LineStyleTable.size())) return;
  state_.lineStyle = LineStyleTable[i];
}

void Interface::GR_MOVE(int32_t x, int32_t y) {
  state_.currentPosition = {low16(x), screenRow(y)};
}

void Interface::GR_WHERE(int32_t& x, int32_t& y) const {
  x = result16(state_.currentPosition.x);
  y = result16(399 - state_.currentPosition.y);
}

void Interface::GR_PSET(int32_t x, int32_t y, int32_t colour) {
  const ScreenPoint p{low16(x), screenRow(y)};
  block_ = {};
  block_.set16(0, p.x);
  block_.set16(2, p.y);
  block_.set8(4, low8(colour));
  request(DRV_PSET);
  state_.currentPosition = p;
}

}  // namespace graphics

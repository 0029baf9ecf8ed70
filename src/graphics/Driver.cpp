#include "graphics/Driver.h"

#include "graphics/Paint.h"
#include "pc98/BiosWorkArea.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Grcg.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Palette.h"

namespace graphics {

namespace {
using pc98::Display;
constexpr uint16_t kChargerModePort = pc98::Grcg::kModePort, kDisplayModePort = Display::kColourModePort;
constexpr uint16_t kModeFlipFlopPort = Display::kModeFlipFlopPort, kShownPagePort = Display::kShownPagePort;
constexpr uint16_t kDrawingPagePort = Display::kDrawingPagePort,
                   kControllerCommandPort = Display::kCommandPort;
constexpr uint16_t kPaletteIndexPort = pc98::Palette::kPorts[0], kGreenPort = pc98::Palette::kPorts[1];
constexpr uint16_t kRedPort = pc98::Palette::kPorts[2], kBluePort = pc98::Palette::kPorts[3];
constexpr uint8_t kDisplayStart = Display::kStart, kDisplayBlank = Display::kStop;
constexpr uint8_t kEgcPresentBit = pc98::bios::kEgcPresent,
                  kDisplayRecordedBit = pc98::bios::kDisplayRecorded;
constexpr uint8_t kClearText = 0x01, kClearGraphics = 0x02;
}  // namespace

Driver::Driver(pc98::Machine& machine)
    : machine_(machine), planes_(machine.memory()), paintWork_(std::make_unique<PaintWork>()) {}

Driver::~Driver() = default;

void Driver::GRAPHICS_DRIVER(uint16_t code, const RequestBlock& block) {
  if (code == DRV_FIGURE_ALIAS) code = DRV_FIGURE;
  if (code > DRV_FIGURE) return;
  state_.request = block;
  state_.lastStatus = run(code);
}

uint8_t Driver::run(uint16_t code) {
  switch (code) {
    case DRV_INIT:
      return init();
    case DRV_SCREEN:
      return screen();
    case DRV_VIEW:
      return view();
    case DRV_NOP:
      return nop();
    case DRV_PALETTE:
      return palette();
    case DRV_CLEAR:
      return clear();
    case DRV_PSET:
      return pset();
    case DRV_LINE:
      return line();
    case DRV_ELLIPSE:
      return ellipse();
    case DRV_PAINT:
      return paint();
    case DRV_TILE_PAINT:
      return tilePaint();
    case DRV_GET:
      return get();
    case DRV_PUT:
      return put();
    case DRV_CHAR:
      return character();
    default:
      return figure();
  }
}

uint8_t Driver::selectColour(uint8_t colourByte) const {
  return colourByte == 0xFF ? state_.foregroundColour : colourByte;
}

void Driver::programPalette() {
  for (int i = 0; i < 16; ++i) {
    const uint16_t word = state_.paletteWords[i];
    machine_.out8(kPaletteIndexPort, static_cast<uint8_t>(i));
    machine_.out8(kGreenPort, (word >> 8) & 15);
    machine_.out8(kRedPort, (word >> 4) & 15);
    machine_.out8(kBluePort, word & 15);
  }
}

uint8_t Driver::init() {
  machine_.out8(kChargerModePort, pc98::Grcg::kOff);
  if (machine_.memory().read8(pc98::bios::kSystemFlags) & kEgcPresentBit) {
    // Leave the EGC in a neutral state so that later charger writes behave as without it.
    machine_.out8(kDisplayModePort, 0x07);
    machine_.out8(kDisplayModePort, 0x05);
    machine_.out8(kChargerModePort, 0x80);
    machine_.out16(0x04A0, 0xFFF0);
    machine_.out16(0x04A8, 0xFFFF);
    machine_.out8(kChargerModePort, pc98::Grcg::kOff);
    machine_.out8(kDisplayModePort, 0x04);
    machine_.out8(kDisplayModePort, 0x06);
  }
  state_.chargerAvailable = 1;
  state_.paletteWords = kDefaultPalette;
  RequestBlock& r = state_.request;
  r = {};
  r.set8(0, 3);
  r.set8(3, 1);
  screen();
  state_.foregroundColour = 7;
  state_.backgroundColour = 0;
  state_.colourDepthPlanes = 4;
  machine_.out8(kDisplayModePort, Display::kAnalog16);
  state_.paletteWords = kDefaultPalette;
  programPalette();
  return kDone;
}

uint8_t Driver::screen() {
  const RequestBlock& r = state_.request;
  uint8_t display = r.get8(3);
  uint8_t shown = 0;
  if (display >= 0x20) {
    display -= 0x20;
    shown = 1;
  }
  state_.screenMode = r.get8(0);
  state_.drawingPage = r.get8(2) & 1;
  state_.displayPage = shown;
  state_.displayOn = display == 1 ? 1 : 0;
  machine_.out8(kDrawingPagePort, state_.drawingPage);
  pc98::Memory& memory = machine_.memory();
  const uint8_t flags = memory.read8(pc98::bios::kGraphicsFlags);
  machine_.out8(kControllerCommandPort, kDisplayStart);
  if (state_.displayOn) {
    memory.write8(pc98::bios::kGraphicsFlags, flags | kDisplayRecordedBit);
    machine_.out8(kShownPagePort, shown);
    machine_.out8(kModeFlipFlopPort, 0x02);
    machine_.out8(kModeFlipFlopPort, 0x08);
  } else {
    machine_.out8(kControllerCommandPort, kDisplayBlank);
    memory.write8(pc98::bios::kGraphicsFlags, flags & ~kDisplayRecordedBit);
  }
  programPalette();
  state_.viewRect = ViewRect{};
  return kDone;
}

uint8_t Driver::view() {
  const RequestBlock& r = state_.request;
  state_.viewRect = {r.gets16(0), r.gets16(2), r.gets16(4), r.gets16(6)};
  return kDone;
}

// The controller is idle whenever a request returns, so there is nothing to wait for.
uint8_t Driver::nop() {
  return kDone;
}

uint8_t Driver::palette() {
  const RequestBlock& r = state_.request;
  const uint8_t index = r.get8(0);
  if (index >= 16) return kDone;
  state_.paletteWords[index] = r.get16(1);
  programPalette();
  return kDone;
}

uint8_t Driver::clear() {
  const uint8_t what = state_.request.get8(0);
  if (what & kClearText) {
    machine_.console().put(0x1A);
    machine_.console().put(0x1E);
  }
  if (what & kClearGraphics) {
    state_.drawingColour = state_.backgroundColour;
    const ViewRect& v = state_.viewRect;
    planes_.fillRect(v.x1, v.y1, v.x2, v.y2, state_.drawingColour);
    machine_.out8(kChargerModePort, pc98::Grcg::kOff);
  }
  return kDone;
}

}  // namespace graphics

#include "pc98/Display.h"

#include "pc98/Memory.h"
#include "pc98/PortBus.h"

namespace pc98 {

Display::Display(PortBus& ports, Memory& memory) : memory_(memory) {
  ports.claimWrite(kCommandPort, [this](uint8_t v) { command(v); });
  ports.claimWrite(kShownPagePort, [this](uint8_t v) { state_.shownPage = v & 1; });
  ports.claimWrite(kDrawingPagePort, [this](uint8_t v) { memory_.selectDrawingPage(v & 1); });
  ports.claimWrite(kColourModePort, [this](uint8_t v) { colourMode(v); });
  ports.claimWrite(kModeFlipFlopPort, [this](uint8_t v) { state_.modeFlipFlop = v; });
  // The queue is empty and no figure is in progress: the stand-in draws at once.
  ports.claimRead(kStatusPort, [] { return uint8_t{0x04}; });
  ports.claimRead(kColourModePort, [this] { return uint8_t{state_.analog16 ? kAnalog16 : kDigital8}; });
}

void Display::command(uint8_t value) {
  if (value == kStart) state_.graphicsOn = true;
  if (value == kStop) state_.graphicsOn = false;
}

void Display::colourMode(uint8_t value) {
  if (value == kDigital8) state_.analog16 = false;
  if (value == kAnalog16) state_.analog16 = true;
}

}  // namespace pc98

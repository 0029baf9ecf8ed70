#include "pc98/Grcg.h"

#include "pc98/PortBus.h"

namespace pc98 {

Grcg::Grcg(PortBus& ports) {
  ports.claimWrite(kModePort, [this](uint8_t v) {
    state_.mode = v;
    state_.tileIndex = 0;
  });
  ports.claimWrite(kTilePort, [this](uint8_t v) {
    state_.tile[state_.tileIndex] = v;
    state_.tileIndex = (state_.tileIndex + 1) & 3;
  });
}

}  // namespace pc98

#include "pc98/SerialPort.h"

#include "pc98/PortBus.h"

namespace pc98 {

SerialPort::SerialPort(PortBus& ports, std::function<void(uint8_t)> send, std::function<void()> poll)
    : send_(std::move(send)), poll_(std::move(poll)) {
  ports.claimWrite(kBuiltIn.data, [this](uint8_t v) { send_(v); });
  ports.claimWrite(kBuiltIn.command, [this](uint8_t v) { command(v); });
  ports.claimRead(kBuiltIn.command, [this] { return status(); });
  // Clear-to-send and carrier on, no ring.
  ports.claimRead(kBuiltIn.signals, [] { return uint8_t{0x9F}; });
}

// After an internal reset the controller takes the next byte as its mode.
void SerialPort::command(uint8_t value) {
  if (state_.expectMode) {
    state_.mode = value;
    state_.expectMode = false;
  } else if (value & kInternalReset) {
    state_.expectMode = true;
  } else {
    state_.command = value;
  }
}

// DSR on; transmitter ready and empty.
uint8_t SerialPort::status() {
  if (state_.transmitterReady) return 0x85;
  poll_();
  return 0x80;
}

}  // namespace pc98

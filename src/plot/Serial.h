#pragma once
// The serial-line driver of the plot package: set-up of one of three 8251 channels and sending
// lines to a pen plotter. Time-outs run on the machine's interval timer; a time-out or ESC makes
// the rest of the output vanish until the line is opened again.
#include <array>
#include <cstdint>

#include "device/PortAccess.h"
#include "shared/Text.h"

namespace pc98 {
class Machine;
}

namespace plot {

class Serial {
 public:
  static constexpr int32_t kReady = 0;
  static constexpr int32_t kFailed = 9999;

  explicit Serial(pc98::Machine& machine) : machine_(machine), ports_(machine) {}
  Serial(const Serial&) = delete;
  Serial& operator=(const Serial&) = delete;

  // The driver under the plot package's SERIAL_OPEN and SERIAL_SEND_LINE (GraphicsSystem.h), which see to
  // the graphics system first. parity: 0 none, 1 odd, else even. timeoutMs: per byte, 0 waits for
  // ever.
  void open(int32_t channel, int32_t baudRate, int32_t dataBits, int32_t parity, int32_t stopBits,
            int32_t timeoutMs, int32_t& result);
  // The text up to its trimmed length, NUL bytes as blanks, then CR.
  void sendLine(int32_t channel, shared::Text text);

  bool aborted() const { return abort_; }

 private:
  struct Ports {
    uint16_t data, command, signal;
  };
  static bool portsOf(int32_t channel, Ports& ports);
  bool slowTimerClock();
  static bool baudIndexOf(int32_t baudRate, int32_t& baudIndex);
  void programBaudClock(int32_t clockHz, bool slowClock);
  void resetController(const Ports& ports, uint8_t mode);
  void disableInterrupts(int32_t channel, const Ports& ports);
  void storeMemorySwitches(uint8_t mode, int32_t baudIndex);
  bool clearToSend(const Ports& ports);
  void checkEscape();
  void sendByte(const Ports& ports, int32_t ticks, uint8_t byte);

  pc98::Machine& machine_;
  device::PortAccess ports_;
  std::array<int32_t, 3> timeoutTicks_{};
  bool abort_ = false;
};

}  // namespace plot

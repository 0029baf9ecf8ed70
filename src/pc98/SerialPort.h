#pragma once
// The built-in serial line's 8251 controller: data at 30h, command (read: status) at 32h, the
// modem signals at 33h. Its transmitter is ready unless a test holds it back, as a plotter off
// line would.
#include <array>
#include <cstdint>
#include <functional>

namespace pc98 {

class PortBus;

struct SerialPortState {
  uint8_t mode = 0;     // the byte after an internal reset
  uint8_t command = 0;  // the last command byte
  bool expectMode = false;
  bool transmitterReady = true;
};

class SerialPort {
 public:
  struct Channel {
    uint16_t data, command, signals;
  };
  static constexpr Channel kBuiltIn{0x30, 0x32, 0x33};
  // The channels of the two extension boards; none is fitted, so nobody claims their ports.
  static constexpr std::array<Channel, 2> kBoards{{{0xB1, 0xB3, 0xB0}, {0xB9, 0xBB, 0xB2}}};
  // Outside the controller: the built-in channel's interrupt enables and the interrupt mask.
  static constexpr uint16_t kInterruptEnablePort = 0x35;
  static constexpr uint16_t kInterruptMaskPort = 0x02;
  static constexpr uint8_t kInterruptLine = 0x10;

  static constexpr uint8_t kInternalReset = 0x40;           // command bit
  static constexpr uint8_t kStatusTransmitterReady = 0x01;  // status bit
  static constexpr uint8_t kSignalClearToSendOff = 0x40;    // signals are low active

  // send: a byte leaves on the line. poll: a look at a busy transmitter found nothing new.
  SerialPort(PortBus& ports, std::function<void(uint8_t)> send, std::function<void()> poll);

  const SerialPortState& state() const { return state_; }
  void setReady(bool ready) { state_.transmitterReady = ready; }

 private:
  void command(uint8_t value);
  uint8_t status();

  std::function<void(uint8_t)> send_;
  std::function<void()> poll_;
  SerialPortState state_;
};

}  // namespace pc98

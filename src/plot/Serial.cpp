#include "plot/Serial.h"

#include <algorithm>

#include "device/Library.h"
#include "pc98/Bios.h"
#include "pc98/BiosWorkArea.h"
#include "pc98/Display.h"
#include "pc98/DosProcess.h"
#include "pc98/IntervalTimer.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/SerialPort.h"

namespace plot {
namespace {

using pc98::IntervalTimer;
using pc98::SerialPort;
constexpr uint8_t kStatusTransmitterReady = SerialPort::kStatusTransmitterReady;
constexpr uint8_t kSignalClearToSendOff = SerialPort::kSignalClearToSendOff;
constexpr uint8_t kInternalReset = SerialPort::kInternalReset;
constexpr uint8_t kTransmitReceiveOn = 0x37;
constexpr uint16_t kChannel1InterruptEnables = SerialPort::kInterruptEnablePort;
constexpr uint16_t kInterruptMaskPort = SerialPort::kInterruptMaskPort;
constexpr uint8_t kChannel1InterruptLine = SerialPort::kInterruptLine;
constexpr uint16_t kTimerControlPort = IntervalTimer::kControlPort;
constexpr uint16_t kCounter2Port = IntervalTimer::kCounter2Port;
constexpr uint8_t kCounter2SquareWave = IntervalTimer::kCounter2SquareWave;
constexpr int32_t kClockFlagOffset = pc98::bios::kClockFlag;
constexpr uint8_t kSlowTimerClock = pc98::bios::kSlowTimerClock;
constexpr int32_t kTimerClockHz = IntervalTimer::kClockHz;
constexpr int32_t kSlowTimerClockHz = IntervalTimer::kSlowClockHz;
constexpr uint16_t kModePort = pc98::Display::kModeFlipFlopPort;
constexpr uint8_t kMemorySwitchWriteOn = pc98::Display::kMemorySwitchWriteOn;
constexpr uint8_t kMemorySwitchWriteOff = pc98::Display::kMemorySwitchWriteOff;
constexpr int32_t kTextSegment = pc98::AddressMap::kTextSegment;
constexpr int32_t kMemorySwitch1 = pc98::AddressMap::kMemorySwitch1;
constexpr int32_t kMemorySwitch2 = pc98::AddressMap::kMemorySwitch2;
constexpr uint8_t kEscape = 0x1B;
constexpr int32_t kLongestTicks = 0xFFFF;
// How much time one look at a busy transmitter lets pass while a time-out runs.
constexpr uint64_t kPollMs = 1;

uint8_t modeByte(int32_t dataBits, int32_t parity, int32_t stopBits) {
  const uint8_t stop = stopBits == 1 ? 0x40 : 0xC0;
  const uint8_t parityBits = parity == 0 ? 0x00 : parity == 1 ? 0x10 : 0x30;
  const uint8_t data = dataBits == 7 ? 0x08 : 0x0C;
  return static_cast<uint8_t>(stop | parityBits | data);
}

}  // namespace

bool Serial::portsOf(int32_t channel, Ports& ports) {
  static constexpr SerialPort::Channel kChannels[] = {SerialPort::kBuiltIn, SerialPort::kBoards[0],
                                                      SerialPort::kBoards[1]};
  if (channel < 1 || channel > 3) return false;
  const SerialPort::Channel& c = kChannels[channel - 1];
  ports = {c.data, c.command, c.signals};
  return true;
}

void Serial::open(int32_t channel, int32_t baudRate, int32_t dataBits, int32_t parity, int32_t stopBits,
                  int32_t timeoutMs, int32_t& result) {
  result = kFailed;
  Ports ports{};
  if (!portsOf(channel, ports)) return;
  const bool slowClock = slowTimerClock();
  const bool factor64 = baudRate <= (slowClock ? 2400 : 4800);
  const uint8_t mode = static_cast<uint8_t>(modeByte(dataBits, parity, stopBits) | (factor64 ? 0x03 : 0x02));
  int32_t baudIndex = 0;
  if (channel == 1) {
    if (!baudIndexOf(baudRate, baudIndex)) return;
    programBaudClock(baudRate * (factor64 ? 64 : 16), slowClock);
  }
  resetController(ports, mode);
  disableInterrupts(channel, ports);
  if (channel == 1) storeMemorySwitches(mode, baudIndex);
  timeoutTicks_[channel - 1] = std::clamp(timeoutMs / 10, 0, kLongestTicks);
  abort_ = false;
  int32_t status = 0;
  ports_.PORT_IN(ports.command, status);
  if (status != 0 && clearToSend(ports)) result = kReady;
}

bool Serial::slowTimerClock() {
  int32_t flag = 0;
  ports_.PEEK_BYTE(0, kClockFlagOffset, flag);
  return (flag & kSlowTimerClock) != 0;
}

// The built-in line runs at 75 × 2^k baud, k 0–7.
bool Serial::baudIndexOf(int32_t baudRate, int32_t& baudIndex) {
  for (int32_t k = 0; k <= 7; ++k) {
    if ((75 << k) != baudRate) continue;
    baudIndex = k;
    return true;
  }
  return false;
}

void Serial::programBaudClock(int32_t clockHz, bool slowClock) {
  const int32_t divisor = (slowClock ? kSlowTimerClockHz : kTimerClockHz) / clockHz;
  ports_.PORT_OUT(kTimerControlPort, kCounter2SquareWave);
  ports_.PORT_OUT(kCounter2Port, divisor & 0xFF);
  ports_.PORT_OUT(kCounter2Port, (divisor >> 8) & 0xFF);
}

void Serial::resetController(const Ports& ports, uint8_t mode) {
  for (int i = 0; i < 3; ++i) ports_.PORT_OUT(ports.command, 0x00);
  ports_.PORT_OUT(ports.command, kInternalReset);
  ports_.PORT_OUT(ports.command, mode);
  ports_.PORT_OUT(ports.command, kTransmitReceiveOn);
}

void Serial::disableInterrupts(int32_t channel, const Ports& ports) {
  const uint16_t enables = channel == 1 ? kChannel1InterruptEnables : ports.signal;
  int32_t value = 0;
  ports_.PORT_IN(enables, value);
  ports_.PORT_OUT(enables, value & ~0x07);
  if (channel != 1) return;
  ports_.PORT_IN(kInterruptMaskPort, value);
  ports_.PORT_OUT(kInterruptMaskPort, value | kChannel1InterruptLine);
}

void Serial::storeMemorySwitches(uint8_t mode, int32_t baudIndex) {
  ports_.PORT_OUT(kModePort, kMemorySwitchWriteOn);
  int32_t value = 0;
  ports_.PEEK_BYTE(kTextSegment, kMemorySwitch1, value);
  ports_.POKE_BYTE(kTextSegment, kMemorySwitch1, (value & 0x03) | (mode & 0xFC));
  ports_.PEEK_BYTE(kTextSegment, kMemorySwitch2, value);
  ports_.POKE_BYTE(kTextSegment, kMemorySwitch2, (value & 0xF0) | ((baudIndex + 1) & 0x0F));
  ports_.PORT_OUT(kModePort, kMemorySwitchWriteOff);
}

bool Serial::clearToSend(const Ports& ports) {
  int32_t signals = 0;
  ports_.PORT_IN(ports.signal, signals);
  return (signals & kSignalClearToSendOff) == 0;
}

void Serial::sendLine(int32_t channel, shared::Text text) {
  checkEscape();
  Ports ports{};
  if (!portsOf(channel, ports)) return;
  const int32_t ticks = timeoutTicks_[channel - 1];
  const int32_t length = device::Library::LEN_TRIM(text);
  for (int32_t i = 0; i < length; ++i) sendByte(ports, ticks, text[i] == 0 ? ' ' : text[i]);
  sendByte(ports, ticks, 0x0D);
}

// ESC waiting in the keyboard buffer stops the output; the buffer is emptied either way.
void Serial::checkEscape() {
  pc98::KeyEntry entry;
  if (machine_.bios().keySense(entry) && entry.character == kEscape) abort_ = true;
  machine_.process().keyFlush();
}

void Serial::sendByte(const Ports& ports, int32_t ticks, uint8_t byte) {
  if (abort_) return;
  if (ticks > 0) machine_.bios().timerStart(static_cast<uint16_t>(ticks), [this] { abort_ = true; });
  int32_t status = 0;
  for (;;) {
    ports_.PORT_IN(ports.command, status);
    if ((status & kStatusTransmitterReady) || abort_) break;
    if (ticks > 0) machine_.bios().timerService(kPollMs);
  }
  if (status & kStatusTransmitterReady) ports_.PORT_OUT(ports.data, byte);
  if (ticks > 0) machine_.bios().timerStop();
}

}  // namespace plot

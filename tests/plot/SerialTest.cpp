/*
 * Drives the serial line of the plot package on an emulated machine and checks what reaches the
 * port, the timer, the memory switches and the host. Each case builds a fresh Line, because an
 * abort and the memory switches outlast a call. A test opens a channel first and then sends. Bytes
 * come back through the host's serialByte, while a transmitter that is not ready makes sendLine
 * pass through the host's idle, where the test can raise ready or stop the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc98/BiosWorkArea.h"
#include "pc98/Clock.h"
#include "pc98/Display.h"
#include "pc98/Host.h"
#include "pc98/IntervalTimer.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/SerialPort.h"
#include "plot/Serial.h"

namespace {

using plot::Serial;

// Records the serial line; idles count, and a run that keeps idling is stopped as a front-end would.
struct LineHost : pc98::Host {
  void idle(pc98::Machine& machine) override {
    // Counting comes before the test, so idle call 1001 throws at the default limit. That ends a
    // wait which would otherwise hang the test.
    if (++idles > idleLimit) throw pc98::Halt{3};
    // The first call already counts as 1, so the default readyAtIdle of 0 matches no idle and
    // leaves the line as it is.
    if (idles == readyAtIdle) machine.setSerialReady(true);
  }
  void serialByte(uint8_t byte) override { sent.push_back(static_cast<char>(byte)); }
  int idles = 0;
  int idleLimit = 1000;
  int readyAtIdle = 0;  // the transmitter becomes ready at that idle
  std::string sent;
};

struct Line {
  Line() { machine.setHost(&host); }
  // The time-out comes third here but last in Serial::open, so that most tests can leave the line
  // format at 8 bits, no parity, 1 stop bit.
  int32_t open(int32_t channel, int32_t baud, int32_t timeoutMs = 0, int32_t dataBits = 8, int32_t parity = 0,
               int32_t stopBits = 1) {
    int32_t result = -1;
    serial.open(channel, baud, dataBits, parity, stopBits, timeoutMs, result);
    return result;
  }
  uint8_t memorySwitch(uint32_t offset) const { return machine.memory().read8(0xA0000 + offset); }

  // The order of these members matters: serial is built on machine, and host is destroyed after
  // the machine that was given its address.
  LineHost host;
  pc98::Machine machine;
  Serial serial{machine};
};

// The first five fields go in, the last three are expected. The low two bits of mode carry the
// clock factor: 0x4F for 64, 0x4E for 16.
struct OpenCase {
  int32_t baud;
  bool slowClock;
  int32_t dataBits, parity, stopBits;
  uint8_t mode;
  uint16_t divisor;
  uint8_t baudIndex;
};

TEST(SerialOpen, ProgramsModeBaudClockAndMemorySwitches) {
  // On the first clock, divisor × baud × factor is 2 457 600 in every row: 16 × 2400 × 64, or 16 ×
  // 9600 × 16.
  const OpenCase cases[] = {
      {2400, false, 8, 0, 1, 0x4F, 16, 6},  // factor 64
      {4800, false, 8, 0, 1, 0x4F, 8, 7},   // still 64 on the first clock
      {9600, false, 8, 0, 1, 0x4E, 16, 8},  // factor 16 above 4800
      {75, false, 8, 0, 1, 0x4F, 512, 1},
      {2400, true, 8, 0, 1, 0x4F, 13, 6},    // second clock: 1 996 800 / (2400 × 64)
      {4800, true, 8, 0, 1, 0x4E, 26, 7},    // factor 16 above 2400 on the second clock
      {1200, false, 7, 1, 2, 0xDB, 32, 5},   // 7 bits, odd parity, 2 stop bits
      {1200, false, 8, 2, 1, 0x7F, 32, 5},   // even parity
      {1200, false, 5, -4, 0, 0xFF, 32, 5},  // anything else: 8 bits, even, 2 stop
  };
  for (const OpenCase& c : cases) {
    Line line;
    // The clock flag has to be in place before the open, which picks factor and divisor by it.
    line.machine.memory().write8(pc98::bios::kClockFlag, c.slowClock ? 0x80 : 0x00);
    // Bits set beforehand show that open merges its values in: mode 0x4F gives 0x4E here, without
    // the factor bits, and baud index 6 turns 0xA0 below into 0xA6.
    line.machine.memory().write8(0xA3FE2, 0x02);
    line.machine.memory().write8(0xA3FE6, 0xA0);
    EXPECT_EQ(line.open(1, c.baud, 0, c.dataBits, c.parity, c.stopBits), Serial::kReady) << c.baud;
    const auto& port = line.machine.serialPort();
    EXPECT_EQ(port.mode, c.mode) << c.baud;
    EXPECT_EQ(port.command, 0x37);
    EXPECT_EQ(line.machine.intervalTimer().control, 0xB6);
    EXPECT_EQ(line.machine.intervalTimer().divisor, c.divisor) << c.baud;
    EXPECT_EQ(line.memorySwitch(0x3FE2), (c.mode & 0xFC) | 0x02) << c.baud;
    EXPECT_EQ(line.memorySwitch(0x3FE6), 0xA0 | c.baudIndex) << c.baud;
    EXPECT_EQ(line.machine.display().modeFlipFlop, 0x0C);
  }
}

TEST(SerialOpen, RefusesWhatItCannotSetUp) {
  struct Case {
    int32_t channel, baud;
  };
  const Case cases[] = {{1, 19200}, {1, 110}, {1, 0}, {1, -2400}, {0, 2400}, {4, 2400}, {-1, 2400}};
  for (const Case& c : cases) {
    Line line;
    EXPECT_EQ(line.open(c.channel, c.baud), Serial::kFailed) << c.channel << ' ' << c.baud;
    EXPECT_EQ(line.machine.serialPort().command, 0) << "nothing set up";
    EXPECT_EQ(line.memorySwitch(0x3FE6), 0);
  }
  // The extension boards are not fitted: no clear-to-send on their signal ports.
  for (int32_t channel : {2, 3}) {
    Line line;
    EXPECT_EQ(line.open(channel, 19200), Serial::kFailed);
    EXPECT_EQ(line.memorySwitch(0x3FE6), 0) << "only channel 1 keeps its setting";
  }
}

TEST(SerialSendLine, SendsTheTrimmedTextNulAsBlankThenCr) {
  Line line;
  ASSERT_EQ(line.open(1, 9600), Serial::kReady);
  // The last three bytes are trimmed although one is a NUL, while the NUL inside the text goes out
  // as a blank.
  const uint8_t text[] = {'P', 'U', 0, '1', ';', ' ', 0, ' '};
  line.serial.sendLine(1, shared::Text(text));
  EXPECT_EQ(line.host.sent, std::string("PU 1;\r"));
  line.host.sent.clear();
  line.serial.sendLine(1, shared::textOf("          "));
  EXPECT_EQ(line.host.sent, "\r");
  line.host.sent.clear();
  // An unknown channel gets nothing, not even the CR that a blank text still sends.
  line.serial.sendLine(7, shared::textOf("PD;"));
  EXPECT_EQ(line.host.sent, "");
}

TEST(SerialSendLine, TimeOutDropsTheRestUntilTheLineIsOpenedAgain) {
  Line line;
  ASSERT_EQ(line.open(1, 2400, 250), Serial::kReady);
  line.machine.setSerialReady(false);
  // These are 15 characters and a CR. If each waited its 250 ms, the clock would read 4000.
  line.serial.sendLine(1, shared::textOf("PD   100   200;"));
  EXPECT_TRUE(line.serial.aborted());
  EXPECT_EQ(line.host.sent, "");
  EXPECT_EQ(line.machine.clock().nowMs(), 250u) << "one byte waited its 25 ticks, the rest were skipped";

  // A ready line alone does not lift the abort; the next open does.
  line.machine.setSerialReady(true);
  line.serial.sendLine(1, shared::textOf("PU;"));
  EXPECT_EQ(line.host.sent, "");
  ASSERT_EQ(line.open(1, 2400, 250), Serial::kReady);
  line.serial.sendLine(1, shared::textOf("PU;"));
  EXPECT_EQ(line.host.sent, "PU;\r");
  EXPECT_EQ(line.machine.clock().nowMs(), 250u) << "a ready line does not wait";
}

// The wait keeps reading the status: a transmitter busy for a few looks is then seen ready.
TEST(SerialSendLine, TransmitterBusyForAFewPollsGetsEveryByte) {
  Line line;
  ASSERT_EQ(line.open(1, 2400, 250), Serial::kReady);
  line.machine.setSerialReady(false);
  // Ready rises on the third idle, well within the 25 ticks allowed, so the waiting byte is sent
  // and not dropped.
  line.host.readyAtIdle = 3;
  line.serial.sendLine(1, shared::textOf("PU;"));
  EXPECT_FALSE(line.serial.aborted());
  EXPECT_EQ(line.host.sent, "PU;\r");
  EXPECT_LT(line.machine.clock().nowMs(), 250u);
}

TEST(SerialSendLine, WithoutTimeOutAStalledLineWaitsAtAnIdlePoint) {
  Line line;
  ASSERT_EQ(line.open(1, 2400, 0), Serial::kReady);
  line.machine.setSerialReady(false);
  // Time-out 0 means no limit, so the wait ends only when the host's idle limit throws.
  EXPECT_THROW(line.serial.sendLine(1, shared::textOf("PU;")), pc98::Halt);
  EXPECT_EQ(line.host.sent, "");
}

TEST(SerialSendLine, EscWaitingStopsTheOutputAndTheBufferIsEmptied) {
  Line line;
  ASSERT_EQ(line.open(1, 2400), Serial::kReady);
  // A key other than ESC does not stop the line, but it is still taken out of the buffer.
  line.machine.keyboard().type(0x1C, 0x0D);
  line.serial.sendLine(1, shared::textOf("LT;"));
  EXPECT_EQ(line.host.sent, "LT;\r");
  EXPECT_TRUE(line.machine.keyboard().empty());

  line.machine.keyboard().type(0x00, 0x1B);
  line.serial.sendLine(1, shared::textOf("LT;"));
  EXPECT_TRUE(line.serial.aborted());
  EXPECT_TRUE(line.machine.keyboard().empty());
  // The abort by ESC holds for later lines too, so the host still has only the first LT.
  line.serial.sendLine(1, shared::textOf("PU;"));
  EXPECT_EQ(line.host.sent, "LT;\r");
}

}  // namespace

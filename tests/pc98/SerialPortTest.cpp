#include <gtest/gtest.h>

#include <vector>

#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/Host.h"
#include "pc98/IntervalTimer.h"
#include "pc98/Machine.h"
#include "pc98/SerialPort.h"

namespace {

struct LineHost : pc98::Host {
  void idle(pc98::Machine&) override { ++idles; }
  void serialByte(uint8_t byte) override { sent.push_back(byte); }
  int idles = 0;
  std::vector<uint8_t> sent;
};

TEST(SerialPort, DataPortReachesTheHostAndStatusTellsTransmitterReady) {
  pc98::Machine m;
  LineHost host;
  m.setHost(&host);
  m.out8(pc98::SerialPort::kBuiltIn.data, 'P');
  m.out8(pc98::SerialPort::kBuiltIn.data, 0x0D);
  EXPECT_EQ(host.sent, (std::vector<uint8_t>{'P', 0x0D}));
  EXPECT_EQ(m.in8(pc98::SerialPort::kBuiltIn.command) & 0x01, 0x01);
  EXPECT_EQ(m.in8(pc98::SerialPort::kBuiltIn.signals) & 0x40, 0x00);  // clear-to-send on (low active)
  EXPECT_EQ(host.idles, 0);

  // A transmitter held back reads as not ready, and every such read is a poll that found nothing.
  m.setSerialReady(false);
  EXPECT_EQ(m.in8(pc98::SerialPort::kBuiltIn.command) & 0x01, 0x00);
  EXPECT_NE(m.in8(pc98::SerialPort::kBuiltIn.command), 0x00);
  EXPECT_EQ(host.idles, 2);
}

TEST(SerialPort, ControllerTakesModeAfterInternalResetAndCounter2TakesLowThenHigh) {
  pc98::Machine m;
  for (uint8_t b : {0x00, 0x00, 0x00, 0x40, 0x4E, 0x37}) m.out8(pc98::SerialPort::kBuiltIn.command, b);
  EXPECT_EQ(m.serialPort().mode, 0x4E);
  EXPECT_EQ(m.serialPort().command, 0x37);

  m.out8(pc98::IntervalTimer::kControlPort, 0xB6);
  m.out8(pc98::IntervalTimer::kCounter2Port, 0x00);
  m.out8(pc98::IntervalTimer::kCounter2Port, 0x02);
  EXPECT_EQ(m.intervalTimer().control, 0xB6);
  EXPECT_EQ(m.intervalTimer().divisor, 0x0200);
  // A new control word starts the divisor over at its low byte.
  m.out8(pc98::IntervalTimer::kControlPort, 0xB6);
  m.out8(pc98::IntervalTimer::kCounter2Port, 0x10);
  EXPECT_EQ(m.intervalTimer().divisor, 0x0210);
  m.out8(pc98::IntervalTimer::kCounter2Port, 0x00);
  EXPECT_EQ(m.intervalTimer().divisor, 0x0010);
}

TEST(IntervalTimer, StoppedTimerNeverCallsBack) {
  pc98::Machine m;
  bool called = false;
  m.bios().timerStart(5, [&] { called = true; });
  m.bios().timerStop();
  m.bios().timerService();
  EXPECT_FALSE(called);
  EXPECT_EQ(m.clock().nowMs(), 0u);
}

}  // namespace

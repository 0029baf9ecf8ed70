#include <string_view>

#include "device/Arguments.h"
#include "device/Library.h"
#include "device/StartupTexts.h"
#include "pc98/BiosWorkArea.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/DosProcess.h"
#include "pc98/Grcg.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"

namespace device {

namespace {
constexpr int kRefusedStatus = 4;
constexpr uint8_t kBreakVector = 0x23, kCopyVector = 0x05, kCriticalErrorVector = 0x24;
constexpr uint16_t kChargerModePort = pc98::Grcg::kModePort,
                   kDisplayModePort = pc98::Display::kColourModePort;
constexpr uint16_t kWaitPort = 0x5F;  // a write waits a moment; nothing decodes it

// None of the console strings holds a '$', which would end MS-DOS string output early.
constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kNormal = "\x1b[m";
constexpr std::string_view kTwentyLines = "\x1b[>3h";
constexpr std::string_view kTwentyFiveLines = "\x1b[>3l";
constexpr std::string_view kFunctionKeyLineOff = "\x1b[>1h";
constexpr std::string_view kFunctionKeyLineOn = "\x1b[>1l";
}  // namespace

void Library::consoleString(std::string_view bytes) {
  machine_.console().putString(bytes);
}

void Library::driverRequest(uint16_t code) {
  driver_.GRAPHICS_DRIVER(code, request_);
}

// Refuses the machine (and ends the process) unless the 16-colour function is there and on.
void Library::hardwareCheck() {
  const uint8_t flags = machine_.memory().read8(pc98::bios::kGraphicsFlags);
  const bool present = (flags & pc98::bios::kGraphicsPresent) != 0;
  if (present && (flags & pc98::bios::kGraphicsSwitchedOn)) return;
  const StartupText& reason = present ? kSwitchDipOn : kNotUsableHere;
  consoleString(kNewLine);
  consoleString(kYellow);
  consoleString({kUsesExtendedGraphics.bytes, static_cast<std::size_t>(kUsesExtendedGraphics.length)});
  consoleString(kNewLine);
  consoleString({reason.bytes, static_cast<std::size_t>(reason.length)});
  consoleString(kNewLine);
  consoleString(kNormal);
  machine_.process().terminate(kRefusedStatus);
}

// Draws a cross hair, keeps its image for the graphics cursor and wipes it off again.
void Library::captureCrossCursor() {
  const auto line = [this](int x1, int y1, int x2, int y2) {
    request_ = {};
    request_.set16(0, x1);
    request_.set16(2, y1);
    request_.set16(4, x2);
    request_.set16(6, y2);
    request_.set8(8, 7);
    driverRequest(graphics::DRV_LINE);
  };
  line(10, 18, 26, 18);
  line(18, 10, 18, 26);
  request_ = {};
  request_.set16(0, 10);
  request_.set16(2, 10);
  request_.set16(4, 26);
  request_.set16(6, 26);
  request_.setFar(8, kCrossCursorSegment, kCrossCursorOffset);
  request_.set16(12, kCrossCursorBytes);
  driverRequest(graphics::DRV_GET);
  request_ = {};
  request_.set16(0, 10);
  request_.set16(2, 10);
  request_.setFar(4, kCrossCursorSegment, kCrossCursorOffset);
  request_.set16(8, kCrossCursorBytes);
  request_.set8(10, 4);  // exclusive or
  driverRequest(graphics::DRV_PUT);
}

void Library::hookVectors() {
  if (!hooked_) {
    previousVector05_ = machine_.process().vector(kCopyVector);
    previousVector23_ = machine_.process().vector(kBreakVector);
    previousVector24_ = machine_.process().vector(kCriticalErrorVector);
    hooked_ = true;
  }
  machine_.process().setVector(kBreakVector, kBreakHandler);
  machine_.process().setVector(kCopyVector, kBreakHandler);
  machine_.process().setVector(kCriticalErrorVector, kCriticalErrorHandler);
}

// No vector may point into the program once it has shut down.
void Library::unhookVectors() {
  if (!hooked_) return;
  machine_.process().setVector(kCopyVector, previousVector05_);
  machine_.process().setVector(kBreakVector, previousVector23_);
  machine_.process().setVector(kCriticalErrorVector, previousVector24_);
  hooked_ = false;
}

void Library::DEVICE_INIT(int32_t lineCount) {
  hardwareCheck();
  if (initialised_ != 1) {
    request_ = {};
    driverRequest(graphics::DRV_INIT);
    captureCrossCursor();
    const bool twenty = low16(lineCount) == 20;
    consoleString(twenty ? kTwentyLines : kTwentyFiveLines);
    consoleString(kFunctionKeyLineOff);
    text_.lineCount = twenty ? 20 : 25;
    text_.windowBottom = text_.lineCount;
    if (text_.windowBottom >= text_.windowTop && text_.windowBottom <= text_.lineCount)
      SET_WINDOW(text_.windowTop, text_.windowBottom, 1, 80);
    hookVectors();
    if (machine_.mouse().reset() != 0) keys_.mousePresent = 1;
  }
  initialised_ = 1;
  machine_.out8(kChargerModePort, pc98::Grcg::kOff);
  machine_.out8(kWaitPort, 0);
}

void Library::DEVICE_TERM() {
  for (int page = 0; page < 2; ++page) {
    request_ = {};
    request_.set8(0, 3);
    request_.set8(2, static_cast<uint8_t>(page));
    request_.set8(3, 0);
    driverRequest(graphics::DRV_SCREEN);
    request_ = {};
    request_.set16(4, 639);
    request_.set16(6, 399);
    request_.set8(8, 0xFF);
    request_.set8(9, 0xFF);
    driverRequest(graphics::DRV_VIEW);
    request_ = {};
    request_.set8(0, 3);
    driverRequest(graphics::DRV_CLEAR);
  }
  request_ = {};
  driverRequest(graphics::DRV_INIT);
  machine_.out8(kDisplayModePort, 0);
  machine_.out8(kWaitPort, 0);
  consoleString(kTwentyFiveLines);
  consoleString(kFunctionKeyLineOn);
  unhookVectors();
  initialised_ = 0;
}

void Library::GET_LINES(int32_t& count) const {
  count = text_.lineCount;
}

}  // namespace device

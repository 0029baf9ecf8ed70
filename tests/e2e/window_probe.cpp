// A small program for the window test: a screen with every text effect over the graphics, and a
// log of the input it receives (keys with the SHIFT/CTRL group, STOP and COPY, mouse), so that
// the window and the headless runner can be compared on the same input. COPY prints a page; 'b'
// beeps 300 ms and checks that it took that long on the machine's clock; 'q' ends.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "frontend/common/Options.h"
#include "frontend/headless/Headless.h"
#include "frontend/window/Window.h"
#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"
#include "pc98/Palette.h"

namespace {

constexpr int kColumns = 80;
constexpr int kLogTop = 6, kLogRows = 13;  // 0-based text rows

void putText(pc98::Machine& m, int row, int column, std::string_view text, uint8_t attribute) {
  for (char c : text) {
    const uint32_t cell = 2u * (row * kColumns + column++);
    m.memory().write16(pc98::AddressMap::kTextCodes + cell, static_cast<uint8_t>(c));
    m.memory().write8(pc98::AddressMap::kTextAttributes + cell, attribute);
  }
}

void consoleBytes(pc98::Machine& m, std::string_view bytes) {
  for (char c : bytes) m.console().put(static_cast<uint8_t>(c));
}

void drawGraphics(pc98::Machine& m) {
  m.out8(pc98::Display::kColourModePort, pc98::Display::kAnalog16);
  for (int i = 0; i < 16; ++i) {
    m.out8(pc98::Palette::kPorts[0], static_cast<uint8_t>(i));
    m.out8(pc98::Palette::kPorts[1], static_cast<uint8_t>(i));
    m.out8(pc98::Palette::kPorts[2], static_cast<uint8_t>(15 - i));
    m.out8(pc98::Palette::kPorts[3], static_cast<uint8_t>((i * 5) & 15));
  }
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = m.memory().plane(0, p);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 80; ++x) {
        const int colour = (x / 5 + y / 100) & 15;
        plane[y * 80 + x] = ((colour >> p) & 1) ? 0xFF : ((y & 7) == 0 ? 0x55 : 0x00);
      }
  }
  m.out8(pc98::Display::kShownPagePort, 0);
  m.out8(pc98::Display::kCommandPort, pc98::Display::kStart);
}

void drawText(pc98::Machine& m) {
  // 20 lines without the function-key line, and a two-byte character: "亜" (JIS 3021h) as
  // Shift-JIS 889Fh, in yellow.
  consoleBytes(m, "\x1b[>3h\x1b[>1h\x1b[33m\x88\x9f\x1b[m");
  putText(m, 0, 2, " mriview window probe ", 0xE5);
  for (int colour = 0; colour < 8; ++colour)
    putText(m, 2, colour * 4, "Ab" + std::to_string(colour), static_cast<uint8_t>(colour << 5 | 0x01));
  putText(m, 3, 0, "reverse", 0xC5);
  putText(m, 3, 10, "underline", 0xA9);
  putText(m, 3, 22, "secret", 0xE0);
  putText(m, 3, 30, "both", 0x6D);
  putText(m, 3, 36, "blink", 0xE3);
}

// Entries fill columns of rows, so that every one stays on the screen (52 of them).
class Log {
 public:
  explicit Log(pc98::Machine& m) : m_(m) {}
  void line(std::string text) {
    text.resize(kLogWidth, ' ');
    const int slot = next_++ % (kLogRows * kLogColumns);
    putText(m_, kLogTop + slot % kLogRows, slot / kLogRows * kLogWidth, text, 0xE1);
  }

 private:
  static constexpr int kLogColumns = 4, kLogWidth = 20;
  pc98::Machine& m_;
  int next_ = 0;
};

std::string hex(const char* format, int a, int b = 0, int c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

void beepTest(pc98::Machine& m, Log& log) {
  const uint64_t start = m.clock().nowMs();
  bool done = false;
  m.bios().buzzerOn();
  m.bios().timerStart(30, [&done] { done = true; });
  while (!done) m.bios().timerService();
  m.bios().buzzerOff();
  const uint64_t took = m.clock().nowMs() - start;
  log.line(took >= 300 && took < 400 ? "BEEP OK" : hex("BEEP TOOK %d MS", static_cast<int>(took)));
}

void printPage(pc98::Machine& m) {
  m.bios().printerInit();
  for (char c : std::string_view("PROBE PAGE\r\n\f")) m.bios().printerSend(static_cast<uint8_t>(c));
}

void probe(pc98::Machine& m) {
  drawGraphics(m);
  drawText(m);
  Log log(m);
  pc98::MouseStatus last = m.mouseStatus();
  int stopCopyShown = 0;
  for (;;) {
    // As the key reader of the device library: the modifiers first, then the buffer.
    const int modifiers = m.bios().keyStateGroup(0x0E);
    pc98::KeyEntry key;
    if (m.bios().keySense(key)) {
      key = m.bios().keyRead();
      log.line(hex("KEY %02X %02X MOD %02X", key.scan, key.character, modifiers));
      if (key.character == 'q') return;
      if (key.character == 'b') beepTest(m, log);
      continue;
    }
    // STOP and COPY; the function keys share their group and show there while held.
    const int stopCopy = m.bios().keyStateGroup(0x0C) & 0x03;
    if (stopCopy != stopCopyShown && stopCopy != 0)
      log.line(stopCopy == 0x02 ? "COPY" : hex("STOP/COPY %02X", stopCopy));
    if (stopCopy == 0x02 && stopCopyShown != 0x02) printPage(m);
    stopCopyShown = stopCopy;
    const pc98::MouseStatus now = m.mouseStatus();
    if (now.left != last.left || now.right != last.right || now.x != last.x || now.y != last.y)
      log.line(hex("MOUSE %d %d ", now.x, now.y) + (now.left ? "L" : "-") + (now.right ? "R" : "-"));
    last = now;
  }
}

}  // namespace

int main(int argc, char** argv) {
  frontend::Options options;
  std::string error;
  if (!frontend::parseOptions(argc, argv, options, error)) {
    std::cerr << "window_probe: " << error << '\n';
    return frontend::kExitHostError;
  }
  if (options.headless) return frontend::runHeadless(options, probe);
  return frontend::runWindow(options, probe);
}

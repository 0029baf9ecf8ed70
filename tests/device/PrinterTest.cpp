/*
 * Checks the bytes the device library sends to the printer, through a Device rig whose host
 * records them in printed. PUT reaches the printer once SET_OUTPUT(2) has chosen it, while
 * PRINT_LINE and PRINTER_SETUP are called with no such choice. Cases run on a fresh rig, so
 * printed holds what one case sent.
 */
#include <string>
#include <vector>

#include "DeviceRig.h"
#include "pc98/Bios.h"

namespace {

using devicetest::Device;
using Bytes = std::vector<uint8_t>;

const std::string kKanji = "\x8A\xBF";
// Shift-JIS 8A BF is JIS 34 41: the lead gives (8A - 81) * 2 + 21 = 33, plus 1 as the trail is 9F
// or above, and the trail gives BF - 7E = 41. The other bytes frame it.
const Bytes kFramedKanji{0x1C, 0x42, 0x1B, 0x4B, 0x34, 0x41, 0x1B, 0x48, 0x1C, 0x41};

TEST(Printer, PutSendsTextAndLineEnd) {
  struct Case {
    std::string text;
    int32_t lineEnd;
    Bytes sent;
  };
  Bytes threeKanji;
  // Neighbours do not share a frame: three characters give three full ten-byte frames.
  for (int i = 0; i < 3; ++i) threeKanji.insert(threeKanji.end(), kFramedKanji.begin(), kFramedKanji.end());
  threeKanji.push_back(0x00);
  Bytes withKanji{'A'};
  withKanji.insert(withKanji.end(), kFramedKanji.begin(), kFramedKanji.end());
  withKanji.insert(withKanji.end(), {'B', 0x0D});
  const Case cases[] = {
      {"AB", 2, {0x41, 0x42, 0x0D, 0x0A}},
      {"AB", 1, {0x41, 0x42, 0x0D}},
      {"AB", 0, {0x41, 0x42, 0x00}},
      {"AB", 9, {0x41, 0x42, 0x00}},
      {"AB  ", 0, {0x41, 0x42, 0x20, 0x20, 0x00}},  // the whole declared length
      {std::string("A\0B", 3), 0, {0x41, 0x20, 0x42, 0x00}},
      {"\r\n\x0C", 0, {0x0D, 0x0A, 0x0C, 0x00}},  // the hard copy's page end
      {"\xB1\x80\xFD", 0, {0xB1, 0x80, 0xFD, 0x00}},
      {"A" + kKanji + "B", 1, withKanji},
      {kKanji + kKanji + kKanji, 0, threeKanji},
      {"A\x8A", 0, {0x41, 0x20, 0x00}},  // a lead byte without its trail inside the text
  };
  for (const Case& c : cases) {
    Device d;
    d.fillScreen();
    d.device.SET_CURSOR(3, 4);
    d.device.SET_OUTPUT(2);
    d.device.PUT(shared::textOf(c.text), c.lineEnd);
    EXPECT_EQ(d.host.printed, c.sent) << c.text;
    EXPECT_EQ(d.code(3, 4), 0x0304);  // the screen and the cursor are not touched
    EXPECT_EQ(d.cursorColumn(), 4);
    EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(3, 4));
  }
}

TEST(Printer, PrintLineSendsTheTrimmedText) {
  struct Case {
    std::string text;
    Bytes sent;
  };
  Bytes kanjiLine = kFramedKanji;
  kanjiLine.push_back(0x0D);
  // Trailing spaces and NULs are dropped, a NUL inside becomes a space, and a CR follows even when
  // nothing is left.
  const Case cases[] = {
      {"PD" + std::string(48, ' '), {0x50, 0x44, 0x0D}},      {std::string(20, ' '), {0x0D}}, {"", {0x0D}},
      {std::string("A\0B\0\0", 5), {0x41, 0x20, 0x42, 0x0D}}, {kKanji + "  ", kanjiLine},
  };
  for (const Case& c : cases) {
    Device d;
    d.device.PRINT_LINE(shared::textOf(c.text));
    EXPECT_EQ(d.host.printed, c.sent) << c.text;
  }
}

TEST(Printer, Setup) {
  struct Case {
    int32_t flag;
    Bytes sent;
  };
  const Bytes textMode{0x1B, 0x63, 0x31, 0x1C, 0x42};
  const Bytes other{0x1B, 0x40, 0x1C, 0x53, 0x00, 0x0C};
  // Only the low 8 bits choose: 0x100 and 0x10000 count as 0, -1 as non-zero.
  const Case cases[] = {{0, textMode}, {1, other},          {5, other},
                        {-1, other},   {0x10000, textMode}, {0x100, textMode}};
  for (const Case& c : cases) {
    Device d;
    d.device.PRINTER_SETUP(c.flag);
    EXPECT_EQ(d.host.printed, c.sent) << c.flag;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/common/Dump.h"
#include "pc98/Bios.h"
#include "pc98/Display.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

namespace {

TEST(Base64, StandardAlphabetAndPadding) {
  const uint8_t bytes[] = {'M', 'a', 'n', 0xFB, 0xFF};
  EXPECT_EQ(frontend::base64(bytes, 3), "TWFu");
  EXPECT_EQ(frontend::base64(bytes, 4), "TWFu+w==");
  EXPECT_EQ(frontend::base64(bytes, 5), "TWFu+/8=");
  EXPECT_EQ(frontend::base64(bytes, 0), "");
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Dump, HoldsEveryMemberWithTheMachineState) {
  pc98::Machine m;
  m.out8(pc98::Display::kColourModePort, pc98::Display::kAnalog16);
  m.out8(pc98::Display::kCommandPort, pc98::Display::kStart);
  m.out8(pc98::Display::kShownPagePort, 1);
  m.out8(pc98::Display::kDrawingPagePort, 1);
  m.bios().cursorShow(true);
  m.bios().cursorTo(2 * (80 * 3 + 4));
  m.memory().write16(pc98::AddressMap::kTextCodes + 2 * 1999, 0xC114);
  m.memory().write8(pc98::AddressMap::kTextAttributes + 2 * 1999, 0xE5);
  m.memory().plane(0, 3)[0] = 0xFF;
  m.bios().printerSend('x');
  m.bios().buzzerOn();
  m.bios().buzzerOff();
  const std::string json = frontend::dumpJson(m);

  for (const char* member :
       {"\"lines\": 25", "\"functionKeyLine\": true", "\"colours\": 16",
        "\"cursor\": {\"visible\": true, \"row\": 4, \"column\": 5}", "\"displayOn\": true",
        "\"shownPage\": 1", "\"drawingPage\": 1", "\"beeps\": [0]", "\"printerBytes\": 1", "\"ended\": false",
        "\"palette\": [[0,0,0],[0,0,15],"})
    EXPECT_NE(json.find(member), std::string::npos) << member;
  EXPECT_NE(json.find(",49428], \"attributes\""), std::string::npos);
  EXPECT_NE(json.find(",229]},"), std::string::npos);

  const auto array = [&](const std::string& name) {
    const size_t open = json.find('[', json.find("\"" + name + "\""));
    return json.substr(open + 1, json.find(']', open) - open - 1);
  };
  EXPECT_EQ(count(array("codes"), ","), 1999u);
  EXPECT_EQ(count(array("attributes"), ","), 1999u);

  // Two pages of four planes, each the base64 of 32000 bytes; page 0 plane 3 starts with FFh.
  std::vector<std::string> planes;
  for (size_t at = json.find("\"pages\"");
       (at = json.find('"', json.find_first_of("[,", at))) != std::string::npos;) {
    const size_t close = json.find('"', at + 1);
    if (json.compare(at + 1, 5, "beeps") == 0) break;
    planes.push_back(json.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  ASSERT_EQ(planes.size(), 8u);
  for (const auto& plane : planes) EXPECT_EQ(plane.size(), 42668u);
  EXPECT_EQ(planes[3].substr(0, 4), "/wAA");
  EXPECT_EQ(planes[0].substr(0, 4), "AAAA");
}

}  // namespace

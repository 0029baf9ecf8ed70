#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "frontend/common/KeyPlaces.h"
#include "frontend/window/WindowKeys.h"

namespace {

// Every place the bindings name is a key the window can be given, under no other scancode.
TEST(WindowKeys, EveryBoundPlaceHasItsScancode) {
  std::set<std::string_view> places;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const std::string_view place = frontend::placeOfScancode(scancode);
    if (!place.empty()) {
      EXPECT_TRUE(places.insert(place).second) << place << " twice";
    }
  }
  for (const auto& entry : frontend::keyPlaces()) EXPECT_TRUE(places.contains(entry.place)) << entry.place;
  for (const auto& entry : frontend::controlPlaces())
    EXPECT_TRUE(places.contains(entry.place)) << entry.place;
  EXPECT_EQ(frontend::placeOfScancode(SDL_SCANCODE_A), "KeyA");
  EXPECT_EQ(frontend::placeOfScancode(SDL_SCANCODE_KP_ENTER), "NumpadEnter");
  EXPECT_EQ(frontend::placeOfScancode(SDL_SCANCODE_F11), "");
}

}  // namespace

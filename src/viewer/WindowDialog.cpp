// The window-setting dialog: level, width and the start button on panel rows 15–17.
#include <array>

#include "device/Library.h"
#include "hardcopy/HardCopy.h"
#include "shared/Text.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/Toolkit.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerTexts.h"

namespace viewer {

namespace {

constexpr int32_t kLevelRow = 15;
constexpr int32_t kWidthRow = 16;
constexpr int32_t kButtonRow = 17;
constexpr int32_t kTextColumn = 63;
constexpr int32_t kLabelEndColumn = 72;
constexpr int32_t kValueColumn = 74;
constexpr std::string_view kFormat = "(I4)";

void showValue(device::Library& device, int32_t row, int32_t value) {
  std::array<uint8_t, 4> text{};
  toolkit::writeFormatted(shared::textOf(kFormat), value, text);
  device.PUT_TEXT(row, kValueColumn, text, device::kTextWhite, 0);
}

void highlight(device::Library& device, int32_t row, int32_t reverse, int32_t colour) {
  device.SET_ATTR_RECT(row, row, kTextColumn, kLabelEndColumn, 0, reverse, 0, 0, colour);
}

enum class Element { Level, Width, Button };

}  // namespace

void Viewer::numberField(int32_t row, int32_t& value, int32_t& result) {
  highlight(device_, row, 1, device::kTextWhite);
  toolkit_.NUMBER_ENTRY(row, kValueColumn, value, shared::textOf(kFormat), result);
  highlight(device_, row, 0, device::kTextWhite);
}

// One key on the button; keys that mean nothing there are dropped with whatever was typed ahead.
// COPY prints the screen as it stands, the button still lit, and the button waits on.
void Viewer::buttonKeys(int32_t& result) {
  for (;;) {
    highlight(device_, kButtonRow, 1, device::kTextWhite);
    int32_t kind = 0, shift = 0;
    device_.GET_KEY(kind, shift, result);
    if (result == device::KEY_COPY) hardCopy_.HARD_COPY();
    highlight(device_, kButtonRow, 0, device::kTextWhite);
    if (result == device::KEY_ESC || result == device::KEY_UP || result == device::KEY_DOWN) return;
    if (result == device::KEY_RET) {
      highlight(device_, kButtonRow, 1, device::kTextGreen);
      return;
    }
    device_.FLUSH_KEYS();
  }
}

void Viewer::WINDOW_DIALOG(int32_t& level, int32_t& width, int32_t& result) {
  toolkit_.PANEL_FRAME(kLevelRow, kButtonRow, 1);
  device_.PUT_TEXT(kLevelRow, kTextColumn, textOf(kLevelRowText), device::kTextWhite, 0);
  device_.PUT_TEXT(kWidthRow, kTextColumn, textOf(kWidthRowText), device::kTextWhite, 0);
  device_.PUT_TEXT(kButtonRow, kTextColumn, textOf(kButtonRowText), device::kTextWhite, 0);
  showValue(device_, kLevelRow, level);
  showValue(device_, kWidthRow, width);
  Element at = Element::Level;
  for (;;) {
    if (at == Element::Level) {
      numberField(kLevelRow, level, result);
      at = result == device::KEY_UP ? Element::Button : Element::Width;
    } else if (at == Element::Width) {
      numberField(kWidthRow, width, result);
      at = result == device::KEY_UP ? Element::Level : Element::Button;
    } else {
      buttonKeys(result);
      if (result == device::KEY_RET) return;
      at = result == device::KEY_UP ? Element::Width : Element::Level;
    }
    if (result == device::KEY_ESC) return;
  }
}

}  // namespace viewer

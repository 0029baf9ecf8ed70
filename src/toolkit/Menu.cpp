#include <algorithm>
#include <cstdlib>

#include "device/Library.h"
#include "hardcopy/HardCopy.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Toolkit.h"

namespace toolkit {
namespace {

// The highlight bar over one row of the menu's columns.
struct MenuBar {
  device::Library& device;
  int32_t firstRow, lastRow, left, right, panelColour;
  int32_t row;

  void paint(int32_t reverse, int32_t colour) {
    device.SET_ATTR_RECT(row, row, left, right, 0, reverse, 0, 0, colour);
  }
  void show() { paint(1, device::kTextWhite); }
  void plain() { paint(0, panelColour); }
  void moveTo(int32_t newRow) {
    plain();
    row = newRow;
  }
  void up() { moveTo(row - 1 < firstRow ? lastRow : row - 1); }
  void down() { moveTo(row + 1 > lastRow ? firstRow : row + 1); }
};

bool isDigit(int32_t code) {
  return code >= 0x30 && code <= 0x39;
}

}  // namespace

void Toolkit::MENU_SELECT(int32_t firstRow, int32_t lastRow, int32_t itemCount, const TextList& items,
                          int32_t& choice) {
  plot_.ensureInitialised();
  const plot::ScreenLayout& layout = plot_.screenLayout();
  const auto n = static_cast<int32_t>(std::llabs(static_cast<int64_t>(itemCount)));
  device_.CURSOR_VISIBLE(0);
  device_.SET_OUTPUT(1);
  int32_t top = 0, bottom = 0, left = 0, right = 0, colour = 0, effects = 0;
  device_.GET_WINDOW(top, bottom, left, right);
  device_.GET_COLOR(colour, effects);
  // One row more than the items, so that the step past the last item scrolls nothing.
  device_.SET_WINDOW(firstRow, lastRow + 1, layout.panelLeftColumn, layout.panelRightColumn);

  if (choice == device::KEY_HELP) choice = rememberedMenuChoice_;
  if (choice < 1 || choice > n) choice = 1;
  const int32_t shown = std::clamp<int32_t>(static_cast<int32_t>(items.elementLength()), 0,
                                            layout.panelRightColumn - layout.panelLeftColumn + 1);
  device_.SET_COLOR(layout.panelColour, 0);
  for (int32_t i = 1; i <= n && items.has(i); ++i) {
    device_.SET_CURSOR(firstRow + i - 1, layout.panelLeftColumn);
    device_.PUT(items.item(i).first(static_cast<std::size_t>(shown)), 0);
  }

  MenuBar bar{device_,
              firstRow,
              lastRow,
              layout.panelLeftColumn,
              layout.panelLeftColumn + shown - 1,
              layout.panelColour,
              firstRow + choice - 1};
  int32_t ending = 0;
  while (ending == 0) {
    bar.show();
    int32_t kind = 0, shift = 0, code = 0;
    device_.GET_KEY(kind, shift, code);
    if (isDigit(code)) {
      int32_t d = code == 0x30 ? 10 : code - 0x30;
      if (itemCount < 0 && d <= n) {
        bar.moveTo(firstRow + d - 1);
        ending = device::KEY_RET;
      }
    } else if (shift == 0 && kind == 0) {
      if (code == device::KEY_ESC || code == device::KEY_RET || code == device::KEY_HELP) ending = code;
      if (code == device::KEY_UP) bar.up();
      if (code == device::KEY_DOWN) bar.down();
      if (code == device::KEY_COPY) hardCopy_.HARD_COPY();
    }
    if (ending == 0) device_.FLUSH_KEYS();
  }

  choice = bar.row - firstRow + 1;
  if (ending == device::KEY_HELP) {
    rememberedMenuChoice_ = choice;
    choice = device::KEY_HELP;
  } else if (ending == device::KEY_ESC) {
    bar.plain();
    choice = device::KEY_ESC;
  } else {
    bar.paint(1, layout.panelColour);
  }
  device_.SET_COLOR(colour, effects);
  device_.SET_WINDOW(top, bottom, left, right);
}

}  // namespace toolkit

#include <algorithm>
#include <cstdlib>

#include "device/Library.h"
#include "graphics/Interface.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Blanks.h"
#include "toolkit/Toolkit.h"

namespace toolkit {
namespace {

constexpr int32_t kSolidStyle = 10;
constexpr int32_t kHintRow = 20;
constexpr int32_t kMessageColumn = 63;
constexpr std::size_t kMessageWidth = 17;
constexpr int32_t kMessageMs = 1500;
constexpr int32_t kTitleColumns = 13;

// The panel's columns and the one to its right.
constexpr std::size_t kPanelBlankColumns = 18;

}  // namespace

// The picture must not depend on which page is shown, so the panels go on both.
template <typename Draw>
void Toolkit::onBothPages(Draw draw) {
  const int32_t page = plot_.graphicsState().pageFlag == 1 ? 1 : 2;
  graphics_.GR_SCREEN(1, page);
  draw();
  graphics_.GR_SCREEN(2, page);
  draw();
  graphics_.GR_SCREEN(page, page);
}

void Toolkit::restoreWorkView() {
  const plot::Area& view =
      plot_.graphicsState().clipFlag == 1 ? plot_.panelAreas().clipArea : plot_.deviceAreas().plotArea;
  graphics_.GR_VIEW(view.x0, view.x1, view.y0, view.y1);
}

void Toolkit::PANEL_CLEAR() {
  plot_.ensureInitialised();
  const plot::ScreenLayout& layout = plot_.screenLayout();
  const plot::Area& panel = plot_.panelAreas().panelArea;
  int32_t x = 0, y = 0;
  graphics_.GR_WHERE(x, y);
  onBothPages([&] {
    graphics_.GR_VIEW(panel.x0, panel.x1, panel.y0, panel.y1);
    graphics_.GR_CLEAR_VIEW();
  });
  for (int32_t row = layout.workTopRow; row <= layout.workBottomRow; ++row) {
    device_.PUT_TEXT(row, layout.panelLeftColumn, blanks(kPanelBlankColumns), device::kTextWhite, 0);
  }
  restoreWorkView();
  graphics_.GR_MOVE(x, y);
}

void Toolkit::PANEL_FRAME(int32_t firstRow, int32_t lastRow, int32_t style) {
  plot_.ensureInitialised();
  const plot::ScreenLayout& layout = plot_.screenLayout();
  const plot::Area& panel = plot_.panelAreas().panelArea;
  if (std::llabs(static_cast<int64_t>(style)) == 1) frameColour_ = 15;
  // Two pixel rows above the first row and below the last one.
  const int32_t yTop = 401 - (firstRow - 1) * layout.rowHeight;
  const int32_t yBottom = 398 - lastRow * layout.rowHeight;

  graphics_.GR_COLOR(frameColour_);
  graphics_.GR_LINE_STYLE(kSolidStyle);
  int32_t x = 0, y = 0, top = 0, bottom = 0, left = 0, right = 0;
  graphics_.GR_WHERE(x, y);
  graphics_.GR_VIEW(panel.x0, panel.x1, panel.y0, panel.y1);
  device_.GET_WINDOW(top, bottom, left, right);
  device_.SET_WINDOW(firstRow, lastRow, layout.panelLeftColumn, layout.panelRightColumn);
  onBothPages([&] {
    if (style == 0) {
      graphics_.GR_VIEW(panel.x0, panel.x1, yBottom, yTop);
      graphics_.GR_CLEAR_VIEW();
      return;
    }
    graphics_.GR_BOX(panel.x0, panel.x1, yTop, yBottom);
    if (style < 0) {  // on the bottom pixel row of the first row
      graphics_.GR_MOVE(panel.x0, yTop - layout.rowHeight - 1);
      graphics_.GR_LINE(panel.x1, yTop - layout.rowHeight - 1);
    }
  });
  if (style == 0) {
    for (int32_t row = firstRow; row <= lastRow; ++row) {
      device_.PUT_TEXT(row, layout.panelLeftColumn, blanks(kPanelBlankColumns), device::kTextWhite, 0);
    }
  }
  restoreWorkView();
  graphics_.GR_COLOR(plot_.penState().penColour);
  graphics_.GR_LINE_STYLE(plot_.penState().lineStyleIndex);
  graphics_.GR_MOVE(x, y);
  device_.SET_WINDOW(top, bottom, left, right);
}

// The graphics under the title turn black so that the text can be read; the drawing colour is
// left at 0.
void Toolkit::SCREEN_TITLE(shared::Text text, int32_t colour, int32_t effect) {
  plot_.ensureInitialised();
  const plot::ScreenLayout& layout = plot_.screenLayout();
  const int32_t yLow = plot_.deviceAreas().plotArea.y1 + 2;
  graphics_.GR_COLOR(0);
  graphics_.GR_VIEW(0, 639, 0, 399);
  onBothPages([&] { graphics_.GR_BOX_FILL(layout.columnWidth, 14 * layout.columnWidth - 1, yLow, 398); });
  restoreWorkView();
  const int32_t n = std::min(device::Library::LEN_TRIM(text), kTitleColumns);
  device_.PUT_TEXT(1, 2, blanks(kTitleColumns + 1), colour, effect);
  device_.PUT_TEXT(1, 3, text.first(static_cast<std::size_t>(n)), colour, effect);
}

void Toolkit::PANEL_TITLE(shared::Text text, int32_t colour, int32_t effect) {
  plot_.ensureInitialised();
  const plot::ScreenLayout& layout = plot_.screenLayout();
  const int32_t yLow = plot_.deviceAreas().plotArea.y1 + 2;
  graphics_.GR_COLOR(0);
  graphics_.GR_VIEW(0, 639, 0, 399);
  onBothPages([&] {
    graphics_.GR_BOX_FILL((layout.panelLeftColumn - 1) * layout.columnWidth,
                          layout.panelRightColumn * layout.columnWidth - layout.columnWidth / 2, yLow, 398);
  });
  restoreWorkView();
  const int32_t width = layout.panelRightColumn - layout.panelLeftColumn + 1;
  const int32_t n = std::min(device::Library::LEN_TRIM(text), width);
  device_.PUT_TEXT(1, layout.panelLeftColumn, blanks(static_cast<std::size_t>(width)), colour, effect);
  device_.PUT_TEXT(1, layout.panelLeftColumn, text.first(static_cast<std::size_t>(n)), colour, effect);
}

// Codes 1 and 3 would clear the work area, but only with the page flag at 0, which this system
// never sets; only code 2 does anything.
void Toolkit::CLEAR_AREA(int32_t code) {
  plot_.ensureInitialised();
  if (code != 2) return;
  int32_t top = 0, bottom = 0, left = 0, right = 0;
  device_.GET_WINDOW(top, bottom, left, right);
  device_.SET_WINDOW(kHintRow, kHintRow, 1, 80);
  device_.CONTROL(4);
  device_.SET_WINDOW(top, bottom, left, right);
}

void Toolkit::showMessage(shared::Text text) {
  device_.PUT_TEXT(kHintRow, kMessageColumn, text, device::kTextRed, 0);
  device_.BEEP(kMessageMs);
  device_.PUT_TEXT(kHintRow, kMessageColumn, blanks(kMessageWidth), device::kTextWhite, 0);
}

}  // namespace toolkit

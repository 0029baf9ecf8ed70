#pragma once
// The input toolkit: menus, panels and titles, numeric entry, field editing, confirmation
// questions and scrolling lists on the text screen over the graphics. Every routine that touches
// the screen first initialises the graphics system when nothing has yet.
#include <cstdint>

#include "shared/Text.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/TextList.h"

namespace device {
class Library;
}
namespace graphics {
class Interface;
}
namespace hardcopy {
class HardCopy;
}
namespace plot {
class GraphicsSystem;
}

namespace toolkit {

// Answers of YES_NO.
inline constexpr int32_t kAnswerYes = 0x59;
inline constexpr int32_t kAnswerNo = 0x4E;

class Toolkit {
 public:
  Toolkit(plot::GraphicsSystem& plot, device::Library& device, graphics::Interface& graphics,
          hardcopy::HardCopy& hardCopy)
      : plot_(plot), device_(device), graphics_(graphics), hardCopy_(hardCopy) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // Menu.cpp. choice in: first item, or 0x3F00 for the item HELP left; out: the item, 0x1B00
  // (ESC) or 0x3F00 (HELP). A negative itemCount also lets the digits pick.
  void MENU_SELECT(int32_t firstRow, int32_t lastRow, int32_t itemCount, const TextList& items,
                   int32_t& choice);

  // Panels.cpp.
  void PANEL_CLEAR();
  // style 0 erases the rows, 1 frames them, -1 frames them with a title line.
  void PANEL_FRAME(int32_t firstRow, int32_t lastRow, int32_t style);
  void SCREEN_TITLE(shared::Text text, int32_t colour, int32_t effect);
  void PANEL_TITLE(shared::Text text, int32_t colour, int32_t effect);
  void CLEAR_AREA(int32_t code);
  // A message in red at the right of row 20 while the buzzer sounds for 1.5 s, then blanked.
  void showMessage(shared::Text text);
  // GraphicText.cpp. kind 1: 8 × 8 glyphs, 2: 8 × 16, 3: two-byte characters.
  void GRAPHIC_TEXT(int32_t kind, shared::Text text, int32_t advance);

  // Confirm.cpp. answer in: 0x4E starts on NO; out: 0x59, 0x4E or 0x1B00.
  void YES_NO(int32_t row, int32_t col, int32_t& answer);
  // result 0: confirmed, the device library is shut down; 1: declined.
  void END_CONFIRM(int32_t& result);

  // FieldEdit.cpp. key: the ending key; RET comes back as 0 for an empty field, -0x1C00 when
  // nothing was typed or deleted.
  void FIELD_EDIT(int32_t row, int32_t col, shared::MutableText text, int32_t width, int32_t kind,
                  int32_t& key, int32_t& shift);
  // NumberEntry.cpp. key: 0x1C00 with the accepted value, 0x1B00, 0x3A00 or 0x3D00.
  void NUMBER_ENTRY(int32_t row, int32_t col, int32_t& value, shared::Text format, int32_t& key);

  // ScrollList.cpp: lists in the current text window; the caller owns first, last and the row.
  void LIST_SHOW(const TextList& items, int32_t first, int32_t last, int32_t width, int32_t topRow,
                 int32_t col);
  void LIST_PAGE_DOWN(int32_t n, const TextList& items, int32_t& first, int32_t& last, int32_t width);
  void LIST_PAGE_UP(int32_t n, const TextList& items, int32_t& first, int32_t& last, int32_t width);
  void LIST_LINE_UP(int32_t n, const TextList& items, int32_t& first, int32_t& last, int32_t width,
                    int32_t& cursorRow);
  void LIST_LINE_DOWN(int32_t n, const TextList& items, int32_t& first, int32_t& last, int32_t width,
                      int32_t& cursorRow);

  int32_t rememberedMenuChoice() const { return rememberedMenuChoice_; }
  int32_t frameColour() const { return frameColour_; }

 private:
  struct Field;
  template <typename Draw>
  void onBothPages(Draw draw);
  void restoreWorkView();
  void paintYesNo(int32_t row, int32_t col, int32_t highlight);
  bool acceptCharacter(Field& field, int32_t code);
  void storeGeneral(Field& field, int32_t code);
  void writeItem(const TextList& items, int32_t i, int32_t width, int32_t lineEnd);

  plot::GraphicsSystem& plot_;
  device::Library& device_;
  graphics::Interface& graphics_;
  hardcopy::HardCopy& hardCopy_;
  int32_t rememberedMenuChoice_ = 0;
  int32_t frameColour_ = 0;
};

}  // namespace toolkit

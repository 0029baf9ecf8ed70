#include <algorithm>

#include "device/Arguments.h"
#include "device/Library.h"
#include "pc98/Sjis.h"

namespace device {

// Removes the character at the cursor from the used part of the field.
void Library::deleteAtCursor(shared::MutableText text, int32_t& length, int32_t& changed) {
  const int32_t used = std::clamp<int32_t>(length, 0, static_cast<int32_t>(text.size()));
  const int32_t p = text_.cursorColumn - text_.windowLeft;
  if (p < 0 || p >= used) return;
  // A lead byte as the last used byte has no trail to take with it.
  const int32_t width = std::min(pc98::isSjisLead(text[p]) ? 2 : 1, used - p);
  std::copy(text.begin() + p + width, text.begin() + used, text.begin() + p);
  std::fill(text.begin() + used - width, text.begin() + used, ' ');
  length -= width;
  changed = 1;
}

void Library::EDIT_KEY(int32_t key, shared::MutableText text, int32_t& length, int32_t& insertMode,
                       int32_t& changed, int32_t& position) {
  switch (low16u(key)) {
    case KEY_BS:
      if (text_.cursorColumn != text_.windowLeft) {
        CONTROL(8);
        deleteAtCursor(text, length, changed);
      }
      break;
    case KEY_INS:
      insertMode = low8(insertMode) == 0 ? 1 : 0;
      break;
    case KEY_DEL:
      deleteAtCursor(text, length, changed);
      break;
    case KEY_LEFT:
      CONTROL(8);
      break;
    case KEY_RIGHT:
      if (text_.cursorColumn != text_.windowLeft + length) CONTROL(7);
      break;
    case KEY_HOME:
      if (length > 0) {
        std::fill_n(text.begin(), std::min<std::size_t>(static_cast<std::size_t>(length), text.size()), ' ');
        length = 0;
        text_.cursorColumn = text_.windowLeft;
      }
      break;
    default:
      break;
  }
  moveHardwareCursor();
  position = text_.cursorColumn - text_.windowLeft + 1;
}

}  // namespace device

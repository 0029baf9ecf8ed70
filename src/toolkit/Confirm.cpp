#include "device/Library.h"
#include "hardcopy/HardCopy.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Blanks.h"
#include "toolkit/ConfirmTexts.h"
#include "toolkit/Toolkit.h"

namespace toolkit {
namespace {

constexpr int32_t kYes = 1;
constexpr int32_t kNo = -1;
constexpr int32_t kQuestionColumn = 6;

// What one key does to the question: an answer, or else the highlight it leaves.
struct Step {
  int32_t answer;
  int32_t highlight;
};

Step yesNoStep(int32_t code, int32_t highlight) {
  const bool onYes = highlight == kYes;
  switch (code) {
    case device::KEY_RET:
      return {onYes ? kAnswerYes : kAnswerNo, highlight};
    case device::KEY_ESC:
      return onYes ? Step{0, kNo} : Step{device::KEY_ESC, highlight};
    case 'Y':
    case 'y':
      return onYes ? Step{kAnswerYes, highlight} : Step{0, kYes};
    case 'N':
    case 'n':
      return onYes ? Step{0, kNo} : Step{kAnswerNo, highlight};
    case device::KEY_LEFT:
    case device::KEY_RIGHT:
    case device::KEY_TAB:
      return {0, -highlight};
    default:
      return {0, highlight};
  }
}

}  // namespace

void Toolkit::paintYesNo(int32_t row, int32_t col, int32_t highlight) {
  device_.SET_ATTR_RECT(row, row, col + 1, col + 3, 0, highlight == kYes ? 1 : 0, 0, 0, device::kTextWhite);
  device_.SET_ATTR_RECT(row, row, col + 5, col + 6, 0, highlight == kNo ? 1 : 0, 0, 0, device::kTextWhite);
}

void Toolkit::YES_NO(int32_t row, int32_t col, int32_t& answer) {
  plot_.ensureInitialised();
  device_.CURSOR_VISIBLE(0);
  device_.PUT_TEXT(row, col, shared::textOf("[YES/NO]"), device::kTextWhite, 0);
  int32_t highlight = answer == kAnswerNo ? kNo : kYes;
  for (;;) {
    paintYesNo(row, col, highlight);
    int32_t kind = 0, shift = 0, code = 0;
    device_.GET_KEY(kind, shift, code);
    if (code == device::KEY_COPY) hardCopy_.HARD_COPY();
    Step step = yesNoStep(code, highlight);
    if (step.answer != 0) {
      answer = step.answer;
      return;
    }
    highlight = step.highlight;
    device_.FLUSH_KEYS();
  }
}

void Toolkit::END_CONFIRM(int32_t& result) {
  plot_.ensureInitialised();
  int32_t row = 0;
  device_.GET_LINES(row);
  if (row == 0) row = 25;
  device_.SET_OUTPUT(1);
  for (;;) {
    device_.PUT_TEXT(row, 1, textOf(kEndQuestion), device::kTextWhite, 0);
    int32_t answer = kAnswerYes;
    YES_NO(row, kQuestionColumn, answer);
    device_.PUT_TEXT(row, 1, blanks(79), device::kTextWhite, 0);
    if (answer == kAnswerYes) {
      result = 0;
      device_.CURSOR_VISIBLE(1);
      device_.DEVICE_TERM();
      return;
    }
    if (answer == kAnswerNo) {
      result = 1;
      return;
    }
  }
}

}  // namespace toolkit

/*
 * Checks the yes/no question and the end question built on the same words against a simulated
 * machine. Each test builds a Kit, queues steps on its host and calls the toolkit, which works
 * through the steps in order as it waits for input. A call still waiting when the steps run out
 * throws pc98::Halt, so a queue has to end with a step that finishes the question. Answers, screen
 * cells and device state are then read back from the same Kit.
 */
#include <gtest/gtest.h>

#include "toolkit/ConfirmTexts.h"
#include "pc98/Bios.h"
#include "pc98/Console.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "toolkit/ToolkitRig.h"

namespace {

using namespace toolkittest;

struct YesNoCase {
  const char* name;
  // 0 starts the highlight on YES and kAnswerNo starts it on NO. The same variable later receives
  // the answer.
  int32_t answerIn;
  std::vector<Step> steps;
  int32_t answer;
};

TEST(YesNo, KeysMoveTheHighlightOrAnswer) {
  const int32_t kYes = toolkit::kAnswerYes, kNo = toolkit::kAnswerNo;
  // A letter or ESC answers only when its word is already lit; otherwise it just moves the
  // highlight. From YES, the first N moves to NO and the second returns kAnswerNo. ESC takes the
  // same path but returns KEY_ESC the second time.
  const YesNoCase cases[] = {
      {"RET answers the start word", 0, {key(device::KEY_RET)}, kYes},
      {"0x4E starts on NO", kNo, {key(device::KEY_RET)}, kNo},
      {"N moves to NO, N again answers", 0, {typed("N"), typed("N")}, kNo},
      {"N then RET", 0, {typed("N"), key(device::KEY_RET)}, kNo},
      {"lower-case y on YES", 0, {typed("y")}, kYes},
      {"lower-case n then y moves back", 0, {typed("n"), typed("y"), key(device::KEY_RET)}, kYes},
      {"ESC moves to NO, ESC again cancels",
       0,
       {key(device::KEY_ESC), key(device::KEY_ESC)},
       device::KEY_ESC},
      {"ESC then RET", 0, {key(device::KEY_ESC), key(device::KEY_RET)}, kNo},
      {"left toggles each time",
       0,
       {key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_RET)},
       kNo},
      {"right twice", 0, {key(device::KEY_RIGHT), key(device::KEY_RIGHT), key(device::KEY_RET)}, kYes},
      {"TAB", 0, {key(device::KEY_TAB), key(device::KEY_RET)}, kNo},
      {"other keys ignored", 0, {typed("x"), key(device::KEY_DOWN), key(device::KEY_RET)}, kYes},
      {"left button", kNo, {mouseClick(true)}, kNo},
      {"right button as ESC", 0, {mouseClick(false), mouseClick(false)}, device::KEY_ESC},
      {"COPY changes nothing", kNo, {key(device::KEY_COPY), key(device::KEY_RET)}, kNo},
  };
  for (const auto& c : cases) {
    Kit k;
    k.host.steps.assign(c.steps.begin(), c.steps.end());
    int32_t answer = c.answerIn;
    try {
      k.toolkit.YES_NO(20, 6, answer);
      EXPECT_EQ(answer, c.answer) << c.name;
    } catch (const pc98::Halt&) {
      ADD_FAILURE() << c.name << ": still waiting after the last key";
    }
  }
}

TEST(YesNo, ShowsTheQuestionWithTheHighlightedWord) {
  Kit k;
  k.host.steps = {typed("N"), typed("N")};
  int32_t answer = 0;
  k.toolkit.YES_NO(12, 30, answer);
  EXPECT_EQ(k.row(12, 30, 37), "[YES/NO]");
  EXPECT_EQ(k.attribute(12, 30), attributeOf(7, false));
  EXPECT_EQ(k.attribute(12, 31), attributeOf(7, false));
  // The eight characters fill columns 30 to 37, which puts YES at 31 to 33 and NO at 35 and 36.
  // The first N moved the highlight here and the second left it in place.
  EXPECT_EQ(k.attribute(12, 35), attributeOf(7, true));
  EXPECT_EQ(k.attribute(12, 36), attributeOf(7, true));
  EXPECT_EQ(k.attribute(12, 37), attributeOf(7, false));
  EXPECT_FALSE(k.machine.bios().cursorVisible());
}

TEST(EndConfirm, YesShutsTheDeviceLibraryDown) {
  Kit k;
  k.host.steps = {key(device::KEY_RET)};
  // Yes gives 0 and no gives 1, so starting from -1 proves that the call wrote a result.
  int32_t result = -1;
  k.toolkit.END_CONFIRM(result);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(k.device.initialised());
  EXPECT_EQ(k.machine.console().lines(), 25);
  EXPECT_TRUE(k.machine.bios().cursorVisible());
}

TEST(EndConfirm, NoReturnsOneWithTheRowBlank) {
  Kit k;
  k.host.steps = {typed("n"), typed("n")};
  int32_t result = -1;
  k.toolkit.END_CONFIRM(result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(k.device.initialised());
  EXPECT_EQ(k.row(20, 1, 79), std::string(79, ' '));
}

TEST(EndConfirm, CancelAsksAgainStartingOnYes) {
  Kit k;
  std::string shown;
  // Two ESCs cancel the first question, so the third step runs while the second one waits. It has
  // to copy the row there, because answering YES clears the screen, and it has to type RET itself
  // to end the call.
  k.host.steps = {key(device::KEY_ESC), key(device::KEY_ESC), [&](pc98::Machine& m) {
                    shown = k.row(20, 1, 13);
                    EXPECT_EQ(k.attribute(20, 7), attributeOf(7, true));  // YES again
                    m.keyboard().type(pc98::scan::kReturn, 0x0D);
                  }};
  int32_t result = -1;
  k.toolkit.END_CONFIRM(result);
  EXPECT_EQ(result, 0);
  // " 終了" takes five columns: a blank and two cells for each character.
  EXPECT_EQ(shown.substr(5), "[YES/NO]");
  EXPECT_EQ(k.code(20, 1), 0x20);  // the screen was cleared by the shut-down; see the copy above
}

TEST(EndConfirm, QuestionTextIsShiftJis) {
  // The explicit length keeps the comparison to the stored bytes: one blank and two double-byte
  // characters. The trail byte 0x49 is also the ASCII code of I, so the text can't be split by
  // looking at single bytes.
  const std::string_view text(toolkit::kEndQuestion.bytes,
                              static_cast<std::size_t>(toolkit::kEndQuestion.length));
  EXPECT_EQ(text, "\x20\x8F\x49\x97\xB9");
}

}  // namespace

/*
 * Checks how parseScript turns script text into a list of steps, and how it refuses bad text. Two
 * tables drive most cases: one pairs an item with the key stroke it must give, the other pairs a
 * bad script with the line that the error must name. The remaining tests cover typed text, lines
 * sent together, items with arguments and the wording of errors. A step carries its kind, its line
 * counted from 1 and the fields that its kind uses; a refused script gives no steps but throws
 * ScriptError.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include "frontend/common/Script.h"

namespace {

using frontend::ButtonAction;
using frontend::KeyStroke;
using frontend::parseScript;
using frontend::ScriptError;
using frontend::Step;
using frontend::StepKind;
using namespace std::string_view_literals;

// A case's name in the test list: its script's letters and digits, the rest as '_', after its
// index so that no two are alike.
template <typename Info>
std::string scriptName(const Info& info) {
  // The test framework accepts only letters, digits and underscores here: "SHIFT++" at index 24
  // becomes "24_SHIFT__".
  std::string name = std::to_string(info.index) + "_";
  // The cast matters because some scripts hold bytes above 7Fh, and isalnum is undefined for a
  // negative char.
  for (char c : info.param.script) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Joins the keys of all steps in order and loses the step boundaries; steps without keys add
// nothing.
std::vector<KeyStroke> keysOf(const frontend::Script& script) {
  std::vector<KeyStroke> keys;
  for (const Step& s : script) keys.insert(keys.end(), s.keys.begin(), s.keys.end());
  return keys;
}

// The key is written as scan, character, buffered, shift, ctrl; members left off at the end take
// their defaults.
struct KeyCase {
  std::string_view script;
  KeyStroke key;
};

// Found by the test framework through the argument's type, so a failing case shows its script,
// quoted and escaped, instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.script));
}

class ScriptKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ScriptKeys, ItemBecomesOneKeyStroke) {
  const auto script = parseScript(GetParam().script);
  // The sizes are asserted, not just expected, because the lines below index into the lists.
  ASSERT_EQ(script.size(), 1u);
  EXPECT_EQ(script[0].kind, StepKind::Keys);
  ASSERT_EQ(script[0].keys.size(), 1u);
  const KeyStroke& got = script[0].keys[0];
  const KeyStroke& want = GetParam().key;
  EXPECT_EQ(got.scan, want.scan);
  EXPECT_EQ(got.character, want.character);
  EXPECT_EQ(got.buffered, want.buffered);
  EXPECT_EQ(got.shift, want.shift);
  EXPECT_EQ(got.ctrl, want.ctrl);
}

// STOP and COPY are not buffered: they show only in the key state table. CTRL keeps the low five
// bits of the character, so a (61h) becomes 01h and [ (5Bh) becomes 1Bh, while the scan code stays
// that of the key. In "SHIFT++" the first plus joins and the second is the key. QUOTE has a name
// of its own because the quote character delimits typed text.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptKeys,
    testing::Values(KeyCase{"RET", {0x1C, 0x0D, true}}, KeyCase{"ESC", {0x00, 0x1B, true}},
                    KeyCase{"BS", {0x0E, 0x08, true}}, KeyCase{"TAB", {0x0F, 0x09, true}},
                    KeyCase{"ROLLUP", {0x36, 0x00, true}}, KeyCase{"ROLLDOWN", {0x37, 0x00, true}},
                    KeyCase{"INS", {0x38, 0x00, true}}, KeyCase{"DEL", {0x39, 0x00, true}},
                    KeyCase{"UP", {0x3A, 0x00, true}}, KeyCase{"LEFT", {0x3B, 0x00, true}},
                    KeyCase{"RIGHT", {0x3C, 0x00, true}}, KeyCase{"DOWN", {0x3D, 0x00, true}},
                    KeyCase{"HOME", {0x3E, 0x00, true}}, KeyCase{"HELP", {0x3F, 0x00, true}},
                    KeyCase{"STOP", {0x60, 0x00, false}}, KeyCase{"COPY", {0x61, 0x00, false}},
                    KeyCase{"F1", {0x62, 0x00, true}}, KeyCase{"F10", {0x6B, 0x00, true}},
                    KeyCase{"QUOTE", {0x02, '"', true}}, KeyCase{"SHIFT+RET", {0x1C, 0x0D, true, true}},
                    KeyCase{"CTRL+a", {0x1D, 0x01, true, false, true}},
                    KeyCase{"CTRL+[", {0x1B, 0x1B, true, false, true}},
                    KeyCase{"SHIFT+CTRL+DOWN", {0x3D, 0x00, true, true, true}},
                    KeyCase{"SHIFT+x", {0x2A, 'X', true, true}}, KeyCase{"SHIFT++", {0x26, '+', true, true}},
                    KeyCase{"SHIFT+COPY", {0x61, 0x00, false, true}}),
    [](const auto& info) { return scriptName(info); });

TEST(ScriptText, EachCharacterIsOneStepAndTwoByteCharactersArriveTogether) {
  const auto script = parseScript("\"A:\\X 1\" \"ｱ漢\"");
  // Six characters in the first text and two in the second; the blank between the two quoted texts
  // is not typed.
  ASSERT_EQ(script.size(), 8u);
  // Holds the seven one-byte characters, the last being half-width katakana, which is the single
  // byte B1h. The eighth step, the kanji, is checked on its own below.
  const std::vector<std::pair<uint8_t, uint8_t>> want{{0x1D, 'A'}, {0x27, ':'}, {0x0D, '\\'}, {0x2A, 'X'},
                                                      {0x34, ' '}, {0x01, '1'}, {0x03, 0xB1}};
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(script[i].keys.size(), 1u) << i;
    EXPECT_EQ(script[i].keys[0].scan, want[i].first) << i;
    EXPECT_EQ(script[i].keys[0].character, want[i].second) << i;
  }
  // 漢 is Shift-JIS 8Ah BFh.
  const auto kanji = parseScript("\"漢\"");
  ASSERT_EQ(kanji.size(), 1u);
  ASSERT_EQ(kanji[0].keys.size(), 2u);
  EXPECT_EQ(kanji[0].keys[0].character, 0x8A);
  EXPECT_EQ(kanji[0].keys[1].character, 0xBF);
}

TEST(ScriptText, HashAndBlanksInsideQuotesAreTyped) {
  // Only the first text counts, giving #, blank and x. Outside quotes the # starts a comment that
  // swallows the second text.
  const auto keys = keysOf(parseScript("\"# x\"  # a comment \"not typed\""));
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].character, '#');
  EXPECT_EQ(keys[1].character, ' ');
}

TEST(ScriptTogether, AllItemsOfTheLineFormOneStep) {
  // DOWN, a, b and RET make four keys in one step. The effect stops at the line end, so ESC is a
  // step of its own.
  const auto script = parseScript("together DOWN \"ab\" RET\nESC");
  ASSERT_EQ(script.size(), 2u);
  ASSERT_EQ(script[0].keys.size(), 4u);
  EXPECT_EQ(script[0].keys[0].scan, 0x3D);
  EXPECT_EQ(script[0].keys[2].character, 'b');
  EXPECT_EQ(script[0].keys[3].scan, 0x1C);
  EXPECT_EQ(script[1].line, 2);
}

TEST(ScriptItems, ArgumentsAndLineNumbers) {
  const auto script = parseScript(
      "# header\n"
      "hold SHIFT release SHIFT hold DOWN\n"
      "release LEFT release left\n"
      "mouse -5 12 click right press left\n"
      "wait 1500 shot a.png dump \"b c.json\"\n");
  ASSERT_EQ(script.size(), 11u);
  EXPECT_EQ(script[0].kind, StepKind::Hold);
  EXPECT_EQ(script[0].scan, 0x70);
  EXPECT_EQ(script[0].line, 2);
  EXPECT_EQ(script[1].kind, StepKind::Release);
  EXPECT_EQ(script[2].scan, 0x3D);
  EXPECT_EQ(script[3].kind, StepKind::Release);  // LEFT is the cursor key
  EXPECT_EQ(script[3].scan, 0x3B);
  EXPECT_EQ(script[4].kind, StepKind::MouseButton);  // left is the mouse button
  EXPECT_EQ(script[4].action, ButtonAction::Release);
  EXPECT_EQ(script[5].kind, StepKind::MouseMove);
  EXPECT_EQ(script[5].dxMickeys, -5);
  EXPECT_EQ(script[5].dyMickeys, 12);
  EXPECT_EQ(script[6].action, ButtonAction::Click);
  // The button is a flag: false stands for the right one.
  EXPECT_FALSE(script[6].left);
  EXPECT_EQ(script[7].action, ButtonAction::Press);
  EXPECT_EQ(script[8].waitMs, 1500u);
  EXPECT_EQ(script[9].path, "a.png");
  EXPECT_EQ(script[10].kind, StepKind::Dump);
  EXPECT_EQ(script[10].path, "b c.json");
  EXPECT_EQ(script[10].line, 5);
}

struct BadCase {
  std::string_view script;
  int line;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.script));
}

class ScriptErrors : public testing::TestWithParam<BadCase> {};

TEST_P(ScriptErrors, NameTheLine) {
  // Only ScriptError is caught here; another exception type would reach the test framework and
  // count as a failure.
  try {
    parseScript(GetParam().script);
    FAIL() << "accepted: " << GetParam().script;
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), GetParam().line) << e.what();
  }
}

// Names are case-sensitive, so "ret" is refused where "RET" passes. An unclosed quote is reported
// on the line where it opens. E2 98 83 is valid UTF-8 and is still refused, as a character that
// cannot be typed. The sv suffix on the last case keeps the bytes after the NUL; without it the
// text would end there and fail as an unclosed quote instead, on the same line.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    testing::Values(BadCase{"RET\nret", 2}, BadCase{"F11", 1}, BadCase{"a", 1}, BadCase{"\n\n\"open", 3},
                    BadCase{"\"\"", 1}, BadCase{"\"\t\"", 1}, BadCase{"\"\xff\"", 1},
                    BadCase{"\"\xE2\x98\x83\"", 1}, BadCase{"mouse 1", 1}, BadCase{"mouse 1 x", 1},
                    BadCase{"mouse 99999 0", 1}, BadCase{"wait -1", 1}, BadCase{"wait 10ms", 1},
                    BadCase{"click middle", 1}, BadCase{"press", 1}, BadCase{"shot", 1},
                    BadCase{"dump \"\"", 1}, BadCase{"together", 1}, BadCase{"together wait 5", 1},
                    BadCase{"hold", 1}, BadCase{"hold NOKEY", 1}, BadCase{"CTRL+SHIFT+A", 1},
                    BadCase{"SHIFT+", 1}, BadCase{"RET\nshot \"a\0b.png\""sv, 2}),
    [](const auto& info) { return scriptName(info); });

// What the script holds comes back in the message, but never a byte that would act on the
// terminal (a NUL, an escape sequence, a C1 control, bytes that are not UTF-8).
TEST(ScriptErrorText, ControlBytesAreShownEscapedAndNoFileNameHoldsANul) {
  // Holds std::string and not a plain pointer because a script may contain a NUL.
  struct Case {
    std::string script;
    std::string shown;
  };
  // The click literal is split since "\x9B31m" would read the digits 31 as part of the hex escape.
  // C2 9B is the UTF-8 form of the C1 control 9Bh, and both of its bytes are escaped. E3 81 is a
  // three-byte character cut short, so it is escaped too, while the complete kanji is shown as it
  // is.
  const Case cases[] = {
      {std::string("AB\0C", 4), "unknown item \"AB\\x00C\""},
      {"\x1B[2J", "unknown item \"\\x1B[2J\""},
      {"click \xC2\x9B"
       "31m",
       "not \"\\xC2\\x9B31m\""},
      {"wait 5\x7F", "not \"5\\x7F\""},
      {"\xFF\xE3\x81", "unknown item \"\\xFF\\xE3\\x81\""},
      {"漢x", "unknown item \"漢x\""},
      // The system would cut the name at the NUL and write another file.
      {std::string("shot \"a\0b.png\"", 15), "a file name cannot hold a NUL byte"},
  };
  for (const auto& c : cases) {
    try {
      parseScript(c.script);
      // ADD_FAILURE does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.shown;
    } catch (const ScriptError& e) {
      // Looks for a part of the message only, so the text around it may change.
      EXPECT_NE(std::string(e.what()).find(c.shown), std::string::npos) << e.what();
    }
  }
}

}  // namespace

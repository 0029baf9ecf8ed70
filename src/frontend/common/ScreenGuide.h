#pragma once
// What the program's screen is, in English, for a person who reads no Japanese: which screen it
// is, what the highlighted item does, the meanings of the Japanese texts on it (the README's
// table) and the keys that work there. Read from the text screen alone, as a person would.
#include <string>
#include <string_view>
#include <vector>

namespace pc98 {
class Machine;
}

namespace frontend {

// One row of the README's table of the screen's texts.
struct ScreenText {
  std::string_view text;  // UTF-8, as the table writes it
  std::string_view where;
  std::string_view meaning;
};

// The whole table, in the README's order.
const std::vector<ScreenText>& screenTexts();

enum class Screen { Starting, MainMenu, FileList, DriveList, WindowDialog, EndQuestion };

struct KeyHint {
  std::string keys;  // the host keys, with the PC-98 key's name where it differs
  std::string does;

  bool operator==(const KeyHint&) const = default;
};

struct ScreenGuide {
  Screen screen = Screen::Starting;
  std::string highlighted;               // what RET does on the highlighted item; empty: none
  // The table's rows whose text is on the screen: the screen's own first, the titles last.
  std::vector<const ScreenText*> texts;
  std::vector<KeyHint> keys;

  bool operator==(const ScreenGuide&) const = default;
};

// "main menu", "file selector", ... as the window's title says it.
std::string_view screenName(Screen screen);

// The rows of the text screen (pc98::textRowsUtf8), all and the reversed cells only.
ScreenGuide guideOf(std::string_view rows, std::string_view reversedRows);
ScreenGuide guideOf(const pc98::Machine& machine);

}  // namespace frontend

/*
 * Works out an English guide to the screen from two texts of the same rows: all cells, and the
 * reversed ones alone. Table entries whose text occurs in a row are collected, and their `where`
 * strings decide the screen. The screen then sets the order of the entries, how the reversed cells
 * are read, and which key hints are given. Matching ignores blanks on both sides, so table and
 * rows must both go through withoutBlanks. Nothing is kept between calls: each guide depends only
 * on its two texts and the constant table.
 */
#include "frontend/common/ScreenGuide.h"

#include <algorithm>

#include "pc98/TextCell.h"

namespace frontend {

namespace {

// Guides hold pointers to these entries, and comparing two guides compares the pointers, so the
// table must stay constant and in place.
const std::vector<ScreenText> kTable{
#include "ScreenTextTable.inc"
};

constexpr std::string_view kIdeographicSpace = "\u3000";

// The ideographic space is three bytes in UTF-8 and is skipped as a whole; the other bytes are
// copied one at a time, which keeps multi-byte characters intact.
std::string withoutBlanks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with(kIdeographicSpace)) {
      i += kIdeographicSpace.size();
    } else {
      const char c = text[i++];
      if (c != ' ' && c != '\t') out += c;
    }
  }
  return out;
}

// A text as the table writes it, as it is found on the screen: a field's placeholder ("[ n]",
// "[ … ]") dropped, and blanks, which the table and the screen place differently, left out.
std::string patternOf(std::string_view text) {
  if (const size_t open = text.rfind('['); text.ends_with(']') && open != std::string_view::npos) {
    // For "ab[ n]" the bracket is at 2 and the size is 6, so the two characters from 3 are taken:
    // " n", which becomes "n", and the pattern is "ab". A bracket with other contents, such as
    // "[YES/NO]", stays part of the pattern.
    const std::string inside = withoutBlanks(text.substr(open + 1, text.size() - open - 2));
    if (inside.empty() || inside == "n" || inside == "…") text = text.substr(0, open);
  }
  return withoutBlanks(text);
}

// Empty lines in the middle are kept, so an index is still the screen row; a newline at the very
// end adds no extra line. "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(std::string_view rows) {
  std::vector<std::string> lines;
  while (!rows.empty()) {
    const size_t end = std::min(rows.find('\n'), rows.size());
    lines.emplace_back(rows.substr(0, end));
    rows.remove_prefix(std::min(end + 1, rows.size()));
  }
  return lines;
}

// Strips only ASCII spaces, at both ends. For "  YES " the first other character is at 2 and the
// last at 4, so three characters are kept.
std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool startsWith(const ScreenText* entry, std::string_view prefix) {
  return entry->where.starts_with(prefix);
}
bool mentions(const ScreenText* entry, std::string_view part) {
  return entry->where.find(part) != std::string_view::npos;
}

// The table's `where` says which screen a text belongs to; the most specific screen wins (the
// end question stands over the main menu, the dialog beside it).
Screen screenOf(const std::vector<const ScreenText*>& texts) {
  const auto any = [&](auto test) { return std::any_of(texts.begin(), texts.end(), test); };
  if (any([](auto* e) { return mentions(e, "the end question"); })) return Screen::EndQuestion;
  if (any([](auto* e) { return startsWith(e, "window dialog"); })) return Screen::WindowDialog;
  if (any([](auto* e) { return mentions(e, "header of the drive list"); })) return Screen::DriveList;
  if (any([](auto* e) { return startsWith(e, "file selector, header"); })) return Screen::FileList;
  if (any([](auto* e) { return startsWith(e, "main menu"); })) return Screen::MainMenu;
  return Screen::Starting;
}

// Sort key for the guide's texts, lower first: 0 for the current screen's own, 2 for titles, 1 for
// the rest. Being the screen's own is checked first, so it outweighs being a title. Starting has
// no texts of its own.
int rankOf(const ScreenText* entry, Screen screen) {
  bool own = false;
  switch (screen) {
    case Screen::MainMenu:
      own = startsWith(entry, "main menu");
      break;
    case Screen::FileList:
    case Screen::DriveList:
      own = startsWith(entry, "file selector");
      break;
    case Screen::WindowDialog:
      own = startsWith(entry, "window dialog");
      break;
    case Screen::EndQuestion:
      own = mentions(entry, "the end question");
      break;
    case Screen::Starting:
      break;
  }
  if (own) return 0;
  return startsWith(entry, "title screen") || startsWith(entry, "top right") ? 2 : 1;
}

// A line of the file list under the bar: "NAME     <DIR>", "NAME     YY-MM-DD" or "X:\".
std::string listLineDoes(const std::string& line) {
  if (line.ends_with("<DIR>")) {
    const std::string name = trimmed(line.substr(0, line.size() - 5));
    if (name == "..") return "RET goes up to the parent folder";
    return "RET opens the folder " + name;
  }
  // Exactly three characters, such as "A:\", make a drive; everything that is neither this nor a
  // folder is taken as a slice.
  if (line.size() == 3 && line[1] == ':' && line[2] == '\\')
    return std::string("RET lists drive ") + line[0] + ":";
  // Cut at the first space, which drops the date column; a line without a space is used whole.
  const std::string name = line.substr(0, line.find(' '));
  return "RET loads the slice " + name + " (" + name + ".IM2 with " + name + ".IM3)";
}

std::string highlightedOf(Screen screen, const std::vector<const ScreenText*>& texts,
                          const std::vector<std::string>& rows, const std::vector<std::string>& reversed) {
  // Looks within one reversed row at a time, with blanks removed as in the pattern.
  const auto reversedHas = [&](std::string_view pattern) {
    return std::any_of(reversed.begin(), reversed.end(),
                       [&](const std::string& row) { return withoutBlanks(row).find(pattern) != std::string::npos; });
  };
  switch (screen) {
    case Screen::MainMenu:
    case Screen::WindowDialog: {
      const std::string_view prefix = screen == Screen::MainMenu ? "main menu" : "window dialog";
      // The first match wins, in table order among the screen's own texts, since the sort in
      // guideOf is stable.
      for (const ScreenText* entry : texts)
        if (startsWith(entry, prefix) && reversedHas(patternOf(entry->text))) {
          std::string does(entry->meaning);
          if (mentions(entry, "field")) does += "; type a number (HOME clears the field first), RET takes it";
          return does;
        }
      return "";
    }
    case Screen::FileList:
    case Screen::DriveList:
      // Row 0 holds the title bars, reversed on every screen; the bar is the list's one.
      for (size_t row = 1; row < reversed.size(); ++row)
        if (const std::string line = trimmed(reversed[row]); !line.empty()) return listLineDoes(line);
      return "";
    case Screen::EndQuestion:
      for (size_t row = 0; row < rows.size() && row < reversed.size(); ++row) {
        // The question is found in the full rows, but the answer is read from the reversed text at
        // the same index. Cells not reversed are blanks there, so trimming leaves just the chosen
        // word; anything but YES or NO leaves the search going.
        if (withoutBlanks(rows[row]).find("[YES/NO]") == std::string::npos) continue;
        const std::string word = trimmed(reversed[row]);
        if (word == "YES") return "YES: RET ends the program";
        if (word == "NO") return "NO: RET goes back to the main menu";
      }
      return "";
    case Screen::Starting:
      break;
  }
  return "";
}

const KeyHint kCopy{"F12 or Print Screen (COPY)", "prints the screen as a hard copy"};

std::vector<KeyHint> keysOf(Screen screen) {
  switch (screen) {
    case Screen::MainMenu:
      return {{"Up, Down (or the mouse)", "move the bar"},
              {"Return (or the left button)", "does the highlighted item"},
              {"End (HELP)", "the file selector, as item 1"},
              {"Esc (or the right button)", "asks whether to end the program"},
              kCopy};
    case Screen::FileList:
    case Screen::DriveList:
      return {{"Up, Down", "move the bar"},
              {"Page Up, Page Down", "a page of the list (ROLL DOWN, ROLL UP)"},
              {"Return", screen == Screen::FileList ? "opens the folder or loads the slice" : "lists the drive"},
              {"typing", "goes on after the path shown; Home (HOME/CLR) clears it first"},
              {"Esc", "back to the main menu"},
              kCopy};
    case Screen::WindowDialog:
      return {{"Up, Down, Tab", "the next or the previous field"},
              {"digits", "a new value; Home (HOME/CLR) clears the field first"},
              {"Return", "takes the value; on start display, draws with the new window"},
              {"Esc", "back to the main menu; nothing is redrawn"},
              kCopy};
    case Screen::EndQuestion:
      return {{"Left, Right", "YES or NO"}, {"Return", "answers"}, {"Esc", "back to the main menu"}, kCopy};
    case Screen::Starting:
      break;
  }
  return {};
}

}  // namespace

const std::vector<ScreenText>& screenTexts() {
  return kTable;
}

std::string_view screenName(Screen screen) {
  switch (screen) {
    case Screen::MainMenu:
      return "main menu";
    case Screen::FileList:
      return "file selector";
    case Screen::DriveList:
      return "file selector, drive list";
    case Screen::WindowDialog:
      return "window dialog";
    case Screen::EndQuestion:
      return "end question";
    case Screen::Starting:
      break;
  }
  return "starting";
}

// The order of steps matters: the screen comes from the texts found, the sort needs the screen,
// and the highlighted item is looked up in the sorted texts.
ScreenGuide guideOf(std::string_view rowText, std::string_view reversedText) {
  const std::vector<std::string> rows = linesOf(rowText), reversed = linesOf(reversedText);
  std::vector<std::string> compact;
  for (const std::string& row : rows) compact.push_back(withoutBlanks(row));
  ScreenGuide guide;
  for (const ScreenText& entry : kTable) {
    // A pattern has to lie within a single row; a text that runs over two rows is not found.
    const std::string pattern = patternOf(entry.text);
    if (std::any_of(compact.begin(), compact.end(),
                    [&](const std::string& row) { return row.find(pattern) != std::string::npos; }))
      guide.texts.push_back(&entry);
  }
  guide.screen = screenOf(guide.texts);
  // The screen's own texts first, the titles that stand on every screen last: a small panel
  // cuts the end of the list off.
  std::stable_sort(guide.texts.begin(), guide.texts.end(), [&](const ScreenText* a, const ScreenText* b) {
    return rankOf(a, guide.screen) < rankOf(b, guide.screen);
  });
  guide.highlighted = highlightedOf(guide.screen, guide.texts, rows, reversed);
  guide.keys = keysOf(guide.screen);
  return guide;
}

ScreenGuide guideOf(const pc98::Machine& machine) {
  return guideOf(pc98::textRowsUtf8(machine), pc98::textRowsUtf8(machine, true));
}

}  // namespace frontend

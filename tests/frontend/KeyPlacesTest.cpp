/*
 * Checks the tables that bind places on the host keyboard to PC-98 keys and control characters,
 * and the README's account of them. Single lookups go through keyAtPlace, and a walk over both
 * tables looks for duplicates and dead bindings. The README's key table is then built again from
 * the bindings and compared as text, so a changed binding or label fails until the README follows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/common/KeyPlaces.h"

namespace {

using frontend::KeyCode;
namespace scan = pc98::scan;

struct PlaceCase {
  const char* place;
  bool ctrlAlone;
  std::optional<KeyCode> expected;
};

TEST(KeyPlaces, APlaceGivesItsKeyAndCtrlAloneItsControlCharacter) {
  // Empty, the same answer as for an unbound place such as F11: keyAtPlace does not tell the two
  // apart.
  const std::optional<KeyCode> typesText;
  const PlaceCase cases[] = {
      {"Enter", false, KeyCode{scan::kReturn, 0x0D}},
      {"NumpadEnter", false, KeyCode{scan::kReturn, 0x0D}},
      {"Enter", true, KeyCode{scan::kReturn, 0x0D}},  // the key's own binding comes first
      {"End", false, KeyCode{scan::kHelp, 0}},
      {"F12", false, KeyCode{scan::kCopy, 0}},
      {"ShiftRight", false, KeyCode{scan::kShift, 0}},
      {"ControlLeft", true, KeyCode{scan::kCtrl, 0}},
      {"KeyA", false, typesText},
      {"KeyA", true, KeyCode{*frontend::scanOfCharacter('A'), 0x01}},
      {"KeyZ", true, KeyCode{*frontend::scanOfCharacter('Z'), 0x1A}},
      {"Digit2", true, KeyCode{*frontend::scanOfCharacter('@'), 0x00}},
      {"Minus", true, KeyCode{*frontend::scanOfCharacter('_'), 0x1F}},
      {"Digit3", true, typesText},
      {"F11", false, std::nullopt},
      {"", true, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = frontend::keyAtPlace(c.place, c.ctrlAlone);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.place << " ctrl " << c.ctrlAlone;
    if (!got) continue;
    EXPECT_EQ(got->scan, c.expected->scan) << c.place;
    EXPECT_EQ(got->character, c.expected->character) << c.place;
  }
}

TEST(KeyPlaces, EveryPlaceIsBoundOnceAndToAKeyThatExists) {
  // One set serves both loops, so a place bound to a key may not appear among the control places
  // either.
  std::set<std::string_view> seen;
  for (const auto& entry : frontend::keyPlaces()) {
    EXPECT_TRUE(seen.insert(entry.place).second) << entry.place;
    EXPECT_TRUE(frontend::keyAtPlace(entry.place, false)) << entry.place << " → " << entry.key;
  }
  for (const auto& entry : frontend::controlPlaces()) {
    EXPECT_TRUE(seen.insert(entry.place).second) << entry.place;
    EXPECT_TRUE(frontend::keyAtPlace(entry.place, true)) << entry.place;
  }
}

// The README's key table, as the bindings make it: a row for each PC-98 key or group of them,
// then the control characters.
struct ReadmeRow {
  const char* pc98;
  // Names as the bindings spell them; their host keys are joined into one cell in this order.
  std::vector<std::string_view> keys;
};

std::string keyTable() {
  const std::vector<ReadmeRow> rows = {
      {"ESC", {"ESC"}},
      {"RETURN", {"RET"}},
      {"BS", {"BS"}},
      {"TAB", {"TAB"}},
      {"↑ ↓ ← →", {"UP", "DOWN", "LEFT", "RIGHT"}},
      {"INS", {"INS"}},
      {"DEL", {"DEL"}},
      {"HOME/CLR", {"HOME"}},
      {"HELP", {"HELP"}},
      {"ROLL UP", {"ROLLUP"}},
      {"ROLL DOWN", {"ROLLDOWN"}},
      {"STOP", {"STOP"}},
      {"COPY", {"COPY"}},
      {"f·1 – f·10", {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"}},
      {"SHIFT", {"SHIFT"}},
      {"CTRL", {"CTRL"}},
  };
  std::map<std::string_view, std::string> labels;  // PC-98 key → its host keys
  for (const auto& entry : frontend::keyPlaces()) {
    // A new key starts with an empty cell, so places that share a key, as Enter and NumpadEnter
    // share RETURN, are joined by commas in the order of the bindings.
    std::string& cell = labels[entry.key];
    cell += (cell.empty() ? "" : ", ") + std::string(entry.label);
  }
  std::ostringstream table;
  table << "| PC-98 key | Host key, by its place |\n|---|---|\n";
  for (const auto& row : rows) {
    std::string cell;
    for (const auto key : row.keys) {
      EXPECT_TRUE(labels.contains(key)) << key << " is bound nowhere";
      cell += (cell.empty() ? "" : ", ") + labels[key];
      // Used keys are removed, so what remains after the loop is bound but has no row, and a key
      // named in two rows fails the second time.
      labels.erase(key);
    }
    table << "| " << row.pc98 << " | " << cell << " |\n";
  }
  for (const auto& [key, cell] : labels) ADD_FAILURE() << key << " (" << cell << ") has no row in the table";

  std::string signs, hostKeys;
  for (const auto& entry : frontend::controlPlaces()) {
    const bool letter = entry.character >= 'A' && entry.character <= 'Z';
    // Letters found under their own label shrink to "A–Z": A writes "A–", Z writes "Z", the others
    // nothing. This needs A to come first and Z before the signs. A letter under another label is
    // listed like a sign.
    if (letter && entry.label == std::string(1, entry.character)) {
      if (entry.character == 'A') hostKeys += "A–";
      if (entry.character == 'Z') hostKeys += "Z";
      continue;
    }
    signs += std::string(" ") + entry.character;
    hostKeys += ", `" + std::string(entry.label) + "`";
    // The character follows in brackets where the label differs: label 2 for "@" would read `2`
    // (@).
    if (entry.label != std::string(1, entry.character)) hostKeys += std::string(" (") + entry.character + ")";
  }
  table << "| CTRL + A–Z," << signs << " | Ctrl with the key at that place on a US layout: " << hostKeys
        << " |\n";
  return table.str();
}

// The table in the README starts at its header row and ends at the first line that is not a row.
std::string readmeKeyTable() {
  std::ifstream readme(std::string(MRIVIEW_SOURCE_DIR) + "/README.md");
  std::string line, table;
  bool inside = false;
  while (std::getline(readme, line)) {
    // Set before the test for the end, so the header row is kept. A README that cannot be opened
    // gives an empty table, which fails the comparison.
    if (line.starts_with("| PC-98 key |")) inside = true;
    if (inside && !line.starts_with("|")) break;
    if (inside) table += line + "\n";
  }
  return table;
}

TEST(KeyPlaces, TheReadmeTableIsTheBindings) {
  EXPECT_EQ(readmeKeyTable(), keyTable()) << "README.md's key table should read:\n" << keyTable();
}

}  // namespace

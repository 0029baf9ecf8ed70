/*
 * Holds two fixed tables that bind places on the host keyboard to PC-98 keys, and looks places up
 * in them. The first table gives named keys and modifiers whatever else is held; the second counts
 * only while CTRL is held alone, and its characters become control codes through `controlKeyOf`.
 * The same tables are also written out as JSON.
 */
#include "frontend/common/KeyPlaces.h"

#include <array>

#include "frontend/common/HostInput.h"

namespace frontend {

namespace {

// Home, End, PageUp and PageDown as printed on later PC-98 keyboards (HOME/CLR, HELP, ROLL DOWN,
// ROLL UP); Pause is STOP, and laptops without Print Screen have COPY on F12.
constexpr std::array<KeyPlace, 32> kKeyPlaces{{
    {"Escape", "Esc", "ESC"},
    {"Enter", "Return", "RET"},
    {"NumpadEnter", "keypad Enter", "RET"},
    {"Backspace", "Backspace", "BS"},
    {"Tab", "Tab", "TAB"},
    {"ArrowUp", "Up", "UP"},
    {"ArrowDown", "Down", "DOWN"},
    {"ArrowLeft", "Left", "LEFT"},
    {"ArrowRight", "Right", "RIGHT"},
    {"Insert", "Insert", "INS"},
    {"Delete", "Delete", "DEL"},
    {"Home", "Home", "HOME"},
    {"End", "End", "HELP"},
    {"PageDown", "Page Down", "ROLLUP"},
    {"PageUp", "Page Up", "ROLLDOWN"},
    {"Pause", "Pause", "STOP"},
    {"PrintScreen", "Print Screen", "COPY"},
    {"F12", "F12", "COPY"},
    {"F1", "F1", "F1"},
    {"F2", "F2", "F2"},
    {"F3", "F3", "F3"},
    {"F4", "F4", "F4"},
    {"F5", "F5", "F5"},
    {"F6", "F6", "F6"},
    {"F7", "F7", "F7"},
    {"F8", "F8", "F8"},
    {"F9", "F9", "F9"},
    {"F10", "F10", "F10"},
    {"ShiftLeft", "left Shift", "SHIFT"},
    {"ShiftRight", "right Shift", "SHIFT"},
    {"ControlLeft", "left Ctrl", "CTRL"},
    {"ControlRight", "right Ctrl", "CTRL"},
}};

// The character is the sign that takes part in the control code, not always the one on the label:
// the 2 key stands for '@' and gives 00h, the 6 key for '^' and gives 1Eh, the minus key for '_'
// and gives 1Fh.
constexpr std::array<ControlPlace, 32> kControlPlaces{{
    {"KeyA", "A", 'A'},        {"KeyB", "B", 'B'},         {"KeyC", "C", 'C'},   {"KeyD", "D", 'D'},
    {"KeyE", "E", 'E'},        {"KeyF", "F", 'F'},         {"KeyG", "G", 'G'},   {"KeyH", "H", 'H'},
    {"KeyI", "I", 'I'},        {"KeyJ", "J", 'J'},         {"KeyK", "K", 'K'},   {"KeyL", "L", 'L'},
    {"KeyM", "M", 'M'},        {"KeyN", "N", 'N'},         {"KeyO", "O", 'O'},   {"KeyP", "P", 'P'},
    {"KeyQ", "Q", 'Q'},        {"KeyR", "R", 'R'},         {"KeyS", "S", 'S'},   {"KeyT", "T", 'T'},
    {"KeyU", "U", 'U'},        {"KeyV", "V", 'V'},         {"KeyW", "W", 'W'},   {"KeyX", "X", 'X'},
    {"KeyY", "Y", 'Y'},        {"KeyZ", "Z", 'Z'},         {"Digit2", "2", '@'}, {"BracketLeft", "[", '['},
    {"Backslash", "\\", '\\'}, {"BracketRight", "]", ']'}, {"Digit6", "6", '^'}, {"Minus", "-", '_'},
}};

}  // namespace

std::span<const KeyPlace> keyPlaces() {
  return kKeyPlaces;
}

std::span<const ControlPlace> controlPlaces() {
  return kControlPlaces;
}

// The first table is searched first and its answer is final, so Enter stays RET with CTRL held. A
// place in neither table gives no key.
std::optional<KeyCode> keyAtPlace(std::string_view place, bool ctrlAlone) {
  for (const KeyPlace& entry : kKeyPlaces) {
    if (entry.place != place) continue;
    // SHIFT and CTRL are asked for first because they are modifier names rather than named keys;
    // they carry character 0.
    if (const auto modifier = modifierScan(entry.key)) return KeyCode{*modifier, 0};
    return namedKey(entry.key);
  }
  if (!ctrlAlone) return std::nullopt;
  for (const ControlPlace& entry : kControlPlaces)
    if (entry.place == place) return controlKeyOf(static_cast<uint8_t>(entry.character));
  return std::nullopt;
}

// The names are plain ASCII words: nothing in them needs escaping.
std::string keyPlacesJson() {
  std::string json = "{\"keys\": {";
  for (const KeyPlace& entry : kKeyPlaces) {
    // An opening brace at the end means that no entry has been written yet, so no comma is due;
    // each entry ends in a quotation mark. The second loop tests for the bracket in the same way,
    // giving `"control": ["KeyA", "KeyB"` and so on.
    if (json.back() != '{') json += ", ";
    json += '"' + std::string(entry.place) + "\": \"" + std::string(entry.key) + '"';
  }
  json += "}, \"control\": [";
  for (const ControlPlace& entry : kControlPlaces) {
    if (json.back() != '[') json += ", ";
    json += '"' + std::string(entry.place) + '"';
  }
  return json + "]}";
}

}  // namespace frontend

#include "frontend/common/Script.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

#include "frontend/common/KeyMap.h"
#include "pc98/Sjis.h"

namespace frontend {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

size_t utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0.
size_t utf8CharacterAt(std::string_view bytes) {
  const size_t length = utf8Length(static_cast<uint8_t>(bytes[0]));
  if (length == 0 || length > bytes.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<uint8_t>(bytes[i]) & 0xC0) != 0x80) return 0;
  return length;
}

bool isControl(std::string_view character) {
  const auto first = static_cast<uint8_t>(character[0]);
  const bool c1 = character.size() == 2 && first == 0xC2 && static_cast<uint8_t>(character[1]) < 0xA0;
  return first < 0x20 || first == 0x7F || c1;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// A quote opens a token only at its start and runs to the next quote; '#' at a token's start
// ends the line.
std::vector<Token> tokenize(std::string_view line, int lineNumber) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) throw ScriptError(lineNumber, "text without its closing quote");
      tokens.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
      i = close + 1;
    } else {
      size_t end = i;
      while (end < line.size() && !isBlank(line[end])) ++end;
      tokens.push_back({std::string(line.substr(i, end - i)), false});
      i = end;
    }
  }
  return tokens;
}

class LineParser {
 public:
  LineParser(std::vector<Token> tokens, int line, Script& out)
      : tokens_(std::move(tokens)), line_(line), out_(out) {}

  void parse() {
    while (next_ < tokens_.size()) parseItem();
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

  const Token& take(const char* what) {
    if (next_ >= tokens_.size()) fail(std::string("missing ") + what);
    return tokens_[next_++];
  }

  Step step(StepKind kind) const {
    Step s;
    s.kind = kind;
    s.line = line_;
    return s;
  }

  void parseItem() {
    const Token& token = tokens_[next_++];
    if (token.quoted) return typeText(token.text);
    const std::string& word = token.text;
    if (word == "together") return together();
    if (word == "hold" || word == "release") return holdOrRelease(word == "hold");
    if (word == "click" || word == "press")
      return button(word == "click" ? ButtonAction::Click : ButtonAction::Press);
    if (word == "mouse") return mouse();
    if (word == "wait") return wait();
    if (word == "shot" || word == "dump") return capture(word == "shot" ? StepKind::Shot : StepKind::Dump);
    Step s = step(StepKind::Keys);
    s.keys.push_back(keyStroke(word));
    out_.push_back(std::move(s));
  }

  void typeText(const std::string& text) {
    if (text.empty()) fail("empty text (a double quote is typed with QUOTE)");
    for (size_t i = 0; i < text.size();) {
      const size_t length = utf8Length(static_cast<uint8_t>(text[i]));
      if (length == 0 || i + length > text.size()) fail("text is not valid UTF-8");
      Step s = step(StepKind::Keys);
      s.keys = characterStrokes(std::string_view(text).substr(i, length));
      out_.push_back(std::move(s));
      i += length;
    }
  }

  std::vector<KeyStroke> characterStrokes(std::string_view utf8) const {
    bool lossy = false;
    const std::string sjis = pc98::utf8ToSjis(utf8, &lossy);
    if (lossy) fail("\"" + printable(utf8) + "\" has no Shift-JIS form");
    if (sjis.size() == 2) {
      return {{kInputMethodScan, static_cast<uint8_t>(sjis[0])},
              {kInputMethodScan, static_cast<uint8_t>(sjis[1])}};
    }
    const auto scan = sjis.size() == 1 ? scanOfCharacter(static_cast<uint8_t>(sjis[0])) : std::nullopt;
    if (!scan) fail("a control character cannot be typed in a text; use its key name");
    return {{*scan, static_cast<uint8_t>(sjis[0])}};
  }

  KeyStroke keyStroke(std::string_view word) const {
    KeyStroke stroke;
    while (word.size() > 6 && word.starts_with("SHIFT+")) stroke.shift = true, word.remove_prefix(6);
    while (word.size() > 5 && word.starts_with("CTRL+")) stroke.ctrl = true, word.remove_prefix(5);
    if (word.size() > 6 && word.starts_with("SHIFT+")) fail("write SHIFT+ before CTRL+");
    if (word == "QUOTE") word = "\"";
    if (const auto key = namedKey(word)) {
      stroke.scan = key->scan;
      stroke.character = key->character;
    } else if (word.size() == 1 && (stroke.shift || stroke.ctrl || word == "\"") &&
               scanOfCharacter(word[0])) {
      stroke.scan = *scanOfCharacter(word[0]);
      stroke.character = modified(static_cast<uint8_t>(word[0]), stroke);
    } else {
      fail("unknown item \"" + printable(word) + "\"");
    }
    stroke.buffered = !isStateOnly(stroke.scan);
    return stroke;
  }

  // CTRL turns @, letters and [ \ ] ^ _ into control codes; SHIFT capitalises letters.
  static uint8_t modified(uint8_t c, const KeyStroke& stroke) {
    if (stroke.shift && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (stroke.ctrl && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (stroke.ctrl && c >= '@' && c <= '_') c = static_cast<uint8_t>(c & 0x1F);
    return c;
  }

  void together() {
    if (next_ >= tokens_.size()) fail("together needs at least one key or text");
    Step merged = step(StepKind::Keys);
    while (next_ < tokens_.size()) {
      const Token& token = tokens_[next_++];
      if (token.quoted) {
        Script texts;
        LineParser({token}, line_, texts).parse();
        for (const Step& s : texts) merged.keys.insert(merged.keys.end(), s.keys.begin(), s.keys.end());
      } else {
        merged.keys.push_back(keyStroke(token.text));
      }
    }
    out_.push_back(std::move(merged));
  }

  void holdOrRelease(bool hold) {
    const Token& token = take("key");
    if (!hold && !token.quoted && (token.text == "left" || token.text == "right")) {
      Step s = step(StepKind::MouseButton);
      s.left = token.text == "left";
      s.action = ButtonAction::Release;
      out_.push_back(std::move(s));
      return;
    }
    Step s = step(hold ? StepKind::Hold : StepKind::Release);
    if (const auto modifier = modifierScan(token.text)) {
      s.scan = *modifier;
    } else {
      s.scan = keyStroke(token.text).scan;
    }
    out_.push_back(std::move(s));
  }

  void button(ButtonAction action) {
    const Token& token = take("button (left or right)");
    if (token.text != "left" && token.text != "right")
      fail("a mouse button is left or right, not \"" + printable(token.text) + "\"");
    Step s = step(StepKind::MouseButton);
    s.left = token.text == "left";
    s.action = action;
    out_.push_back(std::move(s));
  }

  int64_t number(const char* what, int64_t minimum, int64_t maximum) {
    const std::string& text = take(what).text;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
      fail(std::string(what) + " must be a whole number from " + std::to_string(minimum) + " to " +
           std::to_string(maximum) + ", not \"" + printable(text) + "\"");
    return value;
  }

  void mouse() {
    Step s = step(StepKind::MouseMove);
    s.dxMickeys = static_cast<int>(number("DX", -32768, 32767));
    s.dyMickeys = static_cast<int>(number("DY", -32768, 32767));
    out_.push_back(std::move(s));
  }

  void wait() {
    Step s = step(StepKind::Wait);
    s.waitMs = static_cast<uint32_t>(number("MS", 0, std::numeric_limits<int32_t>::max()));
    out_.push_back(std::move(s));
  }

  void capture(StepKind kind) {
    Step s = step(kind);
    s.path = take("file name").text;
    if (s.path.empty()) fail("empty file name");
    // The system would cut the name at the NUL and write another file.
    if (s.path.find('\0') != std::string::npos) fail("a file name cannot hold a NUL byte");
    out_.push_back(std::move(s));
  }

  std::vector<Token> tokens_;
  size_t next_ = 0;
  int line_;
  Script& out_;
};

}  // namespace

std::string printable(std::string_view bytes) {
  std::string shown;
  while (!bytes.empty()) {
    const size_t length = utf8CharacterAt(bytes);
    const std::string_view character = bytes.substr(0, length ? length : 1);
    if (length && !isControl(character)) {
      shown += character;
    } else {
      for (const char c : character) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<uint8_t>(c));
        shown += escaped;
      }
    }
    bytes.remove_prefix(character.size());
  }
  return shown;
}

Script parseScript(std::string_view text) {
  Script script;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    ++lineNumber;
    LineParser(tokenize(line, lineNumber), lineNumber, script).parse();
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return script;
}

}  // namespace frontend

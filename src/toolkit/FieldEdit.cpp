#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "device/Library.h"
#include "hardcopy/HardCopy.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Toolkit.h"

namespace toolkit {

struct Toolkit::Field {
  shared::MutableText text;  // the width bytes the field shows
  int32_t characterClass = 0;
  int32_t pos = 1;  // 1 to width + 1
  int32_t length = 0;
  int32_t insertMode = 0;
  int32_t changed = 0;

  int32_t width() const { return static_cast<int32_t>(text.size()); }

  // Classes 1 to 4: one byte, over the cursor or pushing the rest right.
  void storeSingle(uint8_t byte) {
    const auto at = static_cast<std::size_t>(pos - 1);
    if (insertMode != 0) {
      std::copy_backward(text.begin() + at, text.end() - 1, text.end());
      if (length < width()) ++length;
    } else if (pos == length + 1) {
      ++length;
    }
    text[at] = byte;
    ++pos;
  }
};

namespace {

constexpr int32_t kRefusedMs = 300;
constexpr std::string_view kFileNameCharacters = "1234567890-^\\QWERTYUIOP@ASDFGHJKL:ZXCVBNM.!#$%&()_{}";

bool isLead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Whether byte `index` of the text starts a two-byte character, reading from the start.
bool startsTwoByteCharacter(const std::vector<uint8_t>& text, std::size_t index) {
  for (std::size_t i = 0; i <= index && i < text.size(); i += isLead(text[i]) ? 2 : 1) {
    if (i == index) return isLead(text[i]);
  }
  return false;
}

// Classes 1 to 4 take single bytes of their set; the byte may come back in capitals.
bool inClass(int32_t characterClass, uint8_t& byte) {
  switch (characterClass) {
    case 1:
      return std::string_view("+-0123456789").find(static_cast<char>(byte)) != std::string_view::npos;
    case 2:
      if (byte == 'e') byte = 'E';
      return std::string_view("+-0123456789E.").find(static_cast<char>(byte)) != std::string_view::npos;
    case 3:
      if (byte >= 'a' && byte <= 'z') byte = static_cast<uint8_t>(byte - 'a' + 'A');
      return kFileNameCharacters.find(static_cast<char>(byte)) != std::string_view::npos;
    default:
      return byte >= 0x20 && byte <= 0x7E;
  }
}

bool isSingleByteClass(int32_t characterClass) {
  return characterClass >= 1 && characterClass <= 4;
}

bool endsField(int32_t code) {
  switch (code) {
    case device::KEY_RET:
    case device::KEY_ESC:
    case device::KEY_TAB:
    case device::KEY_ROLL_UP:
    case device::KEY_ROLL_DOWN:
    case device::KEY_UP:
    case device::KEY_DOWN:
    case device::KEY_HELP:
      return true;
    default:
      return false;
  }
}

bool endsFieldWithShift(int32_t code) {
  return code == device::KEY_INS || code == device::KEY_DEL || code == device::KEY_LEFT ||
         code == device::KEY_RIGHT;
}

}  // namespace

bool Toolkit::acceptCharacter(Field& field, int32_t code) {
  auto byte = static_cast<uint8_t>(code);
  if (field.pos > field.width()) return false;
  if (!isSingleByteClass(field.characterClass)) {
    storeGeneral(field, code);
  } else if (!inClass(field.characterClass, byte)) {
    return false;
  } else {
    field.storeSingle(byte);
  }
  field.changed = 1;
  return true;
}

// Everything an input method delivers at once lands in one step.
void Toolkit::storeGeneral(Field& field, int32_t code) {
  const std::vector<uint8_t> old(field.text.begin(), field.text.end());
  const int32_t start = field.pos;
  field.text[static_cast<std::size_t>(field.pos++ - 1)] = static_cast<uint8_t>(code);
  int32_t waiting = 0;
  while (field.pos <= field.width() && (device_.KEY_WAITING(waiting), waiting != 0)) {
    int32_t kind = 0, shift = 0, next = 0;
    device_.GET_KEY(kind, shift, next);
    field.text[static_cast<std::size_t>(field.pos++ - 1)] = static_cast<uint8_t>(next);
  }
  const auto first = static_cast<std::size_t>(start - 1);
  const auto stored = static_cast<std::size_t>(field.pos - start);
  const auto end = field.text.size();
  if (field.insertMode != 0) {
    for (std::size_t j = first + stored; j < end; ++j) field.text[j] = old[j - stored];
  } else if (const std::size_t last = first + stored - 1;
             last + 1 < end && startsTwoByteCharacter(old, last)) {
    // The second byte of the character overwritten last would stand alone.
    for (std::size_t j = last + 1; j + 1 < end; ++j) field.text[j] = old[j + 1];
    field.text[end - 1] = ' ';
  }
  // A character cut off at the end of the field leaves its second byte for the next read.
  if (device_.keyState().pendingTrailByte == 1) {
    device_.KEY_WAITING(waiting);
    int32_t kind = 0, shift = 0, next = 0;
    if (waiting != 0) device_.GET_KEY(kind, shift, next);
  }
  device_.FLUSH_KEYS();
  field.length = device::Library::LEN_TRIM(field.text);
}

void Toolkit::FIELD_EDIT(int32_t row, int32_t col, shared::MutableText text, int32_t width, int32_t kind,
                         int32_t& key, int32_t& shift) {
  plot_.ensureInitialised();
  // Never more than the caller's text, whatever the width says.
  const auto shown =
      static_cast<std::size_t>(std::clamp<int64_t>(width, 0, static_cast<int64_t>(text.size())));
  const auto magnitude = std::llabs(static_cast<int64_t>(kind));
  Field field{.text = text.first(shown),
              .characterClass = static_cast<int32_t>(magnitude >= 10 ? magnitude - 10 : magnitude)};
  field.length = device::Library::LEN_TRIM(field.text);
  field.pos = (field.length == 0 || magnitude >= 10) ? 1 : field.length + 1;
  const int32_t reverse = kind < 0 ? 1 : 0;
  const int32_t lastColumn = col + field.width();

  int32_t top = 0, bottom = 0, left = 0, right = 0, colour = 0, effects = 0;
  device_.GET_WINDOW(top, bottom, left, right);
  device_.SET_WINDOW(row, row, col, lastColumn);
  device_.CURSOR_VISIBLE(1);
  device_.SET_OUTPUT(1);
  device_.GET_COLOR(colour, effects);
  device_.SET_COLOR(device::kTextWhite, 0);

  for (;;) {
    device_.SET_CURSOR(row, col);
    device_.PUT(field.text, 0);
    device_.SET_CURSOR(row, col + field.pos - 1);
    device_.SET_ATTR_RECT(row, row, col, lastColumn, 0, reverse, 0, 0, device::kTextWhite);
    int32_t eventKind = 0, code = 0;
    device_.GET_KEY(eventKind, shift, code);
    if (eventKind != 0) {
      if (!acceptCharacter(field, code)) device_.BEEP(kRefusedMs);
      continue;
    }
    if (endsField(code) || (shift == 1 && endsFieldWithShift(code))) {
      key = code;
      break;
    }
    if (code == device::KEY_COPY) hardCopy_.HARD_COPY();
    if (code == device::KEY_COPY || code == device::KEY_STOP || shift != 0) continue;
    device_.EDIT_KEY(code, field.text, field.length, field.insertMode, field.changed, field.pos);
  }

  if (key == device::KEY_RET) {
    if (device::Library::LEN_TRIM(field.text) == 0) {
      key = 0;
    } else if (field.changed == 0) {
      key = -device::KEY_RET;
    }
  }
  device_.CURSOR_VISIBLE(0);
  device_.SET_WINDOW(top, bottom, left, right);
  device_.SET_CURSOR(row, col + field.pos - 1);
  device_.SET_COLOR(colour, effects);
}

}  // namespace toolkit

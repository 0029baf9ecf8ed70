#include "pc98/Console.h"

#include <algorithm>

#include "pc98/Bios.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Sjis.h"
#include "pc98/TextCell.h"

namespace pc98 {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr size_t kMaxParameters = 32;  // longer sequences are still read to their end

// ANSI colour numbers have red in bit 0 and blue in bit 2; the attribute has blue in bit 0.
uint8_t pc98Colour(int ansi) {
  return static_cast<uint8_t>(((ansi & 1) << 1) | ((ansi & 2) << 1) | ((ansi & 4) >> 2));
}

// Clear-screen and home (1Ah, 1Eh) would be noise on a host terminal; these read the same there.
bool hostKeepsMeaning(uint8_t control) {
  return control == '\r' || control == '\n' || control == '\b';
}

}  // namespace

void Console::putString(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '$') break;
    put(static_cast<uint8_t>(c));
  }
}

void Console::put(uint8_t byte) {
  if (escape(byte)) return;
  if (lead_ != 0) {
    const uint8_t lead = lead_;
    lead_ = 0;
    if (byte >= 0x40 && byte != 0x7F) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(byte)};
      toHost(pair);
      character(static_cast<uint16_t>(lead << 8 | byte), 2);
      return;
    }
    toHost(std::string(1, static_cast<char>(lead)));  // a lead byte without its trail
    if (escape(byte)) return;
  }
  if (isSjisLead(byte)) {
    lead_ = byte;
    return;
  }
  if (byte >= 0x20 || hostKeepsMeaning(byte)) toHost(std::string(1, static_cast<char>(byte)));
  if (byte < 0x20) {
    control(byte);
  } else {
    character(byte, 1);
  }
}

// Consumes the byte when it starts or continues an escape sequence.
bool Console::escape(uint8_t byte) {
  if (byte == kEsc) {  // also cuts short a sequence in progress
    escape_ = Escape::Start;
    parameters_.clear();
    return true;
  }
  switch (escape_) {
    case Escape::None:
      return false;
    case Escape::Start:
      if (byte == '[') {
        escape_ = Escape::Sequence;
      } else if (byte == '=') {
        escape_ = Escape::Position;  // row and column bytes follow
        positionBytes_ = 2;
      } else {
        escape_ = Escape::None;
      }
      return true;
    case Escape::Position:
      if (--positionBytes_ == 0) escape_ = Escape::None;
      return true;
    case Escape::Sequence:
      if (byte >= 0x20 && byte <= 0x3F) {
        if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(byte);
        return true;
      }
      escape_ = Escape::None;
      if (byte >= 0x40 && byte <= 0x7E) {
        sequenceEnd(byte);
        return true;
      }
      return false;  // a broken sequence: the byte is taken as it is
  }
  return false;
}

void Console::sequenceEnd(uint8_t final) {
  if (final == 'm') {
    selectGraphics();
    return;
  }
  if (final != 'h' && final != 'l') return;
  const bool set = final == 'h';
  if (parameters_ == ">3") {
    lines_ = set ? 20 : 25;
  } else if (parameters_ == ">1") {
    functionKeyLine_ = !set;
  } else {
    return;
  }
  if (row_ > bottomRow()) row_ = bottomRow();
  moveHardwareCursor();
}

void Console::selectGraphics() {
  int value = 0;
  auto apply = [&] {
    if (value == 0) {
      attribute_ = kNormalAttribute;
    } else if (value == 7) {
      attribute_ |= 0x04;
    } else if (value >= 30 && value <= 37) {
      attribute_ = static_cast<uint8_t>((attribute_ & 0x1F) | pc98Colour(value - 30) << 5);
    }
    value = 0;
  };
  for (char c : parameters_) {
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 1000);
    } else if (c == ';') {
      apply();
    } else {
      return;  // private or malformed: ignored
    }
  }
  apply();
}

void Console::control(uint8_t byte) {
  switch (byte) {
    case '\r':
      column_ = 0;
      break;
    case '\n':
      lineFeed();
      break;
    case '\b':
      if (column_ > 0) --column_;
      break;
    case 0x1A:
      clearRows(0, 24);
      [[fallthrough]];
    case 0x1E:
      row_ = 0;
      column_ = 0;
      break;
    default:
      return;
  }
  moveHardwareCursor();
}

void Console::character(uint16_t code, int cells) {
  if (column_ + cells > kColumns) {
    column_ = 0;
    lineFeed();
  }
  if (cells == 1) {
    writeCell(code);
  } else {
    const uint16_t left = leftHalfOfJis(sjisToJis(code));
    writeCell(left);
    writeCell(left | 0x8000);
  }
  moveHardwareCursor();
}

void Console::writeCell(uint16_t code) {
  const uint32_t offset = static_cast<uint32_t>(2 * (row_ * kColumns + column_));
  machine_.memory().write16(AddressMap::kTextCodes + offset, code);
  machine_.memory().write16(AddressMap::kTextAttributes + offset, attribute_);
  if (++column_ == kColumns) {
    column_ = 0;
    lineFeed();
  }
}

void Console::lineFeed() {
  if (row_ < bottomRow()) {
    ++row_;
    return;
  }
  const uint32_t rowBytes = 2 * kColumns;
  for (uint32_t base : {AddressMap::kTextCodes, AddressMap::kTextAttributes}) {
    uint8_t* text = machine_.memory().data(base);
    std::copy(text + rowBytes, text + rowBytes * (bottomRow() + 1), text);
  }
  clearRows(bottomRow(), bottomRow());
}

void Console::clearRows(int first, int last) {
  for (int index = first * kColumns; index < (last + 1) * kColumns; ++index) {
    machine_.memory().write16(AddressMap::kTextCodes + 2 * index, ' ');
    machine_.memory().write16(AddressMap::kTextAttributes + 2 * index, attribute_);
  }
}

int Console::bottomRow() const {
  return lines_ - (functionKeyLine_ ? 2 : 1);
}

void Console::moveHardwareCursor() {
  machine_.bios().cursorTo(static_cast<uint16_t>(2 * (row_ * kColumns + column_)));
}

void Console::toHost(std::string_view sjis) {
  machine_.host().consoleText(sjisToUtf8(sjis));
}

}  // namespace pc98

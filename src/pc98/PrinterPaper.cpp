#include "pc98/PrinterPaper.h"

#include <utility>

namespace pc98 {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kFs = 0x1C;
constexpr int kFormFeed = PrintedPage::kHeightDots * 2;  // in 1/120 inch

// Bytes of an ESC sequence, command letter included, before its data. Letters not listed are
// two-byte commands (pitch, kanji mode, emphasis and the like).
int escapeLength(uint8_t letter) {
  switch (letter) {
    case 'c':  // reset
      return 3;
    case 'T':  // line feed nn/120 inch
    case 'e':  // enlargement
      return 4;
    case 'L':  // left margin
    case '/':  // right margin
      return 5;
    case 'S':  // 8-dot bit image, nnnn columns
    case 'I':  // 16-dot bit image
    case 'J':  // 24-dot bit image
    case 'F':  // dot position
      return 6;
    default:
      return 2;
  }
}

}  // namespace

PrinterPaper::PrinterPaper(const pc98::CharacterGenerator& font, PageDone pageDone)
    : font_(font), pageDone_(std::move(pageDone)) {}

void PrinterPaper::receive(uint8_t byte) {
  switch (mode_) {
    case Mode::Ground:
      ground(byte);
      break;
    case Mode::Sequence:
      sequence(byte);
      break;
    case Mode::Image:
      image(byte);
      break;
    case Mode::Skip:
      if (--remaining_ == 0) mode_ = Mode::Ground;
      break;
  }
}

void PrinterPaper::finish() {
  if (pageUsed_) ejectPage();
}

void PrinterPaper::ground(uint8_t byte) {
  switch (byte) {
    case kEsc:
    case kFs:
      kanjiFirst_ = -1;
      pending_.assign(1, byte);
      mode_ = Mode::Sequence;
      return;
    case 0x0D:
      xDots_ = 0;
      return;
    case 0x0A:
      lineFeed(lineFeedFeed_);
      return;
    case 0x0C:
      ejectPage();
      return;
    default:
      // NUL and the other control codes move nothing.
      if (byte >= 0x20) character(byte);
  }
}

void PrinterPaper::sequence(uint8_t byte) {
  pending_.push_back(byte);
  const int length = pending_[0] == kFs ? 2 : escapeLength(pending_[1]);
  if (static_cast<int>(pending_.size()) < length) return;
  mode_ = Mode::Ground;
  if (pending_[0] == kEsc) escape();
}

bool PrinterPaper::parameter(int first, int count, int& value) const {
  value = 0;
  for (int i = first; i < first + count; ++i) {
    const uint8_t digit = pending_[i];
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
  }
  return true;
}

void PrinterPaper::escape() {
  int value = 0;
  switch (pending_[1]) {
    case 'c':
      lineFeedFeed_ = 20;
      kanji_ = false;
      xDots_ = 0;
      break;
    case 'A':
      lineFeedFeed_ = 20;
      break;
    case 'B':
      lineFeedFeed_ = 15;
      break;
    case 'T':
      if (parameter(2, 2, value)) lineFeedFeed_ = value;
      break;
    case 'K':
      kanji_ = true;
      break;
    case 'H':
      kanji_ = false;
      break;
    case 'S':
    case 'I':
    case 'J':
      // A count that is not four digits makes the header a null command.
      if (!parameter(2, 4, value) || value == 0) break;
      remaining_ = value * (pending_[1] == 'S' ? 1 : pending_[1] == 'I' ? 2 : 3);
      mode_ = pending_[1] == 'S' ? Mode::Image : Mode::Skip;
      break;
    default:
      break;
  }
}

void PrinterPaper::image(uint8_t byte) {
  const int top = yFeed_ / 2;
  for (int bit = 0; bit < 8; ++bit) {
    if (byte & (1 << bit)) setDot(xDots_, top + bit);
  }
  ++xDots_;
  if (--remaining_ == 0) mode_ = Mode::Ground;
}

void PrinterPaper::character(uint8_t byte) {
  if (!kanji_) {
    drawGlyph(static_cast<uint16_t>(0x8000 | byte));
    return;
  }
  if (kanjiFirst_ < 0) {
    kanjiFirst_ = byte;
    return;
  }
  drawGlyph(static_cast<uint16_t>(kanjiFirst_ << 8 | byte));
  kanjiFirst_ = -1;
}

// A 16-row pattern prints 8 dots high at this pitch: rows are ORed in pairs, so no stroke is lost.
void PrinterPaper::drawGlyph(uint16_t code) {
  const pc98::Glyph glyph = font_.pattern(code);
  const int width = glyph.widthUnits * 8;
  if (xDots_ + width > PrintedPage::kWidthDots) {
    xDots_ = 0;
    lineFeed(lineFeedFeed_);
  }
  const int top = yFeed_ / 2;
  const int rowBytes = glyph.widthUnits;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < width; ++column) {
      const uint8_t bits = glyph.bits[row * rowBytes + column / 8];
      if (bits & (0x80 >> (column % 8))) setDot(xDots_ + column, top + row / 2);
    }
  }
  xDots_ += width;
}

void PrinterPaper::lineFeed(int feed) {
  const int next = yFeed_ + feed;
  if (next < kFormFeed) {
    yFeed_ = next;
    return;
  }
  const int x = xDots_;
  ejectPage();
  xDots_ = x;
  yFeed_ = next - kFormFeed;
}

void PrinterPaper::ejectPage() {
  pageDone_(page_);
  page_ = PrintedPage{};
  pageUsed_ = false;
  xDots_ = 0;
  yFeed_ = 0;
}

void PrinterPaper::setDot(int x, int y) {
  if (x < 0 || x >= PrintedPage::kWidthDots || y < 0 || y >= PrintedPage::kHeightDots) return;
  page_.ink[y * PrintedPage::kWidthDots + x] = 1;
  pageUsed_ = true;
}

}  // namespace pc98

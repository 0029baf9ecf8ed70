#pragma once
// The dot-matrix printer on the printer port: turns the byte stream the program sends (NEC PC-PR control
// sequences) into page pictures, one dot per pixel.
//
// The paper is modelled at 80 dots per inch across (640 dots, 80 columns of 10-pitch text) and
// 60 dots per inch down, the pitch of the 8-dot bit image; line feeds are kept in 1/120 inch.
// A form is 11 inches long; a form feed ends the page, and so does running off its bottom.
#include <cstdint>
#include <functional>
#include <vector>

#include "pc98/CharacterGenerator.h"

namespace pc98 {

struct PrintedPage {
  static constexpr int kWidthDots = 640;
  static constexpr int kHeightDots = 660;                                     // 11 inches at 60 dots per inch
  std::vector<uint8_t> ink = std::vector<uint8_t>(kWidthDots * kHeightDots);  // 1 = a dot, row-major

  bool dot(int x, int y) const { return ink[y * kWidthDots + x] != 0; }
};

class PrinterPaper {
 public:
  using PageDone = std::function<void(const PrintedPage&)>;

  PrinterPaper(const pc98::CharacterGenerator& font, PageDone pageDone);

  void receive(uint8_t byte);
  // The program has ended: a page with anything on it comes out.
  void finish();

 private:
  enum class Mode { Ground, Sequence, Image, Skip };

  void ground(uint8_t byte);
  void sequence(uint8_t byte);
  void escape();
  void image(uint8_t byte);
  void character(uint8_t byte);
  void drawGlyph(uint16_t code);
  void lineFeed(int feed);  // in 1/120 inch
  void ejectPage();
  void setDot(int x, int y);
  bool parameter(int first, int count, int& value) const;

  const pc98::CharacterGenerator& font_;
  PageDone pageDone_;
  PrintedPage page_;
  bool pageUsed_ = false;

  int xDots_ = 0;
  int yFeed_ = 0;          // down the form, in 1/120 inch
  int lineFeedFeed_ = 20;  // 1/6 inch
  bool kanji_ = false;
  int kanjiFirst_ = -1;  // first byte of a JIS pair waiting for its second

  Mode mode_ = Mode::Ground;
  std::vector<uint8_t> pending_;  // a control sequence being collected
  int remaining_ = 0;             // image or skipped parameter bytes still to come
};

}  // namespace pc98

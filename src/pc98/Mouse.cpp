#include "pc98/Mouse.h"

#include <algorithm>

namespace pc98 {

namespace {
// Whole units in `mickeys` at `ratio` mickeys per 8 units, keeping the remainder.
int unitsOf(int& rest, int mickeys, int ratio) {
  rest += mickeys * 8;
  const int units = rest / ratio;
  rest -= units * ratio;
  return units;
}
}  // namespace

void Mouse::move(int dxMickeys, int dyMickeys) {
  x_ += unitsOf(restX_, dxMickeys, std::max(1, ratioX_));
  y_ += unitsOf(restY_, dyMickeys, std::max(1, ratioY_));
  clamp();
  dirty_ = true;
}

void Mouse::setButton(bool left, bool down) {
  (left ? left_ : right_) = down;
  (left ? leftClick_ : rightClick_) = false;
  dirty_ = true;
}

void Mouse::click(bool left) {
  (left ? left_ : right_) = true;
  (left ? leftClick_ : rightClick_) = true;
  dirty_ = true;
}

uint16_t Mouse::reset() {
  if (!installed_) return 0;
  x_ = 320;
  y_ = 200;
  ratioX_ = 8;
  ratioY_ = 16;
  minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 399;
  restX_ = restY_ = 0;
  return 0xFFFF;
}

MouseStatus Mouse::status(bool& changed) {
  ++reads_;
  MouseStatus s{left_, right_, x_, y_};
  changed = dirty_;
  dirty_ = false;
  if (leftClick_) {
    left_ = leftClick_ = false;
    dirty_ = true;
  }
  if (rightClick_) {
    right_ = rightClick_ = false;
    dirty_ = true;
  }
  return s;
}

void Mouse::setPosition(int x, int y) {
  x_ = x;
  y_ = y;
  restX_ = restY_ = 0;
  clamp();
}

void Mouse::setRatio(int horizontal, int vertical) {
  ratioX_ = std::max(1, horizontal);
  ratioY_ = std::max(1, vertical);
}

void Mouse::setRangeX(int minimum, int maximum) {
  minX_ = std::min(minimum, maximum);
  maxX_ = std::max(minimum, maximum);
  clamp();
}

void Mouse::setRangeY(int minimum, int maximum) {
  minY_ = std::min(minimum, maximum);
  maxY_ = std::max(minimum, maximum);
  clamp();
}

void Mouse::clamp() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

}  // namespace pc98

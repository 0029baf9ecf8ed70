#pragma once
// The mouse driver (interrupt 33h functions 0, 3, 4, 0Fh, 10h, 11h) over host motion in mickeys.
#include <cstdint>

namespace pc98 {

struct MouseStatus {
  bool left = false;
  bool right = false;
  int x = 0;
  int y = 0;
};

class Mouse {
 public:
  explicit Mouse(bool installed) : installed_(installed) {}

  // Host side.
  bool installed() const { return installed_; }
  void move(int dxMickeys, int dyMickeys);
  void setButton(bool left, bool down);
  // A click: the button is down until the program has seen it once.
  void click(bool left);
  // How often the program has asked for the buttons and position (function 3).
  uint64_t reads() const { return reads_; }

  // Driver functions. reset answers 0xFFFF when a mouse is present, else 0.
  uint16_t reset();
  // Function 3; `changed` tells whether anything differs from the previous call.
  MouseStatus status(bool& changed);
  // Whether function 3 would now answer something new; the driver is left as it is.
  bool changePending() const {
    Mouse probe = *this;
    bool changed = false;
    probe.status(changed);
    return changed;
  }
  void setPosition(int x, int y);
  void setRatio(int horizontal, int vertical);
  void setRangeX(int minimum, int maximum);
  void setRangeY(int minimum, int maximum);

  int ratioX() const { return ratioX_; }
  int ratioY() const { return ratioY_; }

 private:
  void clamp();

  bool installed_;
  int x_ = 320, y_ = 200;
  int ratioX_ = 8, ratioY_ = 16;  // mickeys per 8 units
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 399;
  int restX_ = 0, restY_ = 0;  // mickeys not yet worth a unit
  bool left_ = false, right_ = false;
  bool leftClick_ = false, rightClick_ = false;
  bool dirty_ = true;
  uint64_t reads_ = 0;
};

}  // namespace pc98

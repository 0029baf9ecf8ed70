#pragma once
// How a front end that waits for the person paces the program's idles: after input has gone in, the
// program gets further idles at once to read it, and only then does the front end block in its
// wait. A program that leaves input lying (it polls something else) is waited for after a bound, so
// that it cannot keep the processor busy.

#include <utility>

namespace frontend {

class EagerIdles {
 public:
  // At the start of an idle: whether input went in at the last one (and forget it).
  bool takeFresh() { return std::exchange(fresh_, false); }
  // Input went in now.
  void delivered() {
    fresh_ = true;
    count_ = 0;
  }
  // The front end's wait ended: what woke it counts as input just gone in.
  void woke() { fresh_ = true; }
  // True while the program should have another idle at once rather than a wait.
  bool stayAwake(bool fresh, bool unseenInput) {
    if ((fresh || unseenInput) && ++count_ < kBound) return true;
    count_ = 0;
    return false;
  }

 private:
  static constexpr int kBound = 64;
  bool fresh_ = false;
  int count_ = 0;
};

}  // namespace frontend

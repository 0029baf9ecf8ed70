#pragma once
// The MS-DOS services beside its files: the key flush (0Ch), the interrupt vectors (25h, 35h) and
// the program's end (4Ch), which unwinds it as a front end's stop does.
#include <cstdint>

namespace pc98 {

class Keyboard;
class Memory;

class DosProcess {
 public:
  DosProcess(Keyboard& keyboard, Memory& memory) : keyboard_(keyboard), memory_(memory) {}

  void keyFlush();                                      // 0Ch
  void setVector(uint8_t number, uint32_t farAddress);  // 25h
  uint32_t vector(uint8_t number) const;                // 35h
  [[noreturn]] void terminate(int status);              // 4Ch
  bool ended() const { return ended_; }
  // The program returned by itself.
  void markEnded() { ended_ = true; }

 private:
  Keyboard& keyboard_;
  Memory& memory_;
  bool ended_ = false;
};

}  // namespace pc98

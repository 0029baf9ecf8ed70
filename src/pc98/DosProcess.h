#pragma once
// The MS-DOS services beside its files: the key flush (0Ch), the interrupt vectors (25h, 35h),
// the program's end (4Ch), which unwinds it as a front end's stop does, and the path the program
// was started from, which MS-DOS keeps behind its environment.
#include <cstdint>
#include <string>
#include <utility>

namespace pc98 {

class Keyboard;
class Memory;

class DosProcess {
 public:
  DosProcess(Keyboard& keyboard, Memory& memory, std::string programPath)
      : keyboard_(keyboard), memory_(memory), programPath_(std::move(programPath)) {}

  void keyFlush();                                      // 0Ch
  void setVector(uint8_t number, uint32_t farAddress);  // 25h
  uint32_t vector(uint8_t number) const;                // 35h
  [[noreturn]] void terminate(int status);              // 4Ch
  bool ended() const { return ended_; }
  // The program returned by itself.
  void markEnded() { ended_ = true; }
  const std::string& programPath() const { return programPath_; }

 private:
  Keyboard& keyboard_;
  Memory& memory_;
  std::string programPath_;
  bool ended_ = false;
};

}  // namespace pc98

#pragma once
// The BIOS services the program calls: the keyboard and the CRT (interrupt 18h), the buzzer, the
// printer (1Ah) and the interval timer (1Ch). Every poll of the keyboard that finds nothing lets
// the front end wait (Host::idle).
#include <cstdint>
#include <functional>
#include <vector>

namespace pc98 {

class CharacterGenerator;
class Machine;
struct Glyph;
struct KeyEntry;

class Bios {
 public:
  Bios(Machine& machine, const CharacterGenerator& font) : machine_(machine), font_(font) {}
  Bios(const Bios&) = delete;
  Bios& operator=(const Bios&) = delete;

  // Keyboard/CRT BIOS (interrupt 18h).
  KeyEntry keyRead();                  // 00h: waits
  bool keySense(KeyEntry& entry);      // 01h: true when a key waits (it stays in the buffer)
  uint8_t keyStateGroup(int group);    // 04h
  void cursorShow(bool visible);       // 11h, 12h
  void cursorTo(uint16_t byteOffset);  // 13h: byte offset in text memory
  bool cursorVisible() const { return cursorVisible_; }
  uint16_t cursorOffset() const { return cursorOffset_; }
  void buzzerOn();   // 17h
  void buzzerOff();  // 18h
  bool buzzerSounding() const { return buzzer_; }
  // Timer time given to the sounding buzzer: the tone's length, whatever the clock did meanwhile.
  uint32_t buzzerTimedMs() const { return buzzerTimedMs_; }
  Glyph fontPattern(uint16_t code) const;  // 14h

  // Printer BIOS (interrupt 1Ah).
  void printerInit();
  void printerSend(uint8_t byte);
  uint64_t printerBytes() const { return printerBytes_; }

  // Timer BIOS (interrupt 1Ch, 02h): calls back once after `ticks` × 10 ms.
  void timerStart(uint16_t ticks, std::function<void()> callback);
  // The program spins on its completion flag; each spin lets time pass, up to the deadline or at
  // most atMostMs of it, for a spin that has something else to look at in between.
  void timerService(uint64_t atMostMs = UINT64_MAX);
  // Cancels the interval timer before it expires; its callback never runs.
  void timerStop();

  // Every buzzer sound so far, in milliseconds of timer time.
  const std::vector<uint32_t>& beeps() const { return beeps_; }

  // Another poll (the mouse's) came between key-state reads.
  void otherPoll() { quietStateReads_ = 0; }

 private:
  void idle();

  Machine& machine_;
  const CharacterGenerator& font_;
  bool cursorVisible_ = false;
  uint16_t cursorOffset_ = 0;
  bool buzzer_ = false;
  uint32_t buzzerTimedMs_ = 0;
  std::vector<uint32_t> beeps_;
  uint64_t printerBytes_ = 0;

  bool timerActive_ = false;
  uint64_t timerDeadlineMs_ = 0;
  std::function<void()> timerCallback_;

  int quietStateReads_ = 0;  // key-state reads since the last other poll
};

}  // namespace pc98

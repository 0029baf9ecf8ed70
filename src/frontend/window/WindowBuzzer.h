#pragma once
// The buzzer as a square-wave tone through SDL audio. A tone comes with its length, so it lasts
// exactly that long whatever the wake-ups around it.
#include <cstdint>
#include <string>

namespace frontend {

class WindowBuzzer {
 public:
  WindowBuzzer() = default;
  WindowBuzzer(const WindowBuzzer&) = delete;
  WindowBuzzer& operator=(const WindowBuzzer&) = delete;
  ~WindowBuzzer();

  // Tries the audio drivers in turn (or the one SDL_AUDIODRIVER names), with their complaints
  // kept off the terminal. False, and silent from then on, when none gives a device; `driver`
  // names the one in use.
  bool open(std::string& driver);
  // A tone of that length (a click at the least), one audio buffer from now.
  void tone(uint64_t lengthMs);

 private:
  static void fillCallback(void* self, uint8_t* stream, int length);
  void fill(int16_t* samples, int count);
  uint64_t samplesOf(uint64_t ms) const;

  uint32_t device_ = 0;
  int sampleRate_ = 0;
  int bufferSamples_ = 0;
  // Shared with the audio thread under the device lock.
  uint64_t written_ = 0;    // samples handed to the device so far
  bool requested_ = false;  // a tone waits or plays
  bool started_ = false;    // its first sample is fixed
  uint64_t startSample_ = 0;
  uint64_t lengthSamples_ = 0;
};

}  // namespace frontend

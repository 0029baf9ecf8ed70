#pragma once
// The buzzer as a square-wave tone through SDL audio. A tone comes with its length, so it lasts
// exactly that long whatever the wake-ups around it.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace frontend {

class WindowBuzzer {
 public:
  WindowBuzzer() = default;
  WindowBuzzer(const WindowBuzzer&) = delete;
  WindowBuzzer& operator=(const WindowBuzzer&) = delete;
  ~WindowBuzzer();

  // Tries the audio drivers in turn (or the one SDL_AUDIODRIVER names), with their complaints
  // kept off the terminal. A sound server can take a tenth of a second to answer, so the window
  // asks once its first frame is on the screen; while the drivers are tried nothing else runs,
  // so nothing else the terminal should hear is lost. Without a device the buzzer stays silent.
  void open();
  // What the opening found, told once: nothing before it and after it has been told, else whether
  // a device opened and the driver's name.
  std::optional<bool> settled(std::string& driver);
  // A tone of that length (a click at the least), one audio buffer from now.
  void tone(uint64_t lengthMs);

 private:
  bool openDevice(std::string& driver);
  static void fillCallback(void* self, uint8_t* stream, int length);
  void fill(int16_t* samples, int count);
  uint64_t samplesOf(uint64_t ms) const;

  bool tried_ = false;
  bool told_ = false;
  bool opened_ = false;
  std::string driver_;
  uint32_t device_ = 0;
  // Shared with SDL's audio thread under the lock.
  std::mutex mutex_;
  int sampleRate_ = 0;
  int bufferSamples_ = 0;
  uint64_t written_ = 0;    // samples handed to the device so far
  bool requested_ = false;  // a tone waits or plays
  bool started_ = false;    // its first sample is fixed
  uint64_t startSample_ = 0;
  uint64_t lengthMs_ = 0;  // in samples once the device's rate is known
};

}  // namespace frontend

/*
 * Plays the buzzer as a square wave computed in SDL's audio callback. open() goes through the
 * candidate drivers once and keeps the first that yields a device; from then on SDL's audio thread
 * runs fill() for every buffer it needs. tone() only leaves a request under mutex_, and the next
 * fill() fixes the start sample, so the tone's end is counted in samples and not in main-thread
 * time. settled() hands out the result a single time.
 */
#include "frontend/window/WindowBuzzer.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "frontend/window/WindowQuiet.h"

namespace frontend {

namespace {

constexpr int kToneHz = 2000;  // the PC-98 buzzer's pitch
constexpr int16_t kAmplitude = 4000;
// A buzzer switched on and off at once still clicks.
constexpr uint64_t kClickMs = 2;

std::vector<std::string> driverCandidates() {
  if (const char* chosen = SDL_getenv("SDL_AUDIODRIVER"); chosen && *chosen) return {chosen};
  std::vector<std::string> names;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string_view name = SDL_GetAudioDriver(i);
    // "disk" writes a file and "dummy" plays nothing: neither is a sound device.
    if (name != "disk" && name != "dummy") names.emplace_back(name);
  }
  return names;
}

}  // namespace

// Closing the device ends the callbacks, which use this object. device_ stays 0 when no driver
// opened, and openDevice() has then undone its own inits.
WindowBuzzer::~WindowBuzzer() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_AudioQuit();
}

void WindowBuzzer::open() {
  if (tried_) return;
  tried_ = true;
  opened_ = openDevice(driver_);
}

std::optional<bool> WindowBuzzer::settled(std::string& driver) {
  if (told_ || !tried_) return std::nullopt;
  told_ = true;
  driver = driver_;
  return opened_;
}

bool WindowBuzzer::openDevice(std::string& driver) {
  QuietStderr quiet;
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = fillCallback;
  wanted.userdata = this;
  for (const std::string& name : driverCandidates()) {
    if (SDL_AudioInit(name.c_str()) != 0) continue;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device != 0) {
      {
        // SDL opens a device paused, so rate and buffer size are set before fill() first runs.
        const std::lock_guard lock(mutex_);
        sampleRate_ = got.freq;
        bufferSamples_ = got.samples;
      }
      device_ = device;
      driver = name;
      SDL_PauseAudioDevice(device, 0);
      return true;
    }
    SDL_AudioQuit();
  }
  return false;
}

// A new tone replaces the one playing: clearing started_ makes the next fill() choose a fresh
// start.
void WindowBuzzer::tone(uint64_t lengthMs) {
  const std::lock_guard lock(mutex_);
  requested_ = true;
  started_ = false;
  lengthMs_ = std::max(lengthMs, kClickMs);
}

uint64_t WindowBuzzer::samplesOf(uint64_t ms) const {
  return ms * static_cast<uint64_t>(sampleRate_) / 1000;
}

// SDL gives the length in bytes; a mono 16-bit sample takes two.
void WindowBuzzer::fillCallback(void* self, uint8_t* stream, int length) {
  static_cast<WindowBuzzer*>(self)->fill(reinterpret_cast<int16_t*>(stream), length / 2);
}

void WindowBuzzer::fill(int16_t* samples, int count) {
  const std::lock_guard lock(mutex_);
  const uint64_t lengthSamples = samplesOf(lengthMs_);
  if (requested_ && !started_) {
    startSample_ = written_ + static_cast<uint64_t>(bufferSamples_);
    started_ = true;
  }
  // At 48000 Hz this is 48000 / 4000 = 12 samples up and 12 down; the floor of 1 keeps the
  // division below valid at very low rates.
  const uint64_t halfPeriod = std::max<uint64_t>(1, static_cast<uint64_t>(sampleRate_) / (2 * kToneHz));
  for (int i = 0; i < count; ++i) {
    const uint64_t s = written_ + static_cast<uint64_t>(i);
    const bool tone = started_ && s >= startSample_ && s - startSample_ < lengthSamples;
    samples[i] = tone ? (((s - startSample_) / halfPeriod) % 2 ? -kAmplitude : kAmplitude) : 0;
  }
  written_ += static_cast<uint64_t>(count);
  if (started_ && written_ >= startSample_ && written_ - startSample_ >= lengthSamples)
    requested_ = started_ = false;
}

}  // namespace frontend

#pragma once
// Ctrl+C in the terminal (SIGINT) and SIGTERM end a window's run as closing the window does, but
// with the shell's status for them, 128 + the signal's number. The signals are blocked and read
// through a signalfd by a thread of ours, which posts SDL_QUIT: no handler runs inside SDL or the
// program, and the sleeping event loop wakes. A signal the run was started with ignored (nohup, a
// background job) stays ignored.
#include <atomic>
#include <csignal>
#include <thread>

namespace frontend {

class StopSignals {
 public:
  // Before SDL starts: the threads it makes inherit the blocked signals.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Once SDL's events are there: from now on a signal posts SDL_QUIT.
  void watch();
  // The exit status that SDL_QUIT stands for: a signal's, or the closed window's.
  int quitStatus() const;

 private:
  void wait();

  sigset_t caught_{};
  sigset_t savedMask_{};
  int signalFd_ = -1;
  int stopFd_ = -1;
  std::atomic<int> received_{0};
  std::thread watcher_;
};

}  // namespace frontend

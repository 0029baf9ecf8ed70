#include "frontend/window/WindowSignals.h"

#include <SDL.h>
#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "frontend/window/Window.h"

namespace frontend {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
// The shell reports a run ended by signal N as 128 + N.
constexpr int kSignalStatusBase = 128;

bool ignored(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

StopSignals::StopSignals() {
  sigemptyset(&caught_);
  for (const int signal : kStopSignals)
    if (!ignored(signal)) sigaddset(&caught_, signal);
  pthread_sigmask(SIG_BLOCK, &caught_, &savedMask_);
  signalFd_ = signalfd(-1, &caught_, SFD_CLOEXEC);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
}

StopSignals::~StopSignals() {
  if (watcher_.joinable()) {
    const uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) == sizeof one)
      watcher_.join();
    else
      watcher_.detach();
  }
  if (signalFd_ >= 0) close(signalFd_);
  if (stopFd_ >= 0) close(stopFd_);
  pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

void StopSignals::watch() {
  if (signalFd_ >= 0 && stopFd_ >= 0) watcher_ = std::thread([this] { wait(); });
}

void StopSignals::wait() {
  pollfd fds[] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    signalfd_siginfo info{};
    if (!(fds[0].revents & POLLIN) || read(signalFd_, &info, sizeof info) != sizeof info) continue;
    int none = 0;
    if (!received_.compare_exchange_strong(none, static_cast<int>(info.ssi_signo))) continue;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

int StopSignals::quitStatus() const {
  const int signal = received_.load();
  return signal ? kSignalStatusBase + signal : kExitWindowClosed;
}

}  // namespace frontend

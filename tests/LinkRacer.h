#pragma once
// Someone who can write in a folder renames a link to a file outside it over every temporary file
// (.mriview-*) that shows up there, as fast as it can, until it is destroyed.
#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace racing {

class LinkRacer {
 public:
  // victim: the outside file, made here with known contents.
  LinkRacer(std::filesystem::path folder, std::filesystem::path victim)
      : folder_(std::move(folder)), victim_(std::move(victim)) {
    std::ofstream(victim_) << kUntouched;
    thread_ = std::thread([this] { race(); });
  }
  ~LinkRacer() { stop(); }
  LinkRacer(const LinkRacer&) = delete;
  LinkRacer& operator=(const LinkRacer&) = delete;

  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int swaps() const { return swaps_; }
  bool victimUntouched() const {
    std::ifstream in(victim_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}) == kUntouched;
  }

 private:
  static constexpr const char* kUntouched = "untouched";

  void race() {
    const std::string link = victim_.string() + ".link";
    while (!stop_) {
      DIR* dir = ::opendir(folder_.c_str());
      if (dir == nullptr) continue;
      while (dirent* entry = ::readdir(dir)) {
        if (std::string_view(entry->d_name).substr(0, 9) != ".mriview-") continue;
        const bool linked = ::symlink(victim_.c_str(), link.c_str()) == 0 || errno == EEXIST;
        if (linked && ::rename(link.c_str(), (folder_ / entry->d_name).c_str()) == 0) ++swaps_;
      }
      ::closedir(dir);
    }
    ::unlink(link.c_str());
  }

  std::filesystem::path folder_, victim_;
  std::atomic<bool> stop_{false};
  std::atomic<int> swaps_{0};
  std::thread thread_;
};

}  // namespace racing

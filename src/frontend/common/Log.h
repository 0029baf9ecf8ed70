#pragma once
// --log FILE: one line per host event, written at once so that a run cut short keeps its lines.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace frontend {

class EventLog {
 public:
  // Without a file every event is dropped. False with `error` set when the file cannot be made.
  bool open(const std::filesystem::path& path, std::string& error);
  void beep(uint32_t durationMs) { line("beep " + std::to_string(durationMs)); }
  void page(const std::filesystem::path& file) { line("page " + file.string()); }
  void end(int status) { line("end " + std::to_string(status)); }
  // Any other host event (the window's "audio none").
  void note(const std::string& text) { line(text); }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void line(const std::string& text);

  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace frontend

#pragma once
// --log FILE: one line per host event, written at once so that a run cut short keeps its lines.
#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/common/OutputFile.h"

namespace frontend {

class EventLog {
 public:
  // Without a file every event is dropped. False with `error` set when the file cannot be made;
  // a line that cannot be written is told through `lost`.
  bool open(const std::filesystem::path& path, OutputFile::Lost lost, std::string& error) {
    return file_.open("the log", path, "w", std::move(lost), error);
  }
  void beep(uint32_t durationMs) { line("beep " + std::to_string(durationMs)); }
  void page(const std::filesystem::path& file) { line("page " + file.string()); }
  void end(int status) { line("end " + std::to_string(status)); }
  // Any other host event (the window's "audio none").
  void note(const std::string& text) { line(text); }
  void close() { file_.close(); }

 private:
  void line(const std::string& text) {
    file_.put(text + '\n');
    file_.flush();
  }

  OutputFile file_;
};

}  // namespace frontend

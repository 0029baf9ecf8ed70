#pragma once
// What the machine sends out of itself, on the host: console text, the buzzer, the printer and
// serial bytes, the event log. Shared by the headless runner and the window.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/common/Log.h"
#include "frontend/common/Options.h"

namespace pc98 {
class Machine;
}

namespace frontend {

// Receives every byte the program sends to the printer (the page renderer plugs in here).
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void printerByte(uint8_t byte) = 0;
  // The run is over: whatever is still in the printer comes out.
  virtual void printerEnd() {}
};

// Bytes appended to a host file, unchanged.
class ByteFile {
 public:
  bool open(const std::filesystem::path& path, std::string& error);
  void put(uint8_t byte);
  // False with `error` set when a write failed on the way.
  bool close(std::string& error);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::filesystem::path path_;
  std::unique_ptr<std::FILE, Closer> file_;
  bool failed_ = false;
};

class HostOutputs {
 public:
  // Opens the files the options name; false with `error` set when one cannot be made.
  // printDir: where printed pages go (the window's default applies before this call).
  bool open(const Options& options, const std::optional<std::filesystem::path>& printDir,
            const pc98::Machine& machine, std::string& error);
  void addPrinterSink(std::unique_ptr<PrinterSink> sink) { printerSinks_.push_back(std::move(sink)); }

  void buzzer(const pc98::Machine& machine, bool on);
  void printerByte(uint8_t byte);
  void serialByte(uint8_t byte);
  void consoleText(std::string_view utf8);
  // Ends the run: the printer gives out its last page, files are closed, `end STATUS` logged.
  void finish(int status);

  EventLog& log() { return log_; }

 private:
  EventLog log_;
  ByteFile printerFile_;
  ByteFile serialFile_;
  std::vector<std::unique_ptr<PrinterSink>> printerSinks_;
};

}  // namespace frontend

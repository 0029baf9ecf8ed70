#pragma once
// What the machine sends out of itself, on the host: console text, the buzzer, the printer and
// serial bytes, the event log. Shared by the headless runner and the window.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/common/Log.h"
#include "frontend/common/Options.h"
#include "frontend/common/OutputFile.h"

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

// Output the person asked for that cannot be written (a full disk, a size limit) is lost output:
// it is told on standard error, `onLost` decides whether the run goes on (the headless runner
// stops it there), and the run ends with status 1.
class HostOutputs {
 public:
  using OnLost = std::function<void(const std::string& message)>;

  explicit HostOutputs(OnLost onLost) : onLost_(std::move(onLost)) {}
  HostOutputs(const HostOutputs&) = delete;
  HostOutputs& operator=(const HostOutputs&) = delete;

  // Opens the files the options name; false with `error` set when one cannot be made.
  // printDir: where printed pages go (the window's default applies before this call).
  bool open(const Options& options, const std::optional<std::filesystem::path>& printDir,
            const pc98::Machine& machine, std::string& error);
  void addPrinterSink(std::unique_ptr<PrinterSink> sink) { printerSinks_.push_back(std::move(sink)); }

  void buzzer(const pc98::Machine& machine, bool on);
  void printerByte(uint8_t byte);
  void serialByte(uint8_t byte);
  void consoleText(std::string_view utf8);
  // At each idle of the program: bytes held back go to their files, so a failing one is found
  // while the run goes on.
  void flush();
  void lost(const std::string& message);
  // The message of the last output lost, or "".
  const std::string& lastLost() const { return lastLost_; }
  // Ends the run: the printer gives out its last page, files are closed, `end STATUS` logged.
  // The status the run ends with: 1 when any output was lost.
  int finish(int status);

  EventLog& log() { return log_; }

 private:
  OutputFile::Lost reporter() {
    return [this](const std::string& message) { lost(message); };
  }

  OnLost onLost_;
  bool anyLost_ = false;
  std::string lastLost_;
  EventLog log_;
  OutputFile printerFile_;
  OutputFile serialFile_;
  std::vector<std::unique_ptr<PrinterSink>> printerSinks_;
};

}  // namespace frontend

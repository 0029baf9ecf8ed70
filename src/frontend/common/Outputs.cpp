#include "frontend/common/Outputs.h"

#include <iostream>

#include "frontend/common/PrintPages.h"
#include "frontend/common/PrintPdf.h"
#include "frontend/common/Run.h"
#include "pc98/Bios.h"
#include "pc98/Machine.h"

namespace frontend {

bool HostOutputs::open(const Options& options, const std::optional<std::filesystem::path>& printDir,
                       const pc98::Machine& machine, std::string& error) {
  if (options.logFile && !log_.open(*options.logFile, reporter(), error)) return false;
  if (options.printerFile &&
      !printerFile_.open("the printer file", *options.printerFile, "ab", reporter(), error))
    return false;
  if (options.serialFile &&
      !serialFile_.open("the serial file", *options.serialFile, "ab", reporter(), error))
    return false;
  if (printDir) {
    PrintPages::Events events{[this](const std::filesystem::path& file) { log_.page(file); }, reporter()};
    addPrinterSink(std::make_unique<PrintPages>(machine.font(), *printDir, std::move(events)));
  }
  if (options.printPdf)
    addPrinterSink(std::make_unique<PrintPdf>(machine.font(), *options.printPdf, reporter()));
  return true;
}

void HostOutputs::buzzer(const pc98::Machine& machine, bool on) {
  if (!on && !machine.bios().beeps().empty()) log_.beep(machine.bios().beeps().back());
}

void HostOutputs::printerByte(uint8_t byte) {
  printerFile_.put(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  for (auto& sink : printerSinks_) sink->printerByte(byte);
}

void HostOutputs::serialByte(uint8_t byte) {
  serialFile_.put(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void HostOutputs::consoleText(std::string_view utf8) {
  std::cerr << utf8;
  std::cerr.flush();
}

void HostOutputs::flush() {
  printerFile_.flush();
  serialFile_.flush();
}

void HostOutputs::lost(const std::string& message) {
  std::cerr << "mriview: " << message << '\n';
  anyLost_ = true;
  lastLost_ = message;
  if (onLost_) onLost_(message);
}

int HostOutputs::finish(int status) {
  // The program is over: a loss from here on only changes the status.
  onLost_ = nullptr;
  for (auto& sink : printerSinks_) sink->printerEnd();
  printerFile_.close();
  serialFile_.close();
  if (anyLost_) status = kExitHostError;
  log_.end(status);
  log_.close();
  return anyLost_ ? kExitHostError : status;
}

}  // namespace frontend

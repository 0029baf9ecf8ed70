#include "frontend/common/Outputs.h"

#include <iostream>

#include "frontend/common/PrintPages.h"
#include "pc98/Machine.h"

namespace frontend {

bool ByteFile::open(const std::filesystem::path& path, std::string& error) {
  path_ = path;
  file_.reset(std::fopen(path.c_str(), "ab"));
  if (!file_) error = "cannot write " + path.string();
  return file_ != nullptr;
}

void ByteFile::put(uint8_t byte) {
  if (file_ && std::fputc(byte, file_.get()) == EOF) failed_ = true;
}

bool ByteFile::close(std::string& error) {
  if (!file_) return true;
  failed_ |= std::fclose(file_.release()) != 0;
  if (failed_) error = "writing " + path_.string() + " failed";
  return !failed_;
}

bool HostOutputs::open(const Options& options, const std::optional<std::filesystem::path>& printDir,
                       const pc98::Machine& machine, std::string& error) {
  if (options.logFile && !log_.open(*options.logFile, error)) return false;
  if (options.printerFile && !printerFile_.open(*options.printerFile, error)) return false;
  if (options.serialFile && !serialFile_.open(*options.serialFile, error)) return false;
  if (printDir) {
    PrintPages::Events events{
        [this](const std::filesystem::path& file) { log_.page(file); },
        [](const std::string& message) { std::cerr << "mriview: " << message << '\n'; }};
    addPrinterSink(std::make_unique<PrintPages>(machine.font(), *printDir, std::move(events)));
  }
  return true;
}

void HostOutputs::buzzer(const pc98::Machine& machine, bool on) {
  if (!on && !machine.beeps().empty()) log_.beep(machine.beeps().back());
}

void HostOutputs::printerByte(uint8_t byte) {
  printerFile_.put(byte);
  for (auto& sink : printerSinks_) sink->printerByte(byte);
}

void HostOutputs::serialByte(uint8_t byte) {
  serialFile_.put(byte);
}

void HostOutputs::consoleText(std::string_view utf8) {
  std::cerr << utf8;
  std::cerr.flush();
}

void HostOutputs::finish(int status) {
  for (auto& sink : printerSinks_) sink->printerEnd();
  std::string error;
  if (!printerFile_.close(error)) std::cerr << "mriview: " << error << '\n';
  if (!serialFile_.close(error)) std::cerr << "mriview: " << error << '\n';
  log_.end(status);
}

}  // namespace frontend

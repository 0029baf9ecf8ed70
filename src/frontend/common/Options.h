#pragma once
// The host's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc98/Machine.h"

namespace frontend {

struct Options {
  std::vector<pc98::DriveMapping> drives;  // empty: A: is the current directory
  bool headless = false;
  std::optional<std::string> script;  // "-": standard input
  std::optional<std::filesystem::path> printerFile;
  std::optional<std::filesystem::path> printDir;
  pc98::GraphicsOption graphics = pc98::GraphicsOption::On;
  bool mouse = true;
  int scale = 2;
  std::optional<std::filesystem::path> serialFile;
  std::optional<std::filesystem::path> logFile;
  std::optional<std::filesystem::path> printPdf;
  std::optional<std::filesystem::path> recordFile;
  // The window's picture 4:3, as a PC-98 monitor showed 640 × 400: pixels 1.2 times as tall as wide.
  bool monitorAspect = false;
  bool help = false;
  bool version = false;
};

// Fills `options`; false with a one-line `error` for a bad command line.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
std::string usageText();
std::string versionText();
pc98::MachineConfig machineConfig(const Options& options);

}  // namespace frontend

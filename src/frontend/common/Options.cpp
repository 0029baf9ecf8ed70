#include "frontend/common/Options.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "disk/DiskImage.h"
#include "pc98/ImageDrive.h"

namespace frontend {

namespace {

constexpr int kMaxScale = 16;

constexpr std::string_view kBefore = R"(Usage: mriview [options]
       mriview --headless --script FILE [options]

An MRI slice viewer for the PC-9801, on a stand-in machine.

)";

constexpr cli::Option kOptions[] = {
    {"--drive", "X=DIR",
     "DOS drive X: (A to O) is the folder DIR; repeatable (A: is .)\n"
     "or a PC-98 disk image, read only: X=IMAGE gives each MS-DOS\n"
     "partition a drive from X: on, X=IMAGE:N partition N alone"},
    {"--headless", "", "no window; virtual clock; input from --script"},
    {"--script", "FILE", "input script (- = standard input); in a window it is replayed first"},
    {"--printer", "FILE", "append every byte sent to the printer to FILE"},
    {"--print-dir", "DIR", "render each printed page to DIR/page-NNNN.png"},
    {"--graphics", "on|off|absent", "the 16-colour graphics function (default on)"},
    {"--no-mouse", "", "no mouse driver"},
    {"--scale", "N", "window scale factor (default 2; at most what fits the screen)"},
    {"--record", "FILE", "write what the person does in the window to FILE as a script"},
    {"--aspect", "4:3|1:1", "the window's picture 4:3 as a PC-98 monitor showed it (default 1:1)"},
    {"--serial", "FILE", "append the bytes of serial channel 1 to FILE"},
    {"--log", "FILE", "one line per host event (beep MS, page FILE, end STATUS)"},
    {"--print-pdf", "FILE", "every printed page of the run also into the PDF document FILE"},
    cli::kHelp,
    cli::kVersion,
};

constexpr std::string_view kAfter = R"(
Exit status: 0 the program ended, 3 the script ran out, 4 the start-up check refused,
1 a host error, 130 (143) stopped by Ctrl+C (SIGTERM); closing the window is 0.
)";

const cli::Program kProgram{"mriview", kBefore, kOptions, kAfter, 25, false, ""};

class Parser {
 public:
  explicit Parser(Options& options) : options_(options) {}

  bool run(const cli::CommandLine& line, std::string& error) {
    for (const cli::Given& given : line.options)
      if (!option(given)) {
        error = error_;
        return false;
      }
    if (!line.arguments.empty()) {
      error = "unexpected argument " + line.arguments.front() + " (the viewer takes no file names)";
      return false;
    }
    if (options_.headless && options_.recordFile) {
      error = "--record writes what a person does in the window; a headless run has its script already";
      return false;
    }
    return true;
  }

 private:
  bool fail(const std::string& message) {
    error_ = message;
    return false;
  }

  bool option(const cli::Given& given) {
    const std::string_view name = given.name;
    if (given.values.empty()) {
      options_.headless |= name == "--headless";
      options_.mouse &= name != "--no-mouse";
      options_.help |= name == "--help";
      options_.version |= name == "--version";
      return true;
    }
    const std::string& text = given.values[0];
    if (text.empty()) return fail(std::string(name) + " needs a value");
    if (name == "--drive") return drive(text);
    if (name == "--graphics") return graphics(text);
    if (name == "--scale") return scale(text);
    if (name == "--aspect") return aspect(text);
    if (name == "--script") options_.script = text;
    if (name == "--printer") options_.printerFile = text;
    if (name == "--print-dir") options_.printDir = text;
    if (name == "--serial") options_.serialFile = text;
    if (name == "--log") options_.logFile = text;
    if (name == "--print-pdf") options_.printPdf = text;
    if (name == "--record") options_.recordFile = text;
    return true;
  }

  bool drive(const std::string& text) {
    if (text.size() < 3 || text[1] != '=') return fail("--drive wants X=DIR, not " + text);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'O')
      return fail("--drive: the drive letter is A to O, not " + text.substr(0, 1));
    for (const auto& d : options_.drives)
      if (d.letter == letter) return fail(std::string("--drive: drive ") + letter + ": is given twice");
    const std::filesystem::path folder = text.substr(2);
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
      options_.drives.push_back({letter, std::filesystem::absolute(folder, ec)});
      return true;
    }
    const auto [image, partition] = pc98::imageAndPartition(folder);
    if (!std::filesystem::is_regular_file(image, ec))
      return fail("--drive: " + folder.string() + " is not a directory (nor a disk image)");
    // Read once here, so that a damaged or foreign image is named before the program starts.
    try {
      pc98::imageDrives(image, partition);
    } catch (const disk::ImageError& e) {
      return fail(std::string("--drive ") + letter + ": " + e.what());
    }
    options_.drives.push_back({letter, std::filesystem::absolute(folder, ec)});
    return true;
  }

  bool graphics(const std::string& text) {
    if (text == "on")
      options_.graphics = pc98::GraphicsOption::On;
    else if (text == "off")
      options_.graphics = pc98::GraphicsOption::Off;
    else if (text == "absent")
      options_.graphics = pc98::GraphicsOption::Absent;
    else
      return fail("--graphics is on, off or absent, not " + text);
    return true;
  }

  bool scale(const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > kMaxScale)
      return fail("--scale is a whole number from 1 to " + std::to_string(kMaxScale) + ", not " + text);
    options_.scale = n;
    return true;
  }

  bool aspect(const std::string& text) {
    if (text != "4:3" && text != "1:1") return fail("--aspect is 4:3 or 1:1, not " + text);
    options_.monitorAspect = text == "4:3";
    return true;
  }

  Options& options_;
  std::string error_;
};

}  // namespace

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  try {
    return Parser(options).run(cli::read(kProgram, std::vector<std::string>(argv + 1, argv + argc)), error);
  } catch (const cli::UsageError& e) {
    error = e.what();
    return false;
  }
}

std::string usageText() {
  return cli::helpText(kProgram);
}

std::string versionText() {
  return cli::versionText(kProgram);
}

pc98::MachineConfig machineConfig(const Options& options) {
  pc98::MachineConfig config;
  config.graphics = options.graphics;
  config.mouse = options.mouse;
  config.virtualClock = options.headless;
  config.drives = options.drives;
  return config;
}

}  // namespace frontend

#include "frontend/common/Options.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "disk/DiskImage.h"
#include "pc98/ImageDrive.h"

namespace frontend {

namespace {

constexpr int kMaxScale = 16;

class Parser {
 public:
  Parser(int argc, const char* const* argv, Options& options) : argc_(argc), argv_(argv), options_(options) {}

  bool run(std::string& error) {
    bool optionsEnded = false;
    for (index_ = 1; index_ < argc_; ++index_) {
      std::string_view arg = argv_[index_];
      // "--" ends the options, as everywhere; the viewer takes no arguments after it either.
      if (!optionsEnded && arg == "--") {
        optionsEnded = true;
        continue;
      }
      if (optionsEnded) {
        error = "unexpected argument " + std::string(arg) + " (the viewer takes no file names)";
        return false;
      }
      std::optional<std::string_view> inlineValue;
      if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
      if (!option(arg, inlineValue)) {
        error = error_;
        return false;
      }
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

  bool value(std::string_view name, std::optional<std::string_view> inlineValue, std::string& out) {
    if (inlineValue) {
      out = *inlineValue;
      return true;
    }
    if (index_ + 1 >= argc_) return fail(std::string(name) + " needs a value");
    out = argv_[++index_];
    return true;
  }

  bool option(std::string_view name, std::optional<std::string_view> inlineValue) {
    if (name == "-h") name = "--help";
    const bool flag = name == "--headless" || name == "--no-mouse" || name == "--help" || name == "--version";
    if (flag && inlineValue) return fail(std::string(name) + " takes no value");
    if (flag) {
      options_.headless |= name == "--headless";
      options_.mouse &= name != "--no-mouse";
      options_.help |= name == "--help";
      options_.version |= name == "--version";
      return true;
    }
    const bool known = name == "--drive" || name == "--script" || name == "--printer" ||
                       name == "--print-dir" || name == "--graphics" || name == "--scale" ||
                       name == "--serial" || name == "--log" || name == "--print-pdf" || name == "--aspect" ||
                       name == "--record";
    if (!known) {
      if (name.starts_with("-")) return fail("unknown option " + std::string(name));
      return fail("unexpected argument " + std::string(name) + " (the viewer takes no file names)");
    }
    std::string text;
    if (!value(name, inlineValue, text)) return false;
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

  int argc_;
  const char* const* argv_;
  Options& options_;
  int index_ = 1;
  std::string error_;
};

}  // namespace

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  return Parser(argc, argv, options).run(error);
}

std::string usageText() {
  return "Usage: mriview [options]\n"
         "       mriview --headless --script FILE [options]\n"
         "\n"
         "An MRI slice viewer for the PC-9801, on a stand-in machine.\n"
         "\n"
         "  --drive X=DIR          DOS drive X: (A to O) is the folder DIR; repeatable (A: is .)\n"
         "                         or a PC-98 disk image, read only: X=IMAGE gives each MS-DOS\n"
         "                         partition a drive from X: on, X=IMAGE:N partition N alone\n"
         "  --headless             no window; virtual clock; input from --script\n"
         "  --script FILE          input script (- = standard input); in a window it is replayed first\n"
         "  --printer FILE         append every byte sent to the printer to FILE\n"
         "  --print-dir DIR        render each printed page to DIR/page-NNNN.png\n"
         "  --graphics on|off|absent  the 16-colour graphics function (default on)\n"
         "  --no-mouse             no mouse driver\n"
         "  --scale N              window scale factor (default 2; at most what fits the screen)\n"
         "  --record FILE          write what the person does in the window to FILE as a script\n"
         "  --aspect 4:3|1:1       the window's picture 4:3 as a PC-98 monitor showed it (default 1:1)\n"
         "  --serial FILE          append the bytes of serial channel 1 to FILE\n"
         "  --log FILE             one line per host event (beep MS, page FILE, end STATUS)\n"
         "  --print-pdf FILE       every printed page of the run also into the PDF document FILE\n"
         "  -h, --help             this text\n"
         "  --version              the version\n"
         "\n"
         "Exit status: 0 the program ended, 3 the script ran out, 4 the start-up check refused,\n"
         "1 a host error, 130 (143) stopped by Ctrl+C (SIGTERM); closing the window is 0.\n";
}

std::string versionText() {
  return "mriview " MRIVIEW_VERSION "\n";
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

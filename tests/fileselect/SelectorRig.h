#pragma once
// A fresh machine over temporary host folders as drives, every layer the file selector stands
// on, and a host that feeds one scripted step per idle point and notes the screen at each beep.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MachineRig.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "plot/ScreenRig.h"
#include "viewer/Program.h"

namespace fileselecttest {

namespace fs = std::filesystem;
using screentest::hold;
using screentest::key;
using screentest::release;
using screentest::Step;

// Host folders for drive letters, removed afterwards.
class Folders {
 public:
  explicit Folders(std::string_view letters) {
    std::string base = (fs::temp_directory_path() / "mriview-fileselect-XXXXXX").string();
    root_ = mkdtemp(base.data());
    for (char letter : letters) {
      fs::create_directory(root_ / std::string(1, letter));
      drives_.push_back({letter, root_ / std::string(1, letter)});
    }
  }
  ~Folders() {
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;

  const std::vector<pc98::DriveMapping>& drives() const { return drives_; }
  fs::path drive(char letter) const { return root_ / std::string(1, letter); }

 private:
  fs::path root_;
  std::vector<pc98::DriveMapping> drives_;
};

// A host file dated at local noon of the given day.
inline void makeFile(const fs::path& path, int year = 1991, int month = 5, int day = 23) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const utimbuf times{std::mktime(&tm), std::mktime(&tm)};
  utime(path.c_str(), &times);
}

// The screen tests' scripted host, which also counts printed bytes and hears beeps.
class Host : public screentest::ScriptHost {
 public:
  void buzzer(pc98::Machine&, bool on) override {
    if (on && onBeep) onBeep();
  }
  void printerByte(uint8_t) override { ++printed; }

  std::function<void()> onBeep;
  int printed = 0;
};

// The folders come first: the machine is built over them.
struct SelectorDrives {
  explicit SelectorDrives(std::string_view letters) : folders(letters) {}
  pc98::MachineConfig config() const {
    pc98::MachineConfig c;
    c.drives = folders.drives();
    return c;
  }
  Folders folders;
};

struct Selector : SelectorDrives, testrig::MachineWith<Host>, viewer::SelectorLayers {
  explicit Selector(std::string_view letters = "A")
      : SelectorDrives(letters), MachineWith(config()), SelectorLayers(machine) {}

  void script(std::initializer_list<Step> steps) { host.steps.insert(host.steps.end(), steps); }
  // One character per step, as a person types.
  void type(std::string_view text) {
    for (char c : text)
      host.steps.push_back(
          [c](pc98::Machine& m) { m.keyboard().type(pc98::scan::kXfer, static_cast<uint8_t>(c)); });
  }
  void shifted(int32_t keyCode) {
    script({hold(pc98::scan::kShift), key(keyCode), release(pc98::scan::kShift)});
  }

  // One FILE_SELECT over the script given so far; dir and path are kept for the next call.
  int32_t run() {
    int32_t key = 0;
    fileSelect.FILE_SELECT(dir.span(), ext.view(), path.span(), name.span(), key);
    return key;
  }

  uint16_t code(int row, int column) const { return screentest::textCode(machine, row, column); }
  uint8_t attribute(int row, int column) const { return screentest::textAttribute(machine, row, column); }
  std::string row(int r, int first = 1, int last = 80) const {
    return screentest::textRow(machine, r, first, last);
  }
  // The 14 rows of the list window, each as its 17 shown bytes without trailing blanks.
  std::vector<std::string> listRows() const {
    std::vector<std::string> rows;
    for (int r = 4; r <= 17; ++r) {
      std::string s = row(r, 63, 79);
      s.erase(s.find_last_not_of(' ') + 1);
      rows.push_back(s);
    }
    return rows;
  }
  bool reversed(int r) const { return (attribute(r, 63) & 0x04) != 0; }
  std::string field() const { return row(20, 14, 53); }

  shared::FixedText<fileselect::kDirLength> dir;
  shared::FixedText<fileselect::kExtLength> ext{".IM2"};
  shared::FixedText<fileselect::kPathLength> path;
  shared::FixedText<fileselect::kNameLength> name;
};

inline std::string trimmed(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return std::string(s.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace fileselecttest

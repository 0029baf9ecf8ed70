// Arbitrary bytes as an MS-DOS name: the name reader must give well-formed 8.3 paths, and the
// services over a small drive must never reach the folder beside it, hang on a FIFO or crash.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "pc98/Clock.h"
#include "pc98/Dos.h"
#include "pc98/DosPath.h"
#include "pc98/Memory.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSecret = "SECRET-BYTES";

void put(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

class Drive {
 public:
  Drive() : base_(fs::temp_directory_path() / ("mriview-dos-fuzz-" + std::to_string(::getpid()))) {
    fs::remove_all(base_);
    put(base_ / "outside" / "S.TXT", kSecret);
    put(root() / "MRIDATA" / "CASE01.IM2", "case");
    put(root() / "README.TXT", "readme");
    put(root() / "\xEF\xBD\xB1.IM2", "kana");
    fs::create_directories(root() / "MRIDATA" / "SUB");
    fs::create_symlink("README.TXT", root() / "IN.TXT");
    fs::create_directory_symlink(base_ / "outside", root() / "OUT");
    fs::create_symlink(base_ / "outside" / "S.TXT", root() / "LEAK.TXT");
    fs::create_symlink(fs::path("..") / "outside" / "S.TXT", root() / "REL.TXT");
    ::mkfifo((root() / "PIPE.IM2").c_str(), 0644);
    for (const auto& entry : fs::recursive_directory_iterator(root())) original_.insert(entry.path());
    original_.insert(root());
  }
  ~Drive() { fs::remove_all(base_); }

  fs::path root() const { return base_ / "drive"; }

  // Whatever a create made goes again, so the tree stays small; nothing may appear outside.
  void restore() {
    std::vector<fs::path> added;
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
      if (!original_.count(entry.path())) added.push_back(entry.path());
    }
    for (const auto& path : added) fs::remove_all(path);
    check(std::distance(fs::directory_iterator(base_ / "outside"), fs::directory_iterator()) == 1,
          "a file appeared outside the drive");
  }

 private:
  fs::path base_;
  std::set<fs::path> original_;
};

void checkResolved(const pc98::ResolvedPath& path, pc98::PathUse use) {
  check(path.drive == 0, "resolved onto an unmapped drive");
  for (size_t i = 0; i < path.entries.size(); ++i) {
    const auto& entry = path.entries[i];
    const bool pattern = use == pc98::PathUse::Pattern && i + 1 == path.entries.size();
    const auto again = pc98::readComponent(entry.text(), pattern);
    check(again && *again == entry, "a resolved component does not read back as itself");
    check(entry.text() != "." && entry.text() != "..", "a dot entry survived resolution");
  }
}

void exerciseServices(pc98::Dos& dos, pc98::Memory& memory, std::string_view name) {
  uint16_t handle = 0;
  if (dos.open(name, 0, handle) == 0) {
    std::array<uint8_t, 64> buffer{};
    uint16_t done = 0;
    dos.read(handle, buffer, done);
    check(std::string_view(reinterpret_cast<const char*>(buffer.data()), done) != kSecret, "read outside");
    dos.close(handle);
  }
  for (uint16_t error = dos.findFirst(memory, name, 0x10), n = 0; error == 0 && n < 64; ++n) {
    const auto shown = reinterpret_cast<const char*>(memory.data(dos.dta() + pc98::findArea::kName));
    const std::string_view listed(shown, strnlen(shown, 13));
    check(listed.size() < 13, "a listed name is not terminated");
    check(listed == "." || listed == ".." || pc98::exactName(listed), "listed a name MS-DOS cannot hold");
    check(listed != "S.TXT", "listed outside");  // the drive holds no S.TXT before the create
    error = dos.findNext(memory);
  }
  if (dos.changeDirectory(name) == 0) {
    std::string current;
    dos.currentDirectory(0, current);
    check(dos.changeDirectory("A:\\" + current) == 0, "the current directory does not read back");
    dos.changeDirectory("A:\\");
  }
  if (dos.create(name, handle) == 0) dos.close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Drive drive;
  static pc98::Clock clock(true);
  static pc98::Dos dos({{'A', drive.root()}}, clock);
  static pc98::Memory memory;
  const std::string_view name(reinterpret_cast<const char*>(data), size);

  const std::array<std::vector<pc98::DosName>, pc98::kDriveCount> current{};
  const pc98::DriveView view{0, 1, current};
  for (auto use : {pc98::PathUse::File, pc98::PathUse::Pattern, pc98::PathUse::Directory}) {
    pc98::ResolvedPath path;
    if (pc98::resolvePath(name, use, view, path) == 0) checkResolved(path, use);
  }
  exerciseServices(dos, memory, name);
  drive.restore();
  return 0;
}

#pragma once
// The file selector: a directory listed in the right-hand panel (subdirectories first, then the
// files of one extension with their dates), a path field on the bottom row that follows the bar,
// and a drive list in place of the files when a directory yields nothing. Called again with the
// path it returned, it reopens the same list with the bar where it was.
#include <array>
#include <cstdint>

#include "fileselect/DirScan.h"
#include "shared/Text.h"

namespace device {
class DosAccess;
class Library;
}  // namespace device
namespace graphics {
class Interface;
}
namespace plot {
class GraphicsSystem;
}
namespace toolkit {
class Toolkit;
}

namespace fileselect {

inline constexpr std::size_t kDirLength = 50;
inline constexpr std::size_t kExtLength = 4;
inline constexpr std::size_t kPathLength = 50;
inline constexpr std::size_t kNameLength = 13;
inline constexpr std::size_t kPatternLength = 40;
inline constexpr std::size_t kFieldLength = 40;
inline constexpr std::size_t kLineLength = 19;
inline constexpr int32_t kMaxLines = 300;

// Outcomes of CHECK_PATH.
enum CheckResult : int32_t {
  kPathFile = 0,
  kPathParent = 1,
  kPathDirectory = 2,
  kPathBadName = 3,
  kPathMissing = 4,
};

class FileSelect {
 public:
  FileSelect(device::DosAccess& dos, plot::GraphicsSystem& plot, device::Library& device,
             graphics::Interface& graphics, toolkit::Toolkit& toolkit)
      : plot_(plot), device_(device), graphics_(graphics), toolkit_(toolkit), scan_(dos) {}
  FileSelect(const FileSelect&) = delete;
  FileSelect& operator=(const FileSelect&) = delete;

  // dir (50, in/out): the directory to list, ending in "\"; blank: the current one. ext (4): "."
  // and three bytes. path (50, in/out): the chosen file's full path. name (13, out): its name.
  // key: 0x1B00 when cancelled, else the window row of the chosen line (1 when typed).
  void FILE_SELECT(shared::MutableText dir, shared::Text ext, shared::MutableText path,
                   shared::MutableText name, int32_t& key);

  // The parts of the dialog, public for their tests.
  void LIST_SELECT(int32_t count, shared::Text dir, shared::Text ext, shared::MutableText path,
                   int32_t& listTop, int32_t& listChoice);
  // dirName: the whole name of a directory line's directory, blank for other lines.
  static void BUILD_PATH(shared::Text dir, shared::Text ext, shared::MutableText path, shared::Text line,
                         shared::Text dirName);
  void CHECK_PATH(shared::Text path, shared::MutableText dir, shared::MutableText name, int32_t& result);
  void DRIVE_LIST(int32_t& count);

  DirScan& scan() { return scan_; }
  // The kept state, for inspection.
  shared::Text lastPattern() const { return lastPattern_.view(); }
  int32_t listTop() const { return listTop_; }
  int32_t listChoice() const { return listChoice_; }
  shared::Text line(int32_t i) const { return lines_[static_cast<std::size_t>(i - 1)].view(); }
  shared::Text lineName(int32_t i) const { return names_[static_cast<std::size_t>(i - 1)].view(); }

 private:
  LineArray lineArray();
  void currentDirectory(shared::MutableText dir);
  void scanDirectory(shared::Text dir, shared::Text ext, int32_t& count);
  void showDriveList(shared::MutableText dir, int32_t& count);
  void showFileList(int32_t count);
  void sortLines(int32_t count);
  void showCount(int32_t count);
  static void insertRootBackslash(shared::MutableText path);

  plot::GraphicsSystem& plot_;
  device::Library& device_;
  graphics::Interface& graphics_;
  toolkit::Toolkit& toolkit_;
  DirScan scan_;
  shared::FixedText<kPatternLength> lastPattern_{"A:\\"};
  int32_t listTop_ = 1;
  int32_t listChoice_ = 0;
  std::array<shared::FixedText<kLineLength>, kMaxLines> lines_{};
  std::array<shared::FixedText<kEntryNameLength>, kMaxLines> names_{};
};

}  // namespace fileselect

#pragma once
// The viewer core: start-up, the main menu loop and its four actions, the loader of a slice pair,
// the window mapping and the drawing of the picture, the colour bar, scale and count readout, the
// five colour tables and the window-setting dialog.
//
// The ImageBuffer halves, the ColorLut and the RowWork lie in machine memory (MemoryMap.h); the
// routines take views of them, so a test can hand in its own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "pairs/Layout.h"
#include "shared/Text.h"

namespace pc98 {
class Machine;
}
namespace device {
class Library;
class DosAccess;
class PortAccess;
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
class FileSelect;
}
namespace hardcopy {
class HardCopy;
}

namespace viewer {

class RowMapper;

inline constexpr std::size_t kHalfSamples = 32520;
inline constexpr std::size_t kHalfBytes = 2 * kHalfSamples;
inline constexpr std::size_t kLutEntries = pairs::kLargestSample + 1;
inline constexpr std::size_t kRowSamples = pairs::kPictureColumns;
inline constexpr int32_t kDrawnRows = pairs::kPictureRows;

// Samples of one half, little-endian, sample k at byte 2k.
using ImageHalf = std::span<uint8_t, kHalfBytes>;
using ConstImageHalf = std::span<const uint8_t, kHalfBytes>;
using ColorLut = std::span<int16_t, kLutEntries>;
using ConstColorLut = std::span<const int16_t, kLutEntries>;

struct RowWork {
  std::span<int16_t, kRowSamples> samples;
  std::span<uint8_t, kRowSamples> colours;
};

struct WindowSetting {
  int32_t level = 1500;
  int32_t width = 2000;
};

// Lower edge of the window band, level − width ÷ 2 and never below 0; the table and the scale
// share it, and the band is not re-centred after the clamp.
inline int64_t windowLower(int32_t level, int32_t width) {
  return std::max<int64_t>(int64_t{level} - width / 2, 0);
}

// Interface coordinates (y up).
struct ImageArea {
  int32_t x1 = 141, x2 = 396, y1 = 71, y2 = 326;
};

// How LOAD_IMAGE ended; the status carries the system's error code.
enum class LoadOutcome { Loaded, NotOpened, ReadFailed };

inline constexpr std::size_t kMenuItemLength = 18;
inline constexpr int32_t kMenuItems = 4;

struct ViewerState {
  WindowSetting window;
  ImageArea area;
  int32_t colourCount = 16;
  int32_t imageShown = 0;
  int32_t maxCount = 0;
  int32_t menuChoice = 1;
  int32_t dialogResult = 0;
  int32_t endAnswer = 0;
  int32_t colorTableNumber = 1;
  shared::FixedText<50> dataDirectory;
  shared::FixedText<50> filePath;
  shared::FixedText<13> fileName;
  std::array<shared::FixedText<kMenuItemLength>, kMenuItems> menuItems;
};

// The layers the viewer calls.
struct ViewerLinks {
  pc98::Machine& machine;
  device::Library& device;
  device::DosAccess& dos;
  device::PortAccess& ports;
  graphics::Interface& graphics;
  plot::GraphicsSystem& plot;
  toolkit::Toolkit& toolkit;
  fileselect::FileSelect& fileSelect;
  hardcopy::HardCopy& hardCopy;
};

class Viewer {
 public:
  explicit Viewer(const ViewerLinks& links);
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // The main program: returns when the user has confirmed the end (MainLoop.cpp).
  void run();
  void SHOW_TITLE(int32_t mode);

  // Loader.cpp. Both files of the pair are read first and replace the halves only when both were
  // opened and read without error; nothing changes otherwise.
  void CHOOSE_IMAGE_FILE(shared::MutableText directory, shared::MutableText path, shared::MutableText name,
                         int32_t& result);
  void LOAD_IMAGE(shared::Text path, ImageHalf first, ImageHalf second, int32_t& maxCount, int32_t& status,
                  LoadOutcome& outcome);

  // Mapping.cpp.
  static void BUILD_COLOR_LUT(int32_t level, int32_t width, int32_t colourCount, ColorLut table);
  void DRAW_IMAGE(ConstImageHalf first, ConstImageHalf second, ConstColorLut table, int32_t x1, int32_t x2,
                  int32_t y1, int32_t y2);

  // ColourBar.cpp.
  void DRAW_COLOR_BAR(int32_t x1, int32_t y1, int32_t y2);
  void DRAW_SCALE(int32_t x1, int32_t y1, int32_t y2, int32_t level, int32_t width);
  void SHOW_MAX_COUNT(int32_t x1, int32_t x2, int32_t y2, int32_t count);

  // ColourTables.cpp. number 1–5: the five tables.
  void LOAD_COLOR_TABLE(int32_t number);
  void NEXT_COLOR_TABLE();

  // WindowDialog.cpp. result: 0x1C00 confirmed, 0x1B00 cancelled.
  void WINDOW_DIALOG(int32_t& level, int32_t& width, int32_t& result);

  const ViewerState& state() const { return state_; }
  ImageHalf firstHalf() const { return firstHalf_; }
  ImageHalf secondHalf() const { return secondHalf_; }
  ColorLut colorLut() const { return colorLut_; }
  const RowWork& rowWork() const { return rowWork_; }

 private:
  void startUp();
  void formDataDirectory();
  void drawFrame();
  void showHints();
  void imageFileAction();
  void windowAction();
  bool endConfirmed();
  void loadMessage(LoadOutcome outcome);

  LoadOutcome readHalf(shared::Text name, ImageHalf half, int32_t& status);
  static int32_t largestSample(ConstImageHalf half, std::size_t count);
  void drawRow(ConstImageHalf half, int32_t row, const RowMapper& mapper, int32_t x1, int32_t y);
  void drawLabel(int32_t x1, int32_t t, int64_t value);
  void numberField(int32_t row, int32_t& value, int32_t& result);
  void buttonKeys(int32_t& result);

  pc98::Machine& machine_;
  device::Library& device_;
  device::DosAccess& dos_;
  device::PortAccess& ports_;
  graphics::Interface& graphics_;
  plot::GraphicsSystem& plot_;
  toolkit::Toolkit& toolkit_;
  fileselect::FileSelect& fileSelect_;
  hardcopy::HardCopy& hardCopy_;
  ViewerState state_;
  ImageHalf firstHalf_, secondHalf_;
  ImageHalf stageFirst_, stageSecond_;
  ColorLut colorLut_;
  RowWork rowWork_;
};

}  // namespace viewer

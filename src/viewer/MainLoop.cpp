// The main program: start-up in its order, then the main menu until the user confirms the end.
#include <algorithm>
#include <bit>
#include <span>
#include <string>

#include "device/Library.h"
#include "fileselect/FileSelect.h"
#include "graphics/Interface.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "plot/GraphicsSystem.h"
#include "shared/Text.h"
#include "toolkit/Blanks.h"
#include "toolkit/Toolkit.h"
#include "viewer/MemoryMap.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerTexts.h"

namespace viewer {

namespace {

constexpr int32_t kReverse = 2;
constexpr int32_t kFrameColour = 15;
constexpr int32_t kDottedStyle = 0;
constexpr int32_t kHintRow = 20;
constexpr int32_t kMenuFirstRow = 3;
constexpr int32_t kMenuLastRow = 6;
constexpr uint16_t kArrowUp = 0x1E, kArrowDown = 0x1F, kArrowLeft = 0x1D, kArrowRight = 0x1C;
constexpr std::string_view kHints = "[ ],[ ],[RET],[ESC]";
constexpr std::string_view kDataFolder = "\\MRIDATA\\";
constexpr std::size_t kTitleLength = 28;

template <std::size_t Bytes>
std::span<uint8_t, Bytes> machineBytes(pc98::Machine& machine, uint16_t segment) {
  return std::span<uint8_t, Bytes>(machine.memory().data(pc98::AddressMap::linear(segment, 0)), Bytes);
}

// The table and the row samples are words at even addresses of the machine's byte memory, which
// is little-endian like the program's words.
template <std::size_t Words>
std::span<int16_t, Words> machineWords(pc98::Machine& machine, uint16_t segment) {
  static_assert(std::endian::native == std::endian::little);
  return std::span<int16_t, Words>(
      reinterpret_cast<int16_t*>(machineBytes<2 * Words>(machine, segment).data()), Words);
}

}  // namespace

Viewer::Viewer(const ViewerLinks& links)
    : machine_(links.machine),
      device_(links.device),
      dos_(links.dos),
      ports_(links.ports),
      graphics_(links.graphics),
      plot_(links.plot),
      toolkit_(links.toolkit),
      fileSelect_(links.fileSelect),
      hardCopy_(links.hardCopy),
      firstHalf_(machineBytes<kHalfBytes>(machine_, kFirstHalfSegment)),
      secondHalf_(machineBytes<kHalfBytes>(machine_, kSecondHalfSegment)),
      stageFirst_(machineBytes<kHalfBytes>(machine_, kStageFirstSegment)),
      stageSecond_(machineBytes<kHalfBytes>(machine_, kStageSecondSegment)),
      colorLut_(machineWords<kLutEntries>(machine_, kColorLutSegment)),
      rowWork_{machineWords<kRowSamples>(machine_, kRowSamplesSegment),
               machineBytes<kRowSamples>(machine_, kRowColoursSegment)} {}

void Viewer::SHOW_TITLE(int32_t mode) {
  const shared::Text blank = toolkit::blanks(kTitleLength);
  device_.PUT_TEXT(5, 21, mode == 1 ? textOf(kTitleLine) : blank, device::kTextWhite, 0);
  device_.PUT_TEXT(6, 21, mode == 1 ? textOf(kProviderLine) : blank, device::kTextWhite, 0);
}

void Viewer::formDataDirectory() {
  shared::FixedText<50> programDir;
  int32_t length = 0;
  fileSelect_.scan().PROGRAM_DIR(programDir.span(), length);
  const auto kept = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                          state_.dataDirectory.size() - kDataFolder.size());
  std::string directory(programDir.str().substr(0, kept));
  state_.dataDirectory.assign(directory.append(kDataFolder));
}

void Viewer::drawFrame() {
  const ImageArea& a = state_.area;
  graphics_.GR_COLOR(kFrameColour);
  graphics_.GR_LINE_STYLE(kDottedStyle);
  graphics_.GR_BOX(a.x1 - 1, a.x2 + 1, a.y1 - 1, a.y2 + 1);
}

void Viewer::startUp() {
  plot_.GRAPHICS_INIT(4, 1);
  formDataDirectory();
  toolkit_.SCREEN_TITLE(shared::textOf(" "), device::kTextWhite, kReverse);
  toolkit_.PANEL_TITLE(textOf(kPanelTitleText), device::kTextWhite, kReverse);
  state_.window = {};
  state_.area = {};
  state_.colourCount = 16;
  state_.imageShown = 0;
  LOAD_COLOR_TABLE(1);
  drawFrame();
  const ImageArea& a = state_.area;
  DRAW_COLOR_BAR(a.x1, a.y1, a.y2);
  DRAW_SCALE(a.x1, a.y1, a.y2, state_.window.level, state_.window.width);
  BUILD_COLOR_LUT(state_.window.level, state_.window.width, state_.colourCount, colorLut_);
  SHOW_TITLE(1);
  for (int32_t i = 0; i < kMenuItems; ++i) {
    const shared::Text item = textOf(kMenuItemTexts[i]);
    std::copy(item.begin(), item.end(), state_.menuItems[static_cast<std::size_t>(i)].bytes.begin());
  }
  state_.menuChoice = 1;
}

void Viewer::showHints() {
  device_.PUT_TEXT(kHintRow, 61, shared::textOf(kHints), device::kTextYellow, 0);
  device_.PUT_CODE(kHintRow, 62, kArrowUp, device::kTextYellow);
  device_.PUT_CODE(kHintRow, 66, kArrowDown, device::kTextYellow);
}

// The selector's form of a message: red in row 20 for the buzzer's length, then gone.
void Viewer::loadMessage(LoadOutcome outcome) {
  toolkit_.showMessage(textOf(outcome == LoadOutcome::NotOpened ? kMissingFileText : kReadErrorText));
}

void Viewer::imageFileAction() {
  toolkit_.PANEL_CLEAR();
  CHOOSE_IMAGE_FILE(state_.dataDirectory.span(), state_.filePath.span(), state_.fileName.span(),
                    state_.dialogResult);
  if (state_.dialogResult != device::KEY_ESC) {
    int32_t status = 0;
    LoadOutcome outcome = LoadOutcome::Loaded;
    LOAD_IMAGE(state_.filePath.view(), firstHalf_, secondHalf_, state_.maxCount, status, outcome);
    if (outcome == LoadOutcome::Loaded) {
      const ImageArea& a = state_.area;
      toolkit_.SCREEN_TITLE(state_.fileName.view(), device::kTextWhite, kReverse);
      state_.menuChoice = status;
      SHOW_MAX_COUNT(a.x1, a.x2, a.y2, state_.maxCount);
      DRAW_IMAGE(firstHalf_, secondHalf_, colorLut_, a.x1, a.x2, a.y1, a.y2);
      state_.imageShown = 1;
      SHOW_TITLE(0);
    } else {
      state_.menuChoice = 1;
      loadMessage(outcome);
    }
  }
  toolkit_.PANEL_CLEAR();
}

void Viewer::windowAction() {
  WindowSetting& w = state_.window;
  WINDOW_DIALOG(w.level, w.width, state_.dialogResult);
  if (state_.dialogResult != device::KEY_ESC) {
    const ImageArea& a = state_.area;
    DRAW_SCALE(a.x1, a.y1, a.y2, w.level, w.width);
    BUILD_COLOR_LUT(w.level, w.width, state_.colourCount, colorLut_);
    if (state_.imageShown != 0) DRAW_IMAGE(firstHalf_, secondHalf_, colorLut_, a.x1, a.x2, a.y1, a.y2);
  }
  toolkit_.PANEL_FRAME(15, 17, 0);
}

bool Viewer::endConfirmed() {
  device_.PUT_CODE(kHintRow, 62, kArrowLeft, device::kTextYellow);
  device_.PUT_CODE(kHintRow, 66, kArrowRight, device::kTextYellow);
  toolkit_.END_CONFIRM(state_.endAnswer);
  return state_.endAnswer != 1;
}

void Viewer::run() {
  startUp();
  const toolkit::TextList items(std::span<const shared::FixedText<kMenuItemLength>>(state_.menuItems));
  for (;;) {
    showHints();
    toolkit_.PANEL_FRAME(kMenuFirstRow, kMenuLastRow, 1);
    toolkit_.MENU_SELECT(kMenuFirstRow, kMenuLastRow, kMenuItems, items, state_.menuChoice);
    const int32_t choice = state_.menuChoice;
    if (choice == device::KEY_ESC || choice == 4) {
      if (endConfirmed()) return;
    } else if (choice == 2) {
      NEXT_COLOR_TABLE();
    } else if (choice == 3) {
      windowAction();
    } else {
      imageFileAction();
    }
  }
}

}  // namespace viewer

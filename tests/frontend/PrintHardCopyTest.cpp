// A hard copy of a viewer-like screen, from the COPY hook to the printed page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "PrintGolden.h"
#include "frontend/common/PrintPages.h"
#include "hardcopy/HardCopyRig.h"

namespace {

namespace fs = std::filesystem;

void putText(hardcopytest::Rig& rig, int row, int column, std::string_view sjis, int effects = 0) {
  rig.device.PUT_TEXT(row, column, shared::textOf(sjis), 7, effects);
}

void drawViewerScreen(hardcopytest::Rig& rig) {
  // The image area (141–396 across, screen rows 73–328): a slice-like blob of all sixteen
  // colours, with a dotted frame around it.
  for (int row = 73; row <= 328; ++row) {
    for (int x = 141; x <= 396; ++x) {
      const int dx = x - 268, dy = row - 200;
      const int r2 = dx * dx * 4 / 3 + dy * dy;
      if (r2 < 110 * 110) rig.setPixel(x, row, 15 - r2 * 16 / (110 * 110));
    }
  }
  for (int x = 139; x <= 398; x += 2) rig.setPixel(x, 71, 7), rig.setPixel(x, 330, 7);
  for (int row = 71; row <= 330; row += 2) rig.setPixel(139, row, 7), rig.setPixel(398, row, 7);
  // The colour bar: sixteen steps, index 0 at the bottom.
  for (int i = 0; i < 16; ++i)
    for (int row = 328 - 16 * (i + 1) + 1; row <= 328 - 16 * i; ++row)
      for (int x = 430; x < 450; ++x) rig.setPixel(x, row, i);
  putText(rig, 1, 1,
          "\x82\x6C\x82\x71\x82\x68\x89\xE6\x91\x9C\x95\x5C\x8E\xA6  HEAD01.IM2");  // ＭＲＩ画像表示
  putText(rig, 3, 63, " \x89\xE6\x91\x9C\x83\x74\x83\x40\x83\x43\x83\x8B    ",
          2);                                                        // 画像ファイル, highlighted
  putText(rig, 4, 63, " \x83\x4A\x83\x89\x81\x5B");                  // カラー
  putText(rig, 5, 63, " \x83\x45\x83\x43\x83\x93\x83\x68\x83\x45");  // ウインドウ
  putText(rig, 6, 63, " \x8F\x49\x97\xB9");                          // 終了
  putText(rig, 18, 1, "MAX COUNTS= 4095");
  putText(rig, 20, 1, "\x91\x49\x91\xF0\x81\x46\x81\xAA\x81\xAB\x81\x40\x8C\x88\x92\xE8\x81\x46RET");
}

TEST(PrintHardCopy, PageShowsTheScreen) {
  const fs::path dir = fs::path(MRIVIEW_BINARY_DIR) / "print-hard-copy-test";
  fs::remove_all(dir);
  std::vector<fs::path> written;
  hardcopytest::Rig rig;
  drawViewerScreen(rig);
  rig.hardCopy.HARD_COPY();

  frontend::PrintPages pages(rig.machine.font(), dir, {[&](const fs::path& p) { written.push_back(p); }, {}});
  for (uint8_t b : rig.printer.bytes) pages.printerByte(b);
  ASSERT_EQ(written.size(), 1u);  // the form feed ejected it
  pages.printerEnd();
  EXPECT_EQ(written.size(), 1u);  // and the set-up after it printed nothing
  printgolden::expectMatchesReference(written[0], "hard-copy-screen.png");
}

}  // namespace

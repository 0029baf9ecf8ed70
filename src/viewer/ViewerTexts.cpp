// Compiled with the Shift-JIS execution character set: every literal here is Shift-JIS.
#include "viewer/ViewerTexts.h"

namespace viewer {

#define VIEWER_TEXT(s) \
  { s, sizeof(s) - 1 }

const SjisText kMenuItemTexts[4] = {
    VIEWER_TEXT(" 画像ﾌｧｲﾙ選択     "),
    VIEWER_TEXT(" 表示色変更       "),
    VIEWER_TEXT(" ｳｨﾝﾄﾞｳ設定       "),
    VIEWER_TEXT(" ﾌﾟﾛｸﾞﾗﾑ終了      "),
};
const SjisText kTitleLine = VIEWER_TEXT("【ＭＲＩ画像表示プログラム】");
const SjisText kProviderLine = VIEWER_TEXT("        提供：蒼光研        ");
const SjisText kPanelTitleText = VIEWER_TEXT(" ＭＲＩ画像表示");
const SjisText kLevelRowText = VIEWER_TEXT("  レベル  [    ] ");
const SjisText kWidthRowText = VIEWER_TEXT(" 　 幅    [    ] ");
const SjisText kButtonRowText = VIEWER_TEXT(" 表示開始 ");
const SjisText kMissingFileText = VIEWER_TEXT("該当ファイル無し");
const SjisText kReadErrorText = VIEWER_TEXT("読込エラー");

#undef VIEWER_TEXT

}  // namespace viewer

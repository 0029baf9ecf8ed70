// Compiled with the Shift-JIS execution character set: every literal here is Shift-JIS.
#include "viewer/ViewerTexts.h"

namespace viewer {

using shared::sjisText;

const SjisText kMenuItemTexts[4] = {
    sjisText(" 画像ﾌｧｲﾙ選択     "),
    sjisText(" 表示色変更       "),
    sjisText(" ｳｨﾝﾄﾞｳ設定       "),
    sjisText(" ﾌﾟﾛｸﾞﾗﾑ終了      "),
};
const SjisText kTitleLine = sjisText("【ＭＲＩ画像表示プログラム】");
const SjisText kProviderLine = sjisText("        提供：蒼光研        ");
const SjisText kPanelTitleText = sjisText(" ＭＲＩ画像表示");
const SjisText kLevelRowText = sjisText("  レベル  [    ] ");
const SjisText kWidthRowText = sjisText(" 　 幅    [    ] ");
const SjisText kButtonRowText = sjisText(" 表示開始 ");
const SjisText kMissingFileText = sjisText("該当ファイル無し");
const SjisText kReadErrorText = sjisText("読込エラー");

}  // namespace viewer

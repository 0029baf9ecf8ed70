#pragma once
// The viewer's Japanese texts, as Shift-JIS bytes with their lengths. This header is also compiled
// under the Shift-JIS character set, so it includes only
// what includes nothing.
#include "shared/SjisText.h"

namespace viewer {

using shared::SjisText;

extern const SjisText kMenuItemTexts[4];  // the main menu, 18 bytes each
extern const SjisText kTitleLine;         // "【ＭＲＩ画像表示プログラム】"
extern const SjisText kProviderLine;      // "        提供：蒼光研        "
extern const SjisText kPanelTitleText;    // " ＭＲＩ画像表示"
extern const SjisText kLevelRowText;      // "  レベル  [    ] "
extern const SjisText kWidthRowText;      // " 　 幅    [    ] "
extern const SjisText kButtonRowText;     // " 表示開始 "
extern const SjisText kMissingFileText;   // "該当ファイル無し"
extern const SjisText kReadErrorText;     // "読込エラー"

}  // namespace viewer

#include "fileselect/SelectorTexts.h"

namespace fileselect {

using shared::sjisText;

const SjisText kFileHeader = sjisText(" 表示ﾌｧｲﾙ数[    ]");
const SjisText kDriveHeader = sjisText("接続ﾄﾞﾗｲﾌﾞ数[   ]");
const SjisText kFieldLabel = sjisText("ﾃﾞｰﾀ･ﾌｧｲﾙ名 [");
const SjisText kBadNameMessage = sjisText("ファイル名無効");
const SjisText kMissingMessage = sjisText("該当ファイル無し");

}  // namespace fileselect

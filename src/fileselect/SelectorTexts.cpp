#include "fileselect/SelectorTexts.h"

namespace fileselect {

#define SJIS(literal) \
  { literal, sizeof(literal) - 1 }

const SjisText kFileHeader = SJIS(" 表示ﾌｧｲﾙ数[    ]");
const SjisText kDriveHeader = SJIS("接続ﾄﾞﾗｲﾌﾞ数[   ]");
const SjisText kFieldLabel = SJIS("ﾃﾞｰﾀ･ﾌｧｲﾙ名 [");
const SjisText kBadNameMessage = SJIS("ファイル名無効");
const SjisText kMissingMessage = SJIS("該当ファイル無し");

#undef SJIS

}  // namespace fileselect

#pragma once
// The Japanese texts of the file selector, as Shift-JIS bytes. This header is also compiled under
// the Shift-JIS character set, so it includes only
// what includes nothing.
#include "shared/SjisText.h"

namespace fileselect {

using shared::SjisText;

extern const SjisText kFileHeader;      // " 表示ﾌｧｲﾙ数[    ]"
extern const SjisText kDriveHeader;     // "接続ﾄﾞﾗｲﾌﾞ数[   ]"
extern const SjisText kFieldLabel;      // "ﾃﾞｰﾀ･ﾌｧｲﾙ名 ["
extern const SjisText kBadNameMessage;  // "ファイル名無効"
extern const SjisText kMissingMessage;  // "該当ファイル無し"

}  // namespace fileselect

#pragma once
// The Japanese texts of the confirmation questions, as Shift-JIS bytes. This header is also
// compiled under the Shift-JIS character set, so it includes only
// what includes nothing.
#include "shared/SjisText.h"

namespace toolkit {

using shared::SjisText;

extern const SjisText kEndQuestion;  // " 終了", before the [YES/NO] of the end question

}  // namespace toolkit

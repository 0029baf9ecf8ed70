#include "toolkit/ConfirmTexts.h"

namespace toolkit {

const SjisText kEndQuestion = shared::sjisText(" 終了");

}  // namespace toolkit

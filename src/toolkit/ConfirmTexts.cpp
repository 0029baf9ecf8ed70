#include "toolkit/ConfirmTexts.h"

namespace toolkit {

const SjisText kEndQuestion = {" 終了", sizeof(" 終了") - 1};

}  // namespace toolkit

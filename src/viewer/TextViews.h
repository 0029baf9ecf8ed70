#pragma once
// The Shift-JIS texts of ViewerTexts.h as the text views the screen routines take.
#include "shared/Text.h"
#include "viewer/ViewerTexts.h"

namespace viewer {

inline shared::Text textOf(const SjisText& text) {
  return {reinterpret_cast<const uint8_t*>(text.bytes), static_cast<std::size_t>(text.length)};
}

}  // namespace viewer

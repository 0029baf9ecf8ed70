#include "device/Library.h"
#include "graphics/Interface.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Toolkit.h"

namespace toolkit {
namespace {

constexpr int32_t kExclusiveOr = 4;

}  // namespace

// Drawn by exclusive-or, so the same text drawn twice at one place is gone again. The glyphs take
// the pen's colour (15 for pen 1).
void Toolkit::GRAPHIC_TEXT(int32_t kind, shared::Text text, int32_t advance) {
  plot_.ensureInitialised();
  const int32_t height = kind == 1 ? 8 : 16;
  const std::size_t bytesPerCharacter = kind == 3 ? 2 : 1;
  graphics_.GR_COLOR(plot_.penState().penColour);
  int32_t x = 0, y = 0;
  graphics_.GR_WHERE(x, y);
  const auto length = static_cast<std::size_t>(device::Library::LEN_TRIM(text));
  const std::size_t count = (length + bytesPerCharacter - 1) / bytesPerCharacter;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = i * bytesPerCharacter;
    int32_t code = text[at];
    // A lone lead byte at the end of the text pairs with a blank.
    if (bytesPerCharacter == 2) code |= (at + 1 < text.size() ? text[at + 1] : ' ') << 8;
    graphics_.GR_CHAR(x, y + height, code, kind, kExclusiveOr);
    x += advance;
  }
  graphics_.GR_MOVE(x, y);
  graphics_.GR_COLOR(plot_.penState().penColour);
}

}  // namespace toolkit

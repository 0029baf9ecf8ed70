#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "device/Library.h"
#include "plot/GraphicsSystem.h"
#include "shared/Text.h"
#include "toolkit/Toolkit.h"

namespace toolkit {
namespace {

constexpr int32_t kUnreadableMs = 300;
constexpr int32_t kOutOfRangeMs = 1000;
constexpr std::size_t kFieldBytes = 20;

// The 32-bit range; 2147483648 itself is refused too, since it would not fit once truncated.
bool fitsValue(double v) {
  return v >= -2147483648.0 && v < 2147483648.0;
}

}  // namespace

void Toolkit::NUMBER_ENTRY(int32_t row, int32_t col, int32_t& value, shared::Text format, int32_t& key) {
  plot_.ensureInitialised();
  int32_t width = 0, decimals = 0, kind = 0;
  PARSE_FORMAT(format, width, decimals, kind);
  shared::FixedText<kFieldBytes> field;
  const auto shown = static_cast<std::size_t>(std::clamp<int32_t>(width, 0, kFieldBytes));
  auto showValue = [&] {
    writeFormatted(format, value, field.span());
    device_.PUT_TEXT(row, col, field.view().first(shown), device::kTextWhite, 0);
  };
  writeFormatted(format, value, field.span());
  for (;;) {
    int32_t shift = 0;
    FIELD_EDIT(row, col, field.span(), width, kind, key, shift);
    key = static_cast<int32_t>(std::llabs(static_cast<int64_t>(key)));
    if (key == device::KEY_RET) {
      double v = 0.0;
      int32_t status = 0;
      CHECK_NUMBER(field.span(), kind, format, v, status);
      if (status == 1) {
        device_.BEEP(kUnreadableMs);
        continue;
      }
      if (!fitsValue(v)) {
        device_.BEEP(kOutOfRangeMs);
        continue;
      }
      value = static_cast<int32_t>(std::trunc(v));
      showValue();
      return;
    }
    showValue();
    if (key == device::KEY_TAB) key = device::KEY_DOWN;
    if (key == device::KEY_ESC || key == device::KEY_UP || key == device::KEY_DOWN) return;
  }
}

}  // namespace toolkit

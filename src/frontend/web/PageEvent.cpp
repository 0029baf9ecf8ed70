#include "frontend/web/PageEvent.h"

#include <array>

#include "frontend/web/Bridge.h"

namespace web {

bool nextPageEvent(PageEvent& event) {
  std::array<int32_t, 4> fields{};
  std::array<char, 256> text{};
  const int kind = mv_next_event(fields.data(), text.data(), static_cast<int>(text.size()));
  if (kind == 0) return false;
  event.kind = static_cast<PageEventKind>(kind);
  event.a = fields[1];
  event.b = fields[2];
  event.c = fields[3];
  event.text = text.data();
  return true;
}

}  // namespace web

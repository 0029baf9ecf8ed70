#include "device/Library.h"
#include "pc98/Sjis.h"
#include "pc98/TextCell.h"

namespace device {

uint16_t Library::leftHalfCode(uint8_t lead, uint8_t trail) {
  return pc98::leftHalfOfJis(pc98::sjisToJis(static_cast<uint16_t>(lead << 8 | trail)));
}

int32_t Library::LEN_TRIM(shared::Text text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == 0)) --n;
  return static_cast<int32_t>(n);
}

void Library::IS_LEAD(shared::Text text, int32_t& flag) {
  flag = !text.empty() && pc98::isSjisLead(text[0]) ? 1 : 0;
}

void Library::FIX_LEADING_ZERO(shared::MutableText text) {
  if (text.empty() || text[0] != ' ') return;
  std::size_t point = 1;
  while (point < text.size() && text[point] != '.') ++point;
  if (point == text.size()) return;
  uint8_t& before = text[point - 1];
  if (before == ' ') {
    before = '0';
  } else if (before == '-') {
    // The text starts with a blank, so the minus sign is never the first byte.
    before = '0';
    text[point - 2] = '-';
  }
}

}  // namespace device

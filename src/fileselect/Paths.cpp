#include "fileselect/Paths.h"

#include <algorithm>

#include "pc98/Sjis.h"

namespace fileselect {

namespace {
constexpr std::size_t kSystemNameMax = 79;
}

std::string_view systemName(shared::Text text) {
  std::size_t n = std::min(text.size(), kSystemNameMax);
  n = static_cast<std::size_t>(std::find(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), 0) -
                               text.begin());
  while (n > 0 && text[n - 1] == ' ') --n;
  return {reinterpret_cast<const char*>(text.data()), n};
}

std::size_t lastBackslash(shared::Text text, std::size_t n) {
  std::size_t found = 0;
  n = std::min(n, text.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '\\') found = i + 1;
    if (pc98::isSjisLead(text[i])) ++i;
  }
  return found;
}

std::size_t lastComponentStart(shared::Text text, std::size_t n) {
  if (const std::size_t p = lastBackslash(text, n)) return p + 1;
  return n >= 2 && text[1] == ':' ? 3 : 1;
}

std::size_t firstDot(shared::Text text, std::size_t from, std::size_t n) {
  n = std::min(n, text.size());
  for (std::size_t i = from - 1; i < n; ++i) {
    if (text[i] == '.') return i + 1;
    if (pc98::isSjisLead(text[i])) ++i;
  }
  return 0;
}

}  // namespace fileselect

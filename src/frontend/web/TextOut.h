#pragma once
// A text handed back to the page through its buffer of `outBytes`, cut to fit.
#include <algorithm>
#include <cstring>
#include <string>

inline void copyOut(const std::string& text, char* out, int outBytes) {
  if (outBytes <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(outBytes - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

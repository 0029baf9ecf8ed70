#pragma once
// A Japanese text compiled in as Shift-JIS bytes, with their count. The headers and files that
// hold such texts are compiled under the Shift-JIS character set, so this header includes nothing.

namespace shared {

struct SjisText {
  const char* bytes;
  int length;
};

// The literal's bytes without its terminator.
template <int N>
constexpr SjisText sjisText(const char (&literal)[N]) {
  return {literal, N - 1};
}

}  // namespace shared

// The writers that bypass the driver: straight into the drawing page's planes, no view clipping.
#include <algorithm>
#include <cstring>

#include "graphics/Convert.h"
#include "graphics/Interface.h"
#include "graphics/Planes.h"
#include "pc98/Machine.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace graphics {

namespace {
// Bit p of colour byte i of `eight` → bit 7 − i of the result: the eight pixels of one plane byte.
inline uint8_t planeByte(uint64_t eight, int p) {
  return static_cast<uint8_t>((((eight >> p) & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
}

inline uint64_t load8(const uint8_t* bytes) {
  uint64_t v;
  std::memcpy(&v, bytes, sizeof v);
  return v;  // little-endian: byte 0 in the low bits
}
// Writes the whole bytes from..to (inclusive) of the four planes, eight pixels each from `src`
// onward. Only `src` is read, so the planes may be interleaved.
void writeWholeBytes(const std::array<uint8_t*, 4>& dest, int from, int to, const uint8_t* src) {
  int b = from;
#if defined(__SSE2__)
  // Sixteen pixels at a time: reverse each group of eight so that the sign bits gathered by
  // movemask come out leftmost pixel first, then lift bit p into the sign bit.
  for (; b + 1 <= to; b += 2, src += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    const auto store = [&](int p, __m128i lifted) {
      const uint16_t bits = static_cast<uint16_t>(_mm_movemask_epi8(lifted));
      std::memcpy(dest[p] + b, &bits, 2);  // little-endian: the left byte first
    };
    store(0, _mm_slli_epi16(v, 7));
    store(1, _mm_slli_epi16(v, 6));
    store(2, _mm_slli_epi16(v, 5));
    store(3, _mm_slli_epi16(v, 4));
  }
#endif
  for (; b <= to; ++b, src += 8) {
    const uint64_t eight = load8(src);
    for (int p = 0; p < 4; ++p) dest[p][b] = planeByte(eight, p);
  }
}
}  // namespace

void Interface::GR_DOT(int32_t x, int32_t y, int32_t colour) {
  Planes planes(machine_.memory());
  planes.setPixel(low16(x), screenRow(y), low8(colour) & 15);
}

void Interface::GR_PIXEL_ROW(int32_t x, int32_t y, std::span<const uint8_t> colours, int32_t count) {
  const int row = screenRow(y);
  int first = low16(x);
  int n = std::min<int>(low16(count), static_cast<int>(colours.size()));
  if (row < 0 || row >= kScreenHeight || n <= 0) return;
  // Pixels left or right of the screen are skipped.
  const uint8_t* src = colours.data();
  if (first < 0) {
    if (-first >= n) return;
    src += -first;
    n += first;
    first = 0;
  }
  n = std::min(n, kScreenWidth - first);
  if (n <= 0) return;
  const int last = first + n - 1;
  // Bytes only partly covered by the row: their eight colours with zeros where the row is not,
  // and the mask of the pixels it covers.
  const int firstByte = first >> 3, lastByte = last >> 3;
  const int fullFirst = (first + 7) >> 3, fullLast = ((last + 1) >> 3) - 1;
  const auto partial = [&](int b, uint64_t& eight, uint8_t& mask) {
    const int lo = std::max(b * 8, first) - b * 8, hi = std::min(b * 8 + 7, last) - b * 8;
    std::array<uint8_t, 8> part{};
    std::memcpy(part.data() + lo, src + (b * 8 + lo - first), hi - lo + 1);
    eight = load8(part.data());
    mask = static_cast<uint8_t>((0xFF >> lo) & (0xFF << (7 - hi)));
  };
  uint64_t headEight = 0, tailEight = 0;
  uint8_t headMask = 0, tailMask = 0;
  const bool head = fullFirst > firstByte || fullFirst > fullLast;
  const bool tail = lastByte > fullLast && lastByte != firstByte;
  if (head) partial(firstByte, headEight, headMask);
  if (tail) partial(lastByte, tailEight, tailMask);
  const int base = row * kRowBytes;
  Planes planes(machine_.memory());
  std::array<uint8_t*, 4> dest;
  for (int p = 0; p < 4; ++p) dest[p] = planes.plane(p) + base;
  const auto writePartial = [&](int b, uint64_t eight, uint8_t mask) {
    for (int p = 0; p < 4; ++p)
      dest[p][b] = static_cast<uint8_t>((dest[p][b] & ~mask) | (planeByte(eight, p) & mask));
  };
  if (head) writePartial(firstByte, headEight, headMask);
  if (fullFirst <= fullLast) writeWholeBytes(dest, fullFirst, fullLast, src + (fullFirst * 8 - first));
  if (tail) writePartial(lastByte, tailEight, tailMask);
}

}  // namespace graphics

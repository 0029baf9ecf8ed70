// The writers that bypass the driver: straight into the drawing page's planes, no view clipping.
#include <algorithm>
#include <cstring>

#include "graphics/Convert.h"
#include "graphics/Interface.h"
#include "graphics/Planes.h"
#include "pc98/Machine.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace graphics {

namespace {
// The four plane rows of one screen row, passed by value so that no store through them can be
// taken for a store to the pointers themselves.
using PlaneRows = std::array<uint8_t*, 4>;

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
// onward.
void writeBytesPortable(PlaneRows dest, int from, int to, const uint8_t* src) {
  for (int b = from; b <= to; ++b, src += 8) {
    const uint64_t eight = load8(src);
    for (int p = 0; p < 4; ++p) dest[p][b] = planeByte(eight, p);
  }
}

#if defined(__SSE2__)
// Sixteen pixels a step: reverse each group of eight so that the sign bits gathered by movemask
// come out leftmost pixel first, then lift bit p into the sign bit. The last step may overlap the
// one before it, which only writes the same bytes again.
void writeBytesSse2(PlaneRows dest, int from, int to, const uint8_t* src) {
  if (to - from < 1) return writeBytesPortable(dest, from, to, src);
  uint8_t *const p0 = dest[0], *const p1 = dest[1], *const p2 = dest[2], *const p3 = dest[3];
  const auto step = [&](int b) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8 * (b - from)));
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    const auto store = [b](uint8_t* plane, __m128i lifted) {
      const uint16_t bits = static_cast<uint16_t>(_mm_movemask_epi8(lifted));
      std::memcpy(plane + b, &bits, 2);  // little-endian: the left byte first
    };
    store(p0, _mm_slli_epi16(v, 7));
    store(p1, _mm_slli_epi16(v, 6));
    store(p2, _mm_slli_epi16(v, 5));
    store(p3, _mm_slli_epi16(v, 4));
  };
  for (int b = from; b < to - 1; b += 2) step(b);
  step(to - 1);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MRIVIEW_PIXEL_ROW_AVX2 1
// As the SSE2 writer, thirty-two pixels a step; one shuffle reverses the groups of eight.
__attribute__((target("avx2"))) inline void avx2Step(PlaneRows dest, int b, const uint8_t* src,
                                                     __m256i reverse) {
  const __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)), reverse);
  const auto m0 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 7)));
  const auto m1 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 6)));
  const auto m2 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 5)));
  const auto m3 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 4)));
  std::memcpy(dest[0] + b, &m0, 4);  // little-endian: the left byte first
  std::memcpy(dest[1] + b, &m1, 4);
  std::memcpy(dest[2] + b, &m2, 4);
  std::memcpy(dest[3] + b, &m3, 4);
}

__attribute__((target("avx2"))) void writeBytesAvx2(PlaneRows dest, int from, int to, const uint8_t* src) {
  if (to - from < 3) return writeBytesSse2(dest, from, to, src);
  const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4,
                                           3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const uint8_t* s = src;
  for (int b = from; b < to - 3; b += 4, s += 32) avx2Step(dest, b, s, reverse);
  avx2Step(dest, to - 3, src + 8 * (to - 3 - from), reverse);
}
#endif

void writeWholeBytes(PlaneRows dest, int from, int to, const uint8_t* src) {
#if defined(MRIVIEW_PIXEL_ROW_AVX2)
  static const bool kAvx2 = __builtin_cpu_supports("avx2");
  if (kAvx2) return writeBytesAvx2(dest, from, to, src);
#endif
#if defined(__SSE2__)
  writeBytesSse2(dest, from, to, src);
#else
  writeBytesPortable(dest, from, to, src);
#endif
}

// The eight colours of a screen byte at the ends of a row of n colours, its pixel j being
// src[offset + j]; what lies outside the row is left to the byte's mask.
uint64_t shortEdgeEight(const uint8_t* src, int n, int offset) {
  std::array<uint8_t, 8> part{};
  for (int j = 0; j < 8; ++j)
    if (offset + j >= 0 && offset + j < n) part[j] = src[offset + j];
  return load8(part.data());
}
inline uint64_t edgeEight(const uint8_t* src, int n, int offset) {
  if (n < 8) return shortEdgeEight(src, n, offset);
  // One load from within the row, shifted into place.
  const int at = std::clamp(offset, 0, n - 8), d = offset - at;
  const uint64_t eight = load8(src + at);
  return d >= 0 ? eight >> (8 * d) : eight << (-8 * d);
}

// Plane p's bytes of two groups of eight colours: group a's in the low byte, b's in the high one.
std::array<unsigned, 4> planeBytePairs(uint64_t a, uint64_t b) {
#if defined(__SSE2__)
  // Byte-reversed, so that movemask gathers the leftmost pixel into bit 7.
  const __m128i v =
      _mm_set_epi64x(static_cast<int64_t>(__builtin_bswap64(b)), static_cast<int64_t>(__builtin_bswap64(a)));
  return {static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(v, 7))),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(v, 6))),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(v, 5))),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(v, 4)))};
#else
  std::array<unsigned, 4> pairs;
  for (int p = 0; p < 4; ++p) pairs[p] = planeByte(a, p) | planeByte(b, p) << 8;
  return pairs;
#endif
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
  // The end bytes take the row's pixels under a mask (one byte when the row lies within it); the
  // bytes between are written whole.
  const int firstByte = first >> 3, lastByte = last >> 3;
  auto headMask = static_cast<uint8_t>(0xFF >> (first & 7));
  const auto tailMask = static_cast<uint8_t>(0xFF << (7 - (last & 7)));
  if (firstByte == lastByte) headMask &= tailMask;
  const std::array<unsigned, 4> ends =
      planeBytePairs(edgeEight(src, n, firstByte * 8 - first), edgeEight(src, n, lastByte * 8 - first));
  Planes planes(machine_.memory());
  const int base = row * kRowBytes;
  const PlaneRows dest{planes.plane(0) + base, planes.plane(1) + base, planes.plane(2) + base,
                       planes.plane(3) + base};
  // The four loads come before the four stores, which could otherwise be taken to change them.
  const auto merge = [&dest, &ends](int b, int shift, uint8_t mask) {
    const auto keep = static_cast<uint8_t>(~mask);
    uint8_t *const s0 = dest[0] + b, *const s1 = dest[1] + b, *const s2 = dest[2] + b,
                   *const s3 = dest[3] + b;
    const unsigned o0 = *s0 & keep, o1 = *s1 & keep, o2 = *s2 & keep, o3 = *s3 & keep;
    *s0 = static_cast<uint8_t>(o0 | ((ends[0] >> shift) & mask));
    *s1 = static_cast<uint8_t>(o1 | ((ends[1] >> shift) & mask));
    *s2 = static_cast<uint8_t>(o2 | ((ends[2] >> shift) & mask));
    *s3 = static_cast<uint8_t>(o3 | ((ends[3] >> shift) & mask));
  };
  merge(firstByte, 0, headMask);
  if (firstByte == lastByte) return;
  if (lastByte - firstByte > 1)
    writeWholeBytes(dest, firstByte + 1, lastByte - 1, src + ((firstByte + 1) * 8 - first));
  merge(lastByte, 8, tailMask);
}

}  // namespace graphics

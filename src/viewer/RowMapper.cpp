#include "viewer/RowMapper.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MRIVIEW_ROWMAPPER_AVX2 1
#endif

namespace viewer {

namespace {

constexpr int16_t kLast = static_cast<int16_t>(kMapEntries - 1);

inline int sampleAt(const uint8_t* row, std::size_t i) {
  const auto s = static_cast<int16_t>(row[2 * i] | row[2 * i + 1] << 8);
  return s < 0 ? 0 : s > kLast ? kLast : s;
}

#if defined(MRIVIEW_ROWMAPPER_AVX2)
__attribute__((target("avx2"))) inline __m256i stepColours(__m256i samples, __m256i base, const int16_t* rises,
                                                           int riseCount, const int16_t* falls, int fallCount) {
  const __m256i v = _mm256_min_epi16(_mm256_max_epi16(samples, _mm256_setzero_si256()), _mm256_set1_epi16(kLast));
  __m256i c = base;
  // A comparison is −1 where the sample has passed the step.
  for (int k = 0; k < riseCount; ++k) c = _mm256_sub_epi16(c, _mm256_cmpgt_epi16(v, _mm256_set1_epi16(rises[k])));
  for (int k = 0; k < fallCount; ++k) c = _mm256_add_epi16(c, _mm256_cmpgt_epi16(v, _mm256_set1_epi16(falls[k])));
  return c;
}

__attribute__((target("avx2"))) void mapStepsAvx2(const uint8_t* row, uint8_t* colours, int16_t base,
                                                  const int16_t* rises, int riseCount, const int16_t* falls,
                                                  int fallCount) {
  const __m256i b = _mm256_set1_epi16(base);
  for (std::size_t i = 0; i < kMapRowSamples; i += 32) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 2 * i));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 2 * i + 32));
    const __m256i a = stepColours(lo, b, rises, riseCount, falls, fallCount);
    const __m256i c = stepColours(hi, b, rises, riseCount, falls, fallCount);
    // The colours are 0…255, so the saturating pack keeps them; it interleaves the lanes.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, c), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(colours + i), packed);
  }
}

bool hasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#endif

}  // namespace

RowMapper::RowMapper(std::span<const int16_t, kMapEntries> table) : table_(table) {
#if defined(MRIVIEW_ROWMAPPER_AVX2)
  if (!hasAvx2()) return;
  const auto colourAt = [&](std::size_t v) { return static_cast<int>(static_cast<uint8_t>(table[v])); };
  base_ = static_cast<int16_t>(colourAt(0));
  for (std::size_t v = 1; v < kMapEntries; ++v) {
    // A step at v is passed by the samples greater than v − 1.
    for (int d = colourAt(v) - colourAt(v - 1); d != 0; d += d > 0 ? -1 : 1) {
      int& count = d > 0 ? riseCount_ : fallCount_;
      if (count == kMostSteps) return;
      (d > 0 ? rises_ : falls_)[static_cast<std::size_t>(count++)] = static_cast<int16_t>(v - 1);
    }
  }
  stepped_ = true;
#endif
}

void RowMapper::mapByLookup(const uint8_t* row, std::span<const int16_t, kMapEntries> table, uint8_t* colours) {
  for (std::size_t i = 0; i < kMapRowSamples; i += 4) {
    const int a = sampleAt(row, i), b = sampleAt(row, i + 1), c = sampleAt(row, i + 2), d = sampleAt(row, i + 3);
    colours[i] = static_cast<uint8_t>(table[static_cast<std::size_t>(a)]);
    colours[i + 1] = static_cast<uint8_t>(table[static_cast<std::size_t>(b)]);
    colours[i + 2] = static_cast<uint8_t>(table[static_cast<std::size_t>(c)]);
    colours[i + 3] = static_cast<uint8_t>(table[static_cast<std::size_t>(d)]);
  }
}

void RowMapper::map(const uint8_t* row, uint8_t* colours) const {
#if defined(MRIVIEW_ROWMAPPER_AVX2)
  if (stepped_) return mapStepsAvx2(row, colours, base_, rises_.data(), riseCount_, falls_.data(), fallCount_);
#endif
  mapByLookup(row, table_, colours);
}

}  // namespace viewer

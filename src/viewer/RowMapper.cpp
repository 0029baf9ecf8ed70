#include "viewer/RowMapper.h"

#include <algorithm>
#include <cstring>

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
__attribute__((target("avx2"))) inline __m256i broadcast16(const uint8_t* table) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

__attribute__((target("avx2"))) void mapStepsAvx2(const uint8_t* row, uint8_t* colours, const uint8_t* base,
                                                  const std::array<uint8_t, 16>* rises, int riseCount,
                                                  const std::array<uint8_t, 16>* falls, int fallCount) {
  const __m256i zero = _mm256_setzero_si256(), last = _mm256_set1_epi16(kLast), low = _mm256_set1_epi16(0xFF);
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i firsts = broadcast16(base);
  for (std::size_t i = 0; i < kMapRowSamples; i += 32) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 2 * i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 2 * i + 32));
    a = _mm256_min_epi16(_mm256_max_epi16(a, zero), last);
    b = _mm256_min_epi16(_mm256_max_epi16(b, zero), last);
    // The samples' bytes apart, in the packs' lane order (put right once at the end).
    const __m256i block = _mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8));
    const __m256i offset =
        _mm256_xor_si256(_mm256_packus_epi16(_mm256_and_si256(a, low), _mm256_and_si256(b, low)), flip);
    __m256i c = _mm256_shuffle_epi8(firsts, block);
    // A comparison is −1 where the sample has passed the step.
    for (int k = 0; k < riseCount; ++k)
      c = _mm256_sub_epi8(c, _mm256_cmpgt_epi8(offset, _mm256_shuffle_epi8(broadcast16(rises[k].data()), block)));
    for (int k = 0; k < fallCount; ++k)
      c = _mm256_add_epi8(c, _mm256_cmpgt_epi8(offset, _mm256_shuffle_epi8(broadcast16(falls[k].data()), block)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(colours + i), _mm256_permute4x64_epi64(c, 0xD8));
  }
}

bool hasAvx2() {
  static const bool kAvx2 = __builtin_cpu_supports("avx2");
  return kAvx2;
}
#endif

}  // namespace

RowMapper::RowMapper(std::span<const int16_t, kMapEntries> table) : table_(table) {
#if defined(MRIVIEW_ROWMAPPER_AVX2)
  if (!hasAvx2()) return;
  const auto colourAt = [&](std::size_t v) { return static_cast<int>(static_cast<uint8_t>(table[v])); };
  for (auto* steps : {&rises_, &falls_})
    for (auto& k : *steps) k.fill(0x7F);
  for (int block = 0; block < kBlocks; ++block) {
    const std::size_t first = 256u * static_cast<std::size_t>(block);
    base_[static_cast<std::size_t>(block)] = static_cast<uint8_t>(colourAt(first));
    int rises = 0, falls = 0;
    for (std::size_t v = first + 1; v < first + 256; ++v) {
      // Runs of equal entries go eight at a time.
      if ((v & 7) == 0 && v + 8 <= first + 256 && std::memcmp(&table[v - 1], &table[v], 16) == 0) {
        v += 7;
        continue;
      }
      for (int d = colourAt(v) - colourAt(v - 1); d != 0; d += d > 0 ? -1 : 1) {
        int& count = d > 0 ? rises : falls;
        if (count == kMostSteps) return;
        // The sample's offset o within the block has passed the step at t when o > t − 1.
        (d > 0 ? rises_ : falls_)[static_cast<std::size_t>(count++)][static_cast<std::size_t>(block)] =
            static_cast<uint8_t>((v - first - 1) ^ 0x80);
      }
    }
    riseCount_ = std::max(riseCount_, rises);
    fallCount_ = std::max(fallCount_, falls);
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
  if (stepped_)
    return mapStepsAvx2(row, colours, base_.data(), rises_.data(), riseCount_, falls_.data(), fallCount_);
#endif
  mapByLookup(row, table_, colours);
}

}  // namespace viewer

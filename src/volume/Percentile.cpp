#include "volume/Percentile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "shared/BitCast.h"

namespace importer {
namespace {

// Unsigned keys in the order of the values: the sign bit flipped for integers, and for IEEE
// floats all bits flipped when negative, the sign bit set otherwise.
template <typename T>
struct Keys {
  using Bits = std::conditional_t<
      sizeof(T) == 1, std::uint8_t,
      std::conditional_t<sizeof(T) == 2, std::uint16_t,
                         std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
  static constexpr int kBits = 8 * sizeof(T);
  static constexpr Bits kSign = Bits{1} << (kBits - 1);

  static std::uint64_t key(T value) {
    auto b = shared::bitCast<Bits>(value);
    if constexpr (std::is_floating_point_v<T>) return b & kSign ? Bits(~b) : Bits(b | kSign);
    if constexpr (std::is_signed_v<T>) return Bits(b ^ kSign);
    return b;
  }
  static T value(std::uint64_t key) {
    auto b = static_cast<Bits>(key);
    if constexpr (std::is_floating_point_v<T>)
      return shared::bitCast<T>(b & kSign ? Bits(b & ~kSign) : Bits(~b));
    if constexpr (std::is_signed_v<T>) return shared::bitCast<T>(Bits(b ^ kSign));
    return b;
  }
  static bool counted(T value) {
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
    return true;
  }
};

// The value of each rank among the finite voxels, digit by digit from the top: one pass for 8-
// and 16-bit types, one more per further 16 bits.
template <typename T>
class RankSelector {
  using K = Keys<T>;
  static constexpr int kDigitBits = K::kBits < 16 ? K::kBits : 16;
  static constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;

 public:
  RankSelector(const Samples<T>& voxels, std::vector<std::uint64_t> left)
      : voxels_(voxels), left_(std::move(left)), top_(histogram(0, 0)) {
    for (std::size_t n : top_) count_ += n;
  }

  std::size_t count() const { return count_; }

  T at(std::size_t rank) const {
    std::vector<std::size_t> hist = top_;
    std::uint64_t prefix = 0;
    for (int known = kDigitBits;; known += kDigitBits) {
      std::size_t d = 0;
      while (rank >= hist[d]) rank -= hist[d++];
      prefix = prefix << kDigitBits | d;
      if (known == K::kBits) return K::value(prefix);
      hist = histogram(prefix, known);
    }
  }

 private:
  // Counts the next digit of the keys whose top `known` bits are prefix.
  std::vector<std::size_t> histogram(std::uint64_t prefix, int known) const {
    std::vector<std::size_t> hist(kDigits);
    int shift = K::kBits - known - kDigitBits;
    for (T v : voxels_) {
      if (!K::counted(v)) continue;
      std::uint64_t key = K::key(v);
      if (!left_.empty() && std::find(left_.begin(), left_.end(), key) != left_.end()) continue;
      if (known == 0 || key >> (K::kBits - known) == prefix) ++hist[(key >> shift) & (kDigits - 1)];
    }
    return hist;
  }

  const Samples<T>& voxels_;
  std::vector<std::uint64_t> left_;  // keys left out
  std::vector<std::size_t> top_;
  std::size_t count_ = 0;
};

// The keys of out-of-field values: the padding value where the type holds it exactly, and a signed
// integer type's lowest value, which no scanner measures but many write outside the field.
template <typename T>
std::vector<std::uint64_t> paddingKeys(std::optional<double> padding) {
  std::vector<std::uint64_t> keys;
  if constexpr (std::is_integral_v<T>) {
    if (padding && *padding == std::round(*padding) && *padding >= std::numeric_limits<T>::lowest() &&
        *padding <= std::numeric_limits<T>::max())
      keys.push_back(Keys<T>::key(static_cast<T>(*padding)));
    if constexpr (std::is_signed_v<T>) keys.push_back(Keys<T>::key(std::numeric_limits<T>::lowest()));
  } else if (padding && std::isfinite(*padding)) {
    keys.push_back(Keys<T>::key(static_cast<T>(*padding)));
  }
  return keys;
}

template <typename T>
IntensityRange range(const Samples<T>& stored, const Voxels& voxels, double lowQ, double highQ,
                     std::vector<std::uint64_t> left = {}) {
  RankSelector<T> select(stored, std::move(left));
  std::size_t n = select.count();
  if (n == 0) return {};
  // A negative slope turns the order round.
  auto valueAt = [&](std::size_t rank) {
    return voxels.value(select.at(voxels.slope < 0 ? n - 1 - rank : rank));
  };
  auto quantile = [&](double q) {
    double pos = q * static_cast<double>(n - 1);
    auto lowAt = static_cast<std::size_t>(std::floor(pos));
    double low = valueAt(lowAt);
    if (lowAt + 1 >= n) return low;
    return low + (valueAt(lowAt + 1) - low) * (pos - lowAt);
  };
  return {quantile(lowQ), quantile(highQ)};
}

}  // namespace

IntensityRange percentileRange(const Voxels& voxels, double lowQuantile, double highQuantile) {
  return std::visit([&](const auto& stored) { return range(stored, voxels, lowQuantile, highQuantile); },
                    voxels.stored);
}

}  // namespace importer

namespace importer {

IntensityRange fieldRange(const Volume& volume) {
  return std::visit(
      [&](const auto& stored) {
        using T = typename std::decay_t<decltype(stored)>::value_type;
        IntensityRange r = range(stored, volume.voxels, 0.005, 0.995, paddingKeys<T>(volume.padding));
        // A volume of nothing but padding still gets a range.
        return r.high > r.low ? r : range(stored, volume.voxels, 0.005, 0.995);
      },
      volume.voxels.stored);
}

}  // namespace importer

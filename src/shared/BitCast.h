#pragma once
// A value's bytes read as another type of the same size. The page's C++ library has no
// std::bit_cast; both compilers have the builtin it is made of.
#include <type_traits>

namespace shared {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

}  // namespace shared

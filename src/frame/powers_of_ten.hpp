// 10^0 to 10^19, every power of ten that 64 unsigned bits hold, for the
// functions that scale or cut decimal digits in binary integers.
#pragma once

#include <array>
#include <cstdint>

namespace sqafn {

inline constexpr auto ten_to_u64 = [] {
    std::array<uint64_t, 20> t{};
    uint64_t v = 1;
    for (auto& e : t) e = v, v *= 10;
    return t;
}();

} // namespace sqafn

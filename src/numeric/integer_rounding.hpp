// ROUND and TRUNC of an INTEGER at the units place or to the left of it
// (n = 0 to -9), with a table of powers of ten indexed by the cleared digits.
#pragma once

#include <cstdint>

#include "frame/call_frame.hpp"

namespace sqafn::integer_rounding {

inline constexpr int32_t powers_of_ten[10] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
};

inline bool place_valid(int32_t n) noexcept { return n >= -9 && n <= 0; }

// Rounds away from zero when the cleared part reaches m units of its first
// digit. A value outside the 32-bit range is an overflow that makes the result
// null when reported as an error; the result area is then left unwritten.
inline void round_at(call_frame& call, int32_t x, int32_t n, int32_t m, int32_t* result) noexcept
{
    if (n == 0 || x == 0) {
        *result = x;
        return;
    }
    int k = -n;
    int32_t unit = powers_of_ten[k], first_digit_unit = powers_of_ten[k - 1];
    int32_t rem = x % unit; // truncating: carries the sign of x
    int64_t t = int64_t{x} - rem;
    int64_t threshold = int64_t{m} * first_digit_unit;
    int64_t rounded = t;
    if (x > 0 ? rem >= threshold : rem <= -threshold) rounded = x > 0 ? t + unit : t - unit;
    if (rounded < INT32_MIN || rounded > INT32_MAX) return call.overflow(true);
    *result = static_cast<int32_t>(rounded);
}

// Cuts toward zero: the remainder carries the sign of x.
inline int32_t truncate_at(int32_t x, int32_t n) noexcept
{
    if (n == 0 || x == 0) return x;
    return x - x % powers_of_ten[-n];
}

} // namespace sqafn::integer_rounding

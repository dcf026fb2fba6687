// Digit-by-digit rounding of packed DECIMAL values for CEIL, FLOOR, ROUND and
// TRUNC. The argument's packed bytes are copied into the result area and then
// rewritten there: dropped digits become 0, a carry runs towards the most
// significant digit, and the sign nibble is never changed.
//
// Malformed heads: a scale above the precision reads as the precision (every
// digit is fraction), and a precision of 0 is a value without digits. Only the
// precision / 2 + 1 packed bytes that the argument's head describes are read,
// and only as many are written into the result. A result head whose packed
// bytes are fewer than that cannot hold the value: the call is refused with the
// "Result data too long" failure and the result digits are left unwritten.
// A digit nibble above 9 takes part in a carry like a 9 (it becomes 0 and
// carries on), so a carry never leaves a nibble out of the range 0 to 9.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/call_frame.hpp"
#include "frame/global.hpp"
#include "frame/packed_decimal.hpp"

namespace sqafn::decimal_rounding {

// True when n is a place the value can be rounded or cut at: it keeps at least
// the most significant digit position and no more fraction digits than it has.
inline bool place_valid(const_decimal_view x, int32_t n) noexcept
{
    return n >= x.scale() - x.precision() + 1 && n <= x.scale();
}

// The result is laid out by the argument's precision, so its head must describe
// at least as many packed bytes as the argument has.
inline bool result_fits(const sqa_decimal* result, const_decimal_view x) noexcept
{
    return packed_length(result->precision) >= x.byte_length();
}

// Copies digits and sign into the result area (memmove: the server may hand
// over one area as argument and result) and returns the copy's digits.
inline packed_digits copy_into(sqa_decimal* result, const_decimal_view x) noexcept
{
    std::memmove(result->digits, x.bytes(), static_cast<size_t>(x.byte_length()));
    return packed_digits(result->digits, x.precision());
}

// True when any of the last k digits is not 0.
inline bool any_last_digits(packed_digits d, int k) noexcept
{
    for (int i = d.precision() - k; i < d.precision(); ++i)
        if (d.digit(i) != 0) return true;
    return false;
}

// Adds one unit at digit k, carrying towards digit 0. False when the carry has
// to go beyond the most significant digit (also for k < 0, a value without the
// digit position): the value does not fit, and the passed digits are left 0.
// The filler nibble of an even precision is no digit and never takes a carry.
inline bool add_unit(packed_digits d, int k) noexcept
{
    for (; k >= 0; --k) {
        unsigned v = d.digit(k);
        if (v < 9) {
            d.set_digit(k, v + 1);
            return true;
        }
        d.set_digit(k, 0);
    }
    return false;
}

// CEIL and FLOOR: the value moves to the integral value on its raising side
// (CEIL raises positive values, FLOOR negative ones) unless its fraction is 0;
// on the other side the fraction is cut off. An overflow keeps indicator 0.
inline void to_integral(call_frame& call, const sqa_decimal* arg, sqa_decimal* result,
                        bool raise_negative) noexcept
{
    const_decimal_view x(arg);
    if (!result_fits(result, x)) return call.too_long();
    bool raise = x.negative() == raise_negative;
    packed_digits r = copy_into(result, x);
    int s = x.scale();
    if (s == 0) return;
    if (raise && !any_last_digits(r, s)) return;
    clear_fraction_digits(r, s);
    if (raise && !add_unit(r, r.precision() - s - 1)) call.overflow();
}

// Copies the value and sets its last k digits to 0 (0 <= k < precision).
// Returns the first dropped digit, 0 when nothing is dropped, or -1 when the
// result area was refused (the failure is already reported).
inline int drop_digits(call_frame& call, const_decimal_view x, int k, sqa_decimal* result) noexcept
{
    if (!result_fits(result, x)) {
        call.too_long();
        return -1;
    }
    packed_digits r = copy_into(result, x);
    if (k <= 0) return 0;
    int first_dropped = static_cast<int>(r.digit(r.precision() - k));
    clear_fraction_digits(r, k);
    return first_dropped;
}

// TRUNC at a valid place n: the digits after it become 0.
inline void truncate_at(call_frame& call, const sqa_decimal* arg, int32_t n,
                        sqa_decimal* result) noexcept
{
    const_decimal_view x(arg);
    drop_digits(call, x, x.scale() - n, result);
}

// ROUND at a valid place n: after the cut, a first dropped digit of m or more
// (1 <= m <= 9) adds one unit at the last kept digit. Rounding works on the
// magnitude, so negative values round away from zero too. An overflow keeps
// indicator 0.
inline void round_at(call_frame& call, const sqa_decimal* arg, int32_t n, int32_t m,
                     sqa_decimal* result) noexcept
{
    const_decimal_view x(arg);
    int k = x.scale() - n;
    if (drop_digits(call, x, k, result) < m) return;
    if (!add_unit(packed_digits(result->digits, x.precision()), x.precision() - k - 1))
        call.overflow();
}

} // namespace sqafn::decimal_rounding

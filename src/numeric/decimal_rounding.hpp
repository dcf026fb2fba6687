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

// Values of up to 8 packed bytes (precision 15 or less) are rounded as one
// 64-bit word: nibble 0 is the sign, nibble j the j-th digit from the right,
// so that clearing digits is one mask and a carry is one search for the first
// digit below 9. The word is read whole before the result is written, which
// moves the bytes as memmove would when the areas overlap.
namespace word {

inline constexpr uint64_t nibble_ones = 0x1111111111111111ull;

// The first n bytes (1 <= n <= 8) at p as a big-endian number, in one load
// of 8 bytes or at most three of 4, 2 and 1, and the same number stored back.
inline uint64_t load(const uint8_t* p, int n) noexcept
{
    if (n == 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return __builtin_bswap64(v);
    }
    uint64_t w = 0;
    if (n & 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        w = __builtin_bswap32(v);
        p += 4;
    }
    if (n & 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        w = w << 16 | __builtin_bswap16(v);
        p += 2;
    }
    if (n & 1) w = w << 8 | *p;
    return w;
}

inline void store(uint8_t* p, int n, uint64_t w) noexcept
{
    if (n == 8) {
        uint64_t v = __builtin_bswap64(w);
        std::memcpy(p, &v, 8);
        return;
    }
    if (n & 1) {
        p[n - 1] = static_cast<uint8_t>(w);
        w >>= 8;
    }
    if (n & 2) {
        uint16_t v = __builtin_bswap16(static_cast<uint16_t>(w));
        std::memcpy(p + (n & 4), &v, 2);
        w >>= 16;
    }
    if (n & 4) {
        uint32_t v = __builtin_bswap32(static_cast<uint32_t>(w));
        std::memcpy(p, &v, 4);
    }
}

// One bit (bit 4j) for every nibble j of w that is 9 or above: nibble + 7
// reaches 16 exactly then, within its byte lane.
constexpr uint64_t nines_or_above(uint64_t w) noexcept
{
    constexpr uint64_t lanes = 0x0F0F0F0F0F0F0F0Full, sevens = 0x0707070707070707ull,
                       fours = 0x1010101010101010ull;
    return ((((w & lanes) + sevens) & fours) >> 4) | ((((w >> 4) & lanes) + sevens) & fours);
}

// Nibbles first to last (1 <= first <= last <= 15) of w as set bits.
constexpr uint64_t nibbles(int first, int last) noexcept
{
    return ((uint64_t{1} << (4 * (last - first + 1))) - 1) << (4 * first);
}

// ROUND of the p digits (p <= 15) of the word at k dropped digits (0 <= k <
// p), as drop_digits and add_unit do it digit by digit; false on a carry past
// the first digit, with the digits it passed left 0.
inline bool round_word(uint64_t& w, int p, int k, unsigned m) noexcept
{
    if (k == 0 || ((w >> (4 * k)) & 0xF) < m) {
        if (k > 0) w &= ~nibbles(1, k);
        return true;
    }
    w &= ~nibbles(1, k);
    // The carry clears every digit of 9 or above from nibble k + 1 on and
    // adds one to the first below 9; with none within the p digits it passes
    // them all.
    int start = k + 1;
    uint64_t run = ~(nines_or_above(w) >> (4 * start)) & nibble_ones;
    int end = start + __builtin_ctzll(run) / 4; // the nibble that takes the unit
    if (end > p) {
        w &= ~nibbles(start, p);
        return false;
    }
    if (end > start) w &= ~nibbles(start, end - 1);
    w += uint64_t{1} << (4 * end);
    return true;
}

} // namespace word

// ROUND at a valid place n: after the cut, a first dropped digit of m or more
// (1 <= m <= 9) adds one unit at the last kept digit. Rounding works on the
// magnitude, so negative values round away from zero too. An overflow keeps
// indicator 0.
inline void round_at(call_frame& call, const sqa_decimal* arg, int32_t n, int32_t m,
                     sqa_decimal* result) noexcept
{
    const_decimal_view x(arg);
    int k = x.scale() - n;
    if (int length = x.byte_length(); length <= 8) {
        if (!result_fits(result, x)) return call.too_long();
        uint64_t w = word::load(x.bytes(), length);
        bool fits = word::round_word(w, x.precision(), k, static_cast<unsigned>(m));
        word::store(result->digits, length, w);
        if (!fits) call.overflow();
        return;
    }
    if (drop_digits(call, x, k, result) < m) return;
    if (!add_unit(packed_digits(result->digits, x.precision()), x.precision() - k - 1))
        call.overflow();
}

} // namespace sqafn::decimal_rounding

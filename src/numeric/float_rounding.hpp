// ROUND and TRUNC of a FLOAT at a decimal place n work on the decimal that the
// double reads as: its shortest round-trip digits (0.3, 2.675, 23657676077).
// The digits after place n are dropped, ROUND first deciding on the first of
// them, and the result is the double nearest to the decimal that remains.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>

#include "frame/powers_of_ten.hpp"
#include "numeric/float_result.hpp"

namespace sqafn::float_rounding {

// Places from 1e307 down to the smallest subnormal powers of ten.
inline bool place_valid(int32_t n) noexcept { return n >= -307 && n <= 323; }

// Powers of ten that a double holds exactly.
inline constexpr double exact_ten_to[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// units x 10^-scale as the nearest double, when one correctly rounded product or
// quotient of exact operands gives it: units up to 2^53 and |scale| <= 22.
inline bool scaled_exactly(uint64_t units, int scale, double& v) noexcept
{
    if (units > (uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
    v = scale >= 0 ? double(units) / exact_ten_to[scale] : double(units) * exact_ten_to[-scale];
    return true;
}

// A finite nonzero |x| as the decimal it reads as: digits x 10^-scale.
struct decimal {
    uint64_t digits;
    int scale;
};

// The decimal of at most 15 significant digits that reads as ax, if there is
// one: no two such decimals read as the same double, so it is the shortest
// text of ax. Scaling ax to 15 integer digits is off
// by far less than half a unit, so rounding finds it, and reading it back
// proves it.
inline bool short_decimal(double ax, decimal& d) noexcept
{
    int binary_exponent; // ax < 2^binary_exponent
    std::frexp(ax, &binary_exponent);
    // At least the decimal exponent of ax's first digit.
    int leading = int(std::floor(binary_exponent * 0.30102999566398120));
    d.scale = 14 - leading;
    if (d.scale < -22 || d.scale > 22) return false;
    double scaled = d.scale >= 0 ? ax * exact_ten_to[d.scale] : ax / exact_ten_to[-d.scale];
    if (!(scaled < 1e15)) return false;
    d.digits = uint64_t(scaled + 0.5);
    double back;
    return d.digits < ten_to_u64[15] && scaled_exactly(d.digits, d.scale, back) && back == ax;
}

inline decimal shortest_decimal(double ax) noexcept
{
    decimal d;
    if (short_decimal(ax, d)) return d;
    // Shortest scientific text: d[.ddd]e±xx, at most 17 digits.
    char text[32];
    const char* end =
        std::to_chars(text, text + sizeof text, ax, std::chars_format::scientific).ptr;
    const char* p = text;
    d.digits = 0;
    int count = 0;
    for (; *p != 'e'; ++p) {
        if (*p == '.') continue;
        d.digits = d.digits * 10 + uint64_t(*p - '0');
        ++count;
    }
    bool negative_exponent = p[1] == '-';
    int exponent = 0;
    for (p += 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    d.scale = count - 1 - (negative_exponent ? -exponent : exponent);
    return d;
}

// The digits of |x| cut after place n: the kept digits as an integer count of
// units 10^-n, and the first dropped digit (0 when only zeros are dropped), or
// -1 when x has no digit after place n and stays as it is. x is finite and
// nonzero.
inline int cut_at(double x, int32_t n, uint64_t& kept) noexcept
{
    decimal d = shortest_decimal(std::fabs(x));
    int dropped = d.scale - n;
    if (dropped <= 0) return -1;
    if (dropped > 17) { // more than the at most 17 digits
        kept = 0;
        return 0;
    }
    uint64_t rest = d.digits / ten_to_u64[dropped - 1];
    kept = rest / 10;
    return int(rest % 10);
}

// The double nearest to ±units x 10^-n, and an infinity beyond the largest
// double; zero units give +0.0.
inline double nearest_double(bool negative, uint64_t units, int32_t n) noexcept
{
    if (units == 0) return 0.0;
    double v;
    if (!scaled_exactly(units, n, v)) {
        // At most 18 digits, the exponent letter and a signed exponent of 3 digits.
        char text[32];
        char* p = std::to_chars(text, text + 20, units).ptr;
        *p++ = 'e';
        p = std::to_chars(p, text + sizeof text, -n).ptr;
        // The least nonzero result, 10^-323, is above the smallest double, so
        // only an overflow is out of range.
        if (std::from_chars(text, p, v).ec == std::errc::result_out_of_range) v = HUGE_VAL;
    }
    return negative ? -v : v;
}

// Half away from zero at the units place, straight on the binary value, for a
// finite x; false for an infinity or a NaN. It is the decimal rule's answer:
// below 2^52, x's decimal D reads as x, and no integer nor any k + 0.5 (all
// doubles there) can lie between D and x without being x, so D and x have the
// same integer part and fall on the same side of its half; from 2^52 on every
// double is whole and so is its decimal. A zero result is +0.0, as there.
inline bool round_units_binary(double x, double& r) noexcept
{
    double ax = std::fabs(x);
    if (!(ax < 0x1p52)) {
        if (!std::isfinite(x)) return false;
        r = x;
        return true;
    }
    // Exact: the integer part below 2^52, and what remains of ax beyond it.
    // No branch on the half, which random data would mispredict.
    double t = double(int64_t(ax));
    t += double(ax - t >= 0.5);
    r = std::copysign(t, x) + 0.0;
    return true;
}

// The digits of |x| through place n as the kept units 10^-n, counted straight
// from the binary value: the result at place n is units + 1 when the first
// dropped digit is m or more (m = 10 cuts), the double nearest to that
// multiple of 10^-n with x's sign; false where the decimal digits are needed
// (places below -22 or above 21, |x| 10^(n+1) of 10^15 or more, an infinity,
// a NaN).
//
// z = |x| 10^(n+1), one rounded product or quotient below 10^15, is within
// z 2^-53 of the exact one; q = floor(z) and j, the integer nearest to z, are
// exact. x's decimal D lies within half an ulp of x, at most z 2^-53 (< 1/8)
// in units of z, far less for a subnormal x; so D 10^(n+1) has the integer
// part q unless j lies between it and z. The units change only across an
// integer that ends in m (mod 10), so unless j does, q gives them. If j does,
// B = j 10^-(n+1) has at most 15 digits. If B reads as x, it is D (no two such
// decimals read as one double); if not, B lies outside the reals that read as
// x, so D lies on x's side of B, and x < B exactly when x is below the nearest
// double to B.
inline bool round_binary_at(double x, int32_t n, int32_t m, double& r) noexcept
{
    double ax = std::fabs(x);
    if (n >= 0 && !(ax < 0x1p52)) {
        // Whole from 2^52 on, and so is its decimal: no digit after place n.
        if (!std::isfinite(x)) return false;
        r = x;
        return true;
    }
    if (n < -22 || n > 21) return false;
    double scale = n >= -1 ? exact_ten_to[n + 1] : exact_ten_to[-n - 1];
    double z = n >= -1 ? ax * scale : ax / scale;
    if (!(z < 1e15)) return false;
    uint64_t q = uint64_t(z);
    uint64_t j = q + uint64_t(z - double(q) >= 0.5);
    if (j % 10 == uint64_t(m % 10) && std::fabs(z - double(j)) <= z * 0x1p-50) {
        // Near j (the bound covers both errors with room to spare): B decides.
        double b = n >= -1 ? double(j) / scale : double(j) * scale;
        q = j - uint64_t(ax < b);
    }
    uint64_t units = q / 10 + uint64_t(q % 10 >= uint64_t(m));
    double v = n >= 0 ? double(units) / exact_ten_to[n] : double(units) * exact_ten_to[-n];
    r = std::copysign(v, x) + 0.0;
    return true;
}

// The decimal rule of round_at, for any place and threshold.
inline void round_decimal_at(call_frame& call, double x, int32_t n, int32_t m,
                             double* result) noexcept
{
    if (x == 0.0) {
        *result = 0.0;
        return;
    }
    if (!std::isfinite(x)) return store_checked(call, result, x, true);
    uint64_t kept;
    int first = cut_at(x, n, kept);
    if (first < 0) {
        *result = x;
        return;
    }
    if (first >= m) ++kept;
    store_checked(call, result, nearest_double(x < 0.0, kept, n), true);
}

// Rounds away from zero when the first dropped digit is m or more (m = 5 for
// the forms without a threshold). A zero result is +0.0; an infinite result,
// also that of an infinite x, is an overflow that makes the result null. A NaN
// stays NaN. At the units place with threshold 5, the binary rounding gives
// the same answer without reading x's decimal digits.
inline void round_at(call_frame& call, double x, int32_t n, int32_t m, double* result) noexcept
{
    if (n == 0 && m == 5 && round_units_binary(x, *result)) return;
    if (round_binary_at(x, n, m, *result)) return;
    round_decimal_at(call, x, n, m, result);
}

// The decimal rule of truncate_at.
inline void truncate_decimal_at(double x, int32_t n, double* result) noexcept
{
    if (x == 0.0) {
        *result = 0.0;
        return;
    }
    uint64_t kept;
    if (!std::isfinite(x) || cut_at(x, n, kept) < 0) {
        *result = x;
        return;
    }
    *result = nearest_double(x < 0.0, kept, n);
}

// Cuts toward zero. An infinity or a NaN stays as it is; never overflows. A
// first dropped digit of 10 never comes, so the binary reading never adds one.
inline void truncate_at(double x, int32_t n, double* result) noexcept
{
    if (round_binary_at(x, n, 10, *result)) return;
    truncate_decimal_at(x, n, result);
}

} // namespace sqafn::float_rounding

// ROUND and TRUNC of a FLOAT at a decimal place n, by a power of ten and the
// remainder of fmod. A dropped part whose first decimal digit decides the
// outcome, but whose binary value falls just short, is corrected by testing
// that digit; the order of the operations is kept exactly as written here,
// because the last bit of the result depends on it.
#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/float_result.hpp"

namespace sqafn::float_rounding {

// Places from 1e307 down to the smallest subnormal powers of ten.
inline bool place_valid(int32_t n) noexcept { return n >= -307 && n <= 323; }

// First decimal digit of the dropped part rem, for a unit u of the last kept
// place; kept as a double (a NaN or huge quotient has no integer to convert to).
inline double first_dropped_digit(double sgn, double rem, double u) noexcept
{
    return std::trunc(sgn * rem * 10.0 / u + 0.1);
}

// Rounds away from zero when the dropped part reaches m tenths of a unit
// (m = 5 for the forms without a threshold). The result of zero is +0.0; an
// infinite result is an overflow that also makes the result null.
inline void round_at(call_frame& call, double x, int32_t n, double m, double* result) noexcept
{
    if (x == 0.0) {
        *result = 0.0;
        return;
    }
    double sgn = x < 0.0 ? -1.0 : 1.0;
    double u = std::pow(10.0, -static_cast<double>(n));
    double rem = std::fmod(x, u);
    double t = x - rem;
    double thr = m * u / 10.0 * sgn;
    if (n > 0 && first_dropped_digit(sgn, rem, u) >= m) rem = rem + (thr - rem);
    bool away = sgn > 0.0 ? rem >= thr : rem <= thr;
    store_checked(call, result, away ? t + sgn * u : t, true);
}

// Cuts toward zero. A dropped part that has reached a whole unit is binary
// error of a value that already ends at the place, so x is kept as it is
// (0.3 cut at one digit stays 0.3). Never overflows.
inline void truncate_at(double x, int32_t n, double* result) noexcept
{
    if (x == 0.0) {
        *result = 0.0;
        return;
    }
    double sgn = x < 0.0 ? -1.0 : 1.0;
    double u = std::pow(10.0, -static_cast<double>(n));
    double rem = std::fmod(x, u);
    double full = u * 10.0 / 10.0 * sgn;
    if (n > 0 && first_dropped_digit(sgn, rem, u) >= 10.0) rem = rem + (full - rem);
    bool whole = sgn > 0.0 ? rem >= full : rem <= full;
    *result = whole ? x : x - rem;
}

} // namespace sqafn::float_rounding

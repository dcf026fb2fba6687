// ROUND and TRUNC of a FLOAT at a decimal place n, by a power of ten and the
// remainder of fmod, in a fixed order of operations on which the last bit of
// the result depends: u = pow(10, -n), rem = fmod(x, u), then the kept part
// x - rem. A dropped part whose first decimal digit decides the outcome, but
// whose binary value falls just short, is corrected by testing that digit.
#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/float_result.hpp"

namespace sqafn::float_rounding {

// Places from 1e307 down to the smallest subnormal powers of ten.
inline bool place_valid(int32_t n) noexcept { return n >= -307 && n <= 323; }

// First decimal digit of the dropped part rem of x, for a unit u of the last
// kept place. A dropped part that falls short of the next digit only by the
// binary error of x and u (a few units in the last place of x, counted in
// tenths of u) counts as that digit. The allowance is at most a tenth of a
// digit: a fixed tenth would also lift dropped parts such as 0.491 units, so
// that ROUND(0.0491, 1) became 0.1 and TRUNC(0.1991, 1) kept 0.1991. The digit
// stays a double (a NaN or huge quotient has no integer to convert to).
inline double first_dropped_digit(double x, double sgn, double rem, double u) noexcept
{
    double allowance = std::fabs(x) * 10.0 / u * 0x1p-50 + 0x1p-40;
    if (!(allowance < 0.1)) allowance = 0.1;
    return std::trunc(sgn * rem * 10.0 / u + allowance);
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
    // A deciding first digit makes the dropped part count as the threshold
    // itself; rem + (thr - rem) could round to just short of thr and undo that.
    if (n > 0 && first_dropped_digit(x, sgn, rem, u) >= m) rem = thr;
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
    if (n > 0 && first_dropped_digit(x, sgn, rem, u) >= 10.0) rem = full;
    bool whole = sgn > 0.0 ? rem >= full : rem <= full;
    *result = whole ? x : x - rem;
}

} // namespace sqafn::float_rounding

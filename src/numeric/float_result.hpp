// Result handling shared by the FLOAT math functions.
#pragma once

#include <cmath>

#include "frame/call_frame.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SSE4_1__)
#  include <immintrin.h>
#  define SQAFN_ROUND_SSE41 1
#endif

namespace sqafn {

inline constexpr double pi_value = 3.141592653589793;

// Stores a computed FLOAT result whatever it is, then reports an infinite one
// as an overflow. Only a non-finite value can be infinite, so the host's test
// is asked only then.
inline void store_checked(call_frame& call, double* result, double value,
                          bool null_on_error = false) noexcept
{
    *result = value;
    if (!std::isfinite(value) && vfm_isinf(*result)) call.overflow(null_on_error);
}

#if defined(SQAFN_ROUND_SSE41)
// One ROUNDSD in the given direction, where the processor has SSE4.1. A NaN
// comes back as it went in (the instruction would quiet a signalling one).
template <int Direction>
[[gnu::target("sse4.1")]] double round_sse41(double x) noexcept
{
    if (x != x) return x;
    const __m128d v = _mm_set_sd(x);
    return _mm_cvtsd_f64(_mm_round_sd(v, v, Direction | _MM_FROUND_NO_EXC));
}
#endif

// std::ceil and std::floor, the same value bit for bit, by one instruction
// where the processor has it rather than the longer sequence of SSE2.
inline double float_ceil(double x) noexcept
{
#if defined(SQAFN_ROUND_SSE41)
    if (__builtin_cpu_supports("sse4.1")) return round_sse41<_MM_FROUND_TO_POS_INF>(x);
#endif
    return std::ceil(x);
}
inline double float_floor(double x) noexcept
{
#if defined(SQAFN_ROUND_SSE41)
    if (__builtin_cpu_supports("sse4.1")) return round_sse41<_MM_FROUND_TO_NEG_INF>(x);
#endif
    return std::floor(x);
}

} // namespace sqafn

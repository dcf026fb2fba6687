// Result handling shared by the FLOAT math functions.
#pragma once

#include <cmath>

#include "frame/call_frame.hpp"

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

} // namespace sqafn

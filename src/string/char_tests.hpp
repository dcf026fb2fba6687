// ISDIGITS, written once over its variants: 1 when every character of the
// value is a digit of the variant, 0 otherwise and for an empty value; more
// than 60 bytes are refused.
#pragma once

#include "string/variants.hpp"

namespace sqafn {

// ISDIGITS refuses an argument longer than this many bytes.
inline constexpr int isdigits_limit = 60;

// A negative length reads as an empty value. The result is set to 1 before
// the length check, as the function has always done.
template <class V>
void isdigits(const sqa_varchar* s, int32_t* result, const sqa_ind* s_ind, sqa_ind* ind,
              char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "ISDIGITS");
    if (call.any_null(s_ind)) return;
    *result = 1;
    byte_span v = varchar_value(s);
    if (v.length > isdigits_limit) return call.invalid_argument(1);
    if (v.length == 0) {
        *result = 0;
        return;
    }
    for (const char* p = v.begin(); p < v.end();) {
        int n = V::unit::length(p, v.end());
        if (!V::is_digit(p, n)) {
            *result = 0;
            return;
        }
        p += n;
    }
}

} // namespace sqafn

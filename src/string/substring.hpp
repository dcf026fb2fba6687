// LEFTSTR, RIGHTSTR and REVERSESTR, written once over the variants: the first
// or last n characters of a value, and its characters in reverse order. No
// result is longer than its source; a result area too short for it fails with
// the result-too-long message rather than being overrun.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "string/variants.hpp"

namespace sqafn {

// LEFTSTR: the bytes of the first n characters, all of s when it has fewer. n
// is bounded by the most characters the defined length can hold.
template <class V>
void leftstr(const sqa_string* s, const int32_t* n, sqa_string* result, const sqa_ind* s_ind,
             const sqa_ind* n_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "LEFTSTR");
    if (call.any_null(s_ind, n_ind)) return;
    if (*n < 0 || *n > V::bound(defined_length(s))) return call.invalid_argument(2);
    byte_span v = string_value(s);
    // Single bytes: a result of up to 16 bytes is moved in registers rather
    // than by a call of memmove.
    if constexpr (std::is_same_v<typename V::unit, byte_unit>) {
        const int k = *n < v.length ? *n : v.length;
        if (char* out = k <= 16 ? result_area(result, k) : nullptr) {
            move_bytes(out, v.data, k);
            result->actual_length = static_cast<int16_t>(k);
            return;
        }
    }
    const char* cut;
    // Declared Shift_JIS and EUC-JP lengths: by blocks of pairs.
    if constexpr (requires { V::unit::measure::pair_class('\0'); }) {
        int passed;
        cut = pair_skip<typename V::unit::measure>(v.begin(), v.end(), *n, &passed);
    } else
        cut = V::unit::skip(v.begin(), v.end(), *n);
    copy_result(call, result, v.data, static_cast<int>(cut - v.data));
}

// RIGHTSTR where a byte below 0x80 is always a character of its own: when the
// bytes before the last n are all such bytes, the last n bytes begin on a
// character, and if they are all such bytes too they are the last n
// characters; both are checked in the loop that copies the last n. False (the
// walk is then needed) otherwise, and when the result area could not hold
// all of v or overlaps it, so that a failed try leaves nothing the walk would
// not write.
inline bool copy_single_tail(byte_span v, int n, sqa_string* result) noexcept
{
    char* out = result_area(result, v.length);
    const int tail = v.length < n ? v.length : n;
    const char* cut = v.end() - tail;
    if (!out || (out < v.end() && cut < out + tail)) return false;
    if (!copy_ascii_after(out, cut, tail, v.begin(), static_cast<int>(cut - v.begin())))
        return false;
    result->actual_length = static_cast<int16_t>(tail);
    return true;
}

// RIGHTSTR where characters can be found from the end and a byte below 0x80
// always begins one (declared UTF-8): a value of at most n bytes has at most n
// characters, and when the last n bytes are all such bytes they are the last
// n characters, checked in the loop that copies them; the head is not read.
// False as for copy_single_tail.
inline bool copy_ascii_tail(byte_span v, int n, sqa_string* result) noexcept
{
    char* out = result_area(result, v.length);
    const int tail = v.length < n ? v.length : n;
    const char* cut = v.end() - tail;
    if (!out || (out < v.end() && cut < out + tail)) return false;
    if (tail == v.length)
        copy_bytes(out, cut, tail);
    else if (!copy_ascii(out, cut, tail))
        return false;
    result->actual_length = static_cast<int16_t>(tail);
    return true;
}

// RIGHTSTR: the bytes of the last n characters, all of s when it has fewer.
template <class V>
void rightstr(const sqa_string* s, const int32_t* n, sqa_string* result, const sqa_ind* s_ind,
              const sqa_ind* n_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "RIGHTSTR");
    if (call.any_null(s_ind, n_ind)) return;
    if (*n < 0 || *n > V::bound(defined_length(s))) return call.invalid_argument(2);
    byte_span v = string_value(s);
    if constexpr (requires { V::unit::measure::ascii_begins; }) {
        if (copy_ascii_tail(v, *n, result)) return;
    } else if constexpr (requires { V::unit::ascii_single; }) {
        if (V::unit::ascii_single && copy_single_tail(v, *n, result)) return;
    }
    const char* from = V::unit::last(v.begin(), v.end(), *n);
    copy_result(call, result, from, static_cast<int>(v.end() - from));
}

// REVERSESTR: the characters of s in reverse order, each with its bytes in
// their order. A character at byte offset k with L bytes goes to offset
// A - k - L; lengths are clamped to the bytes left, so that offset is never
// negative, also for a character cut short at the end of the value.
template <class V>
void reversestr(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind, sqa_ind* ind,
                char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "REVERSESTR");
    if (call.any_null(s_ind)) return;
    byte_span v = string_value(s);
    char* out = result_area(result, v.length);
    if (!out) return call.too_long();
    V::unit::reverse(out, v);
    result->actual_length = static_cast<int16_t>(v.length);
}

} // namespace sqafn

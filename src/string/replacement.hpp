// REPLACE (two and three arguments) and REPLACE_LONG: every occurrence of a
// from-string, tried only at the places the variant allows, is replaced by a
// to-string (or dropped), left to right without overlap. Each piece of the
// result is appended under the capacity check, so a result that outgrows its
// area fails wherever the growth happens, also in the last piece.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "string/char_units.hpp"

namespace sqafn {

// Longest from- and to-string, in bytes, by variant.
inline constexpr int replace_limit_single = 255;   // _c and _m
inline constexpr int replace_limit_national = 254; // _n
inline constexpr int replace_limit_utf16 = 510;    // _c_utf16

inline int replace_limit(int32_t charset) noexcept
{
    return charset == CS_UTF16 ? replace_limit_utf16 : replace_limit_single;
}

// Where occurrences are tried. Each finder returns the offset of the first
// occurrence of from at a tried place at or after p, or -1. The caller makes
// sure that from is not empty and not longer than s.

// Single-byte data: every byte.
struct every_byte {
    int next(byte_span s, byte_span from, int p) const noexcept
    {
        std::string_view text(s.data, static_cast<size_t>(s.length));
        size_t k = text.find(std::string_view(from.data, static_cast<size_t>(from.length)),
                             static_cast<size_t>(p));
        return k == std::string_view::npos ? -1 : static_cast<int>(k);
    }
};

// National data: every second byte, counted from where the scan stands (it
// stands on a character start unless an odd-length from-string moved it).
struct every_pair {
    int next(byte_span s, byte_span from, int p) const noexcept
    {
        for (int q = p;;) {
            int k = every_byte{}.next(s, from, q);
            if (k < 0 || (k - p) % 2 == 0) return k;
            q = k + 1;
        }
    }
};

// Multibyte and UTF-16 data: every character start, walked with the host's
// lengths over the whole value.
struct every_char {
    int32_t charset;
    int next(byte_span s, byte_span from, int p) const noexcept
    {
        const char* e = s.end();
        const char first = from.data[0];
        for (int q = p; q <= s.length - from.length; q += host_char_length(s.data + q, e, charset))
            if (s.data[q] == first &&
                std::memcmp(s.data + q, from.data, static_cast<size_t>(from.length)) == 0)
                return q;
        return -1;
    }
};

// The result of replacing every occurrence of from in s by to, written
// through out; false when a piece does not fit (the result is then partial).
template <class Places>
bool replace_occurrences(byte_span s, byte_span from, byte_span to, Places places,
                         result_writer& out) noexcept
{
    if (from.length == 0 || s.length < from.length) return out.append(s.data, s.length);
    int p = 0;
    for (int m; (m = places.next(s, from, p)) >= 0; p = m + from.length)
        if (!out.append(s.data + p, m - p) || !out.append(to.data, to.length)) return false;
    return out.append(s.data + p, s.length - p);
}

// REPLACE's work after the argument checks: an empty from-string or one
// longer than s leaves s unchanged. A result that does not fit its capacity
// fails with the result-too-long message of the call.
template <class Places>
void replace_all(call_frame& call, byte_span s, byte_span from, byte_span to, Places places,
                 result_writer& out) noexcept
{
    if (!replace_occurrences(s, from, to, places, out)) return call.too_long();
    out.commit();
}

// Two-argument REPLACE drops every occurrence: the to-string is empty.
inline constexpr byte_span nothing{"", 0};

} // namespace sqafn

// What the trimming entry points share: the trim-set limits and membership per
// character unit, the blank runs of LTRIMS and RTRIMS, and the cuts of
// LTRIMSTR and RTRIMSTR. Every routine works on a byte_span whose length is
// already safe and returns offsets inside it: the entry points read the source
// with string_value (a negative actual length as empty, one above the defined
// length as the defined length) and the set or trim string with varchar_value
// (a negative length as empty, so nothing is trimmed).
#pragma once

#include <cstdint>
#include <cstring>

#include "string/char_units.hpp"

namespace sqafn::trim {

// Longest trim set of LTRIM and RTRIM, in bytes: 30 where a character may be a
// single byte, 60 for the two-byte national and UTF-16 data.
inline constexpr int single_byte_set_limit = 30;
inline constexpr int two_byte_set_limit = 60;

inline int set_limit(int32_t charset) noexcept
{
    return charset == CS_UTF16 ? two_byte_set_limit : single_byte_set_limit;
}

// ---- Trim-set membership ------------------------------------------------------

// A single-byte trim set as a table of its byte values; order and repetition
// in the set do not matter.
class byte_set {
public:
    explicit byte_set(byte_span set) noexcept
    {
        for (char c : set) member_[static_cast<unsigned char>(c)] = true;
    }
    bool contains(char c) const noexcept { return member_[static_cast<unsigned char>(c)]; }

private:
    bool member_[256] = {};
};

// A national trim set: the 2-byte units at even offsets. An odd last byte is
// no whole unit and is ignored, so no compare reads past the set.
inline bool national_set_contains(byte_span set, const char* p) noexcept
{
    for (int k = 0; k + 2 <= set.length; k += 2)
        if (set.data[k] == p[0] && set.data[k + 1] == p[1]) return true;
    return false;
}

// A host-measured trim set: the n bytes at p are a member when some character
// of the set has the same length and the same bytes.
inline bool host_set_contains(byte_span set, const char* p, int n, int32_t charset) noexcept
{
    const char* q = set.begin();
    const char* e = set.end();
    while (q < e) {
        int m = host_char_length(q, e, charset);
        if (m == n && std::memcmp(q, p, static_cast<size_t>(n)) == 0) return true;
        q += m;
    }
    return false;
}

// ---- Single-byte blanks --------------------------------------------------------

// LTRIMS and RTRIMS on single-byte data, ASCII or EBCDIK by the blank's code.
// Runs of blanks are passed eight bytes at a time, then byte by byte.
inline const char* skip_leading_byte(const char* p, const char* e, char blank) noexcept
{
    const uint64_t blanks = 0x0101010101010101ull * static_cast<unsigned char>(blank);
    for (uint64_t w; e - p >= 8; p += 8) {
        std::memcpy(&w, p, sizeof w);
        if (w != blanks) break;
    }
    while (p < e && *p == blank) ++p;
    return p;
}

inline const char* strip_trailing_byte(const char* p, const char* e, char blank) noexcept
{
    const uint64_t blanks = 0x0101010101010101ull * static_cast<unsigned char>(blank);
    for (uint64_t w; e - p >= 8; e -= 8) {
        std::memcpy(&w, e - 8, sizeof w);
        if (w != blanks) break;
    }
    while (e > p && e[-1] == blank) --e;
    return e;
}

// ---- Walks over host-measured text ---------------------------------------------

// The first character from the start that Drop does not accept (or the end).
template <class Drop>
inline const char* skip_leading(const char* p, const char* e, int32_t charset, Drop drop) noexcept
{
    while (p < e) {
        int n = host_char_length(p, e, charset);
        if (!drop(p, n)) break;
        p += n;
    }
    return p;
}

// The end of the last character that Drop does not accept (p itself when there
// is none). Host-measured text can only be walked forwards.
template <class Drop>
inline const char* keep_until_trailing(const char* p, const char* e, int32_t charset,
                                       Drop drop) noexcept
{
    const char* keep = p;
    while (p < e) {
        int n = host_char_length(p, e, charset);
        p += n;
        if (!drop(p - n, n)) keep = p;
    }
    return keep;
}

// ---- LTRIMSTR and RTRIMSTR ------------------------------------------------------

// The byte offset where LTRIMSTR keeps s: leading repetitions of t are cut off
// while at_boundary accepts the offset after each one. An empty t, or one
// longer than s, cuts nothing.
template <class Boundary>
inline int leading_repeats(byte_span s, byte_span t, Boundary at_boundary) noexcept
{
    int p = 0;
    if (t.length == 0) return p;
    while (s.length - p >= t.length &&
           std::memcmp(s.data + p, t.data, static_cast<size_t>(t.length)) == 0 &&
           at_boundary(p, p + t.length))
        p += t.length;
    return p;
}

// The byte count that RTRIMSTR keeps of s when every offset may be cut: trailing
// repetitions of t as far as they reach.
inline int trailing_repeats(byte_span s, byte_span t) noexcept
{
    int end = s.length;
    if (t.length == 0) return end;
    while (end >= t.length &&
           std::memcmp(s.data + end - t.length, t.data, static_cast<size_t>(t.length)) == 0)
        end -= t.length;
    return end;
}

// Whether the offset `to` is a character boundary of host-measured text, given
// that `from` (not after it) is one.
inline bool host_boundary(byte_span s, int from, int to, int32_t charset) noexcept
{
    const char* p = s.data + from;
    const char* q = s.data + to;
    while (p < q) p += host_char_length(p, s.end(), charset);
    return p == q;
}

// RTRIMSTR on host-measured text: of the cuts that the bytes allow (at
// cut, cut + T, ..., A - T), those from the end are made while each falls on a
// character boundary of s; the first one inside a character stops the trimming
// just after it. One forward walk finds the boundaries.
inline int trailing_repeats_on_boundaries(byte_span s, byte_span t, int32_t charset) noexcept
{
    int cut = trailing_repeats(s, t);
    if (cut == s.length) return cut;
    const char* e = s.end();
    int walked = 0;
    int inside = -1; // the last candidate that falls inside a character
    for (int q = cut; q < s.length; q += t.length) {
        while (walked < q) walked += host_char_length(s.data + walked, e, charset);
        if (walked != q) inside = q;
    }
    return inside < 0 ? cut : inside + t.length;
}

} // namespace sqafn::trim

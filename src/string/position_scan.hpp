// The search of POSSTR in its two shapes: at fixed byte steps (_c every byte,
// _n every even byte) and at the character starts that the host reports (_m,
// _c_utf16). Both count overlapping matches, so occurrence 1 is the first match.
#pragma once

#include <cstdint>
#include <cstring>

#include "string/char_units.hpp"

namespace sqafn {

// The first place in [s, s + n) where the m > 0 bytes of t begin, or nullptr:
// memchr finds each candidate first byte and memcmp checks the rest, which
// gives the answer of comparing at every byte offset in turn.
inline const char* search_bytes_portable(const char* s, int n, const char* t, int m) noexcept
{
    if (n < m) return nullptr;
    const char* const last = s + (n - m);
    while (s <= last) {
        const void* hit =
            std::memchr(s, static_cast<unsigned char>(t[0]), static_cast<size_t>(last - s + 1));
        if (!hit) return nullptr;
        s = static_cast<const char*>(hit);
        if (std::memcmp(s + 1, t + 1, static_cast<size_t>(m - 1)) == 0) return s;
        ++s;
    }
    return nullptr;
}

// The same answer, from the C library's memmem where it has one (it is
// several times faster on long values).
inline const char* search_bytes(const char* s, int n, const char* t, int m) noexcept
{
#if defined(__GLIBC__)
    return static_cast<const char*>(memmem(s, static_cast<size_t>(n), t, static_cast<size_t>(m)));
#else
    return search_bytes_portable(s, n, t, m);
#endif
}

// Byte offset of the occurrence-th place from byte offset `from` at which the
// tl > 0 bytes of t equal the bytes of s (length a), trying every byte (step
// 1) or every second byte counted from `from` (step 2); -1 when the places
// run out. A place is tried only while tl bytes remain from it; after a match
// the next place is the following one, so matches may overlap.
inline int find_block(const char* s, int a, const char* t, int tl, int from, int step,
                      int occurrence) noexcept
{
    int count = 0;
    int off = from;
    while (off <= a - tl) {
        const char* hit = search_bytes(s + off, a - off, t, tl);
        if (!hit) return -1;
        int h = static_cast<int>(hit - s);
        if (step == 2 && ((h - from) & 1)) {
            off = h + 1; // not a place this variant tries; the next one is
            continue;
        }
        if (++count == occurrence) return h;
        off = h + step;
    }
    return -1;
}

// Character position (1 for the first character) of the occurrence-th place,
// from the start-th character on, at which t (tl > 0 bytes) equals the bytes
// of s; 0 when none. The walk asks the host for each character it passes and
// stops once fewer than tl bytes remain.
inline int find_by_chars(int32_t charset, const char* s, int a, const char* t, int tl, int start,
                         int occurrence) noexcept
{
    const host_unit unit{charset};
    const char* const e = s + a;
    const char* p = skip_chars(unit, s, e, start - 1);
    int pos = start;
    int count = 0;
    while (e - p >= tl) {
        if (*p == *t && std::memcmp(p, t, static_cast<size_t>(tl)) == 0 && ++count == occurrence)
            return pos;
        p += unit.length(p, e);
        ++pos;
    }
    return 0;
}

} // namespace sqafn

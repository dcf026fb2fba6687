// The byte search behind POSSTR and REPLACE: every place where a search string
// occurs in a value, in increasing order and overlapping ones included, in
// time linear in the value and the search string whatever their shape. The C
// library's memmem (linear, and vectorised) finds the occurrences while they
// are few; should they come so densely that checking each again costs more
// than the value is long, a prefix-table scan (Knuth-Morris-Pratt) takes over
// from where memmem stood. Where there is no memmem the prefix-table scan
// does all the work.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/text_views.hpp"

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

// How the occurrences are found: memmem first (the normal choice), or the
// prefix-table scan from the start (for tests of that path).
enum class search_path { automatic, prefix_table };

// The prefix-table scan from offset `from` on: visit(h) is called for each
// occurrence h in increasing order and returns the offset from which the
// search goes on (above h), or -1 to stop. At most MaxNeedle bytes of t; the
// table is the largest work area here, 2 * MaxNeedle bytes on the stack (64 KB
// for the longest search string of POSSTR), and lives only while it works.
template <int MaxNeedle, class Visit>
[[gnu::noinline]] void prefix_table_scan(byte_span s, byte_span t, int from, Visit& visit) noexcept
{
    static_assert(MaxNeedle <= 32767, "table entries are 16-bit");
    int16_t border[MaxNeedle]; // border[k]: longest proper border of t[0..k]
    const int m = t.length;
    border[0] = 0;
    for (int k = 1, b = 0; k < m; ++k) {
        while (b > 0 && t.data[k] != t.data[b]) b = border[b - 1];
        if (t.data[k] == t.data[b]) ++b;
        border[k] = static_cast<int16_t>(b);
    }
    int q = 0; // bytes of t matched before i
    for (int i = from; i < s.length;) {
        while (q > 0 && s.data[i] != t.data[q]) q = border[q - 1];
        if (s.data[i] == t.data[q]) ++q;
        ++i;
        if (q < m) continue;
        int next = visit(i - m);
        if (next < 0) return;
        // Go on at next: keep the longest partial match that starts there or later.
        q = border[m - 1];
        if (next > i) {
            i = next;
            q = 0;
        } else {
            while (q > i - next) q = border[q - 1];
        }
    }
}

// Every occurrence of t (1 to MaxNeedle bytes) in s from offset `from` on, as
// for prefix_table_scan. memmem is asked while the checks of its hits stay
// within a budget of a few times the value's length.
template <int MaxNeedle, class Visit>
void for_each_occurrence(byte_span s, byte_span t, int from, Visit visit,
                         search_path path = search_path::automatic) noexcept
{
    if (t.length < 1 || t.length > MaxNeedle || from < 0) return;
#if defined(__GLIBC__)
    if (path == search_path::automatic) {
        int64_t budget = 2 * int64_t{s.length} + 1024;
        while (from <= s.length - t.length) {
            const char* hit = search_bytes(s.data + from, s.length - from, t.data, t.length);
            if (!hit) return;
            from = visit(static_cast<int>(hit - s.data));
            if (from < 0) return;
            budget -= t.length + 16;
            if (budget < 0) break;
        }
        if (from > s.length - t.length) return;
    }
#else
    (void)path;
#endif
    prefix_table_scan<MaxNeedle>(s, t, from, visit);
}

} // namespace sqafn

// The byte search behind POSSTR and REPLACE: every place where a search string
// occurs in a value, in increasing order and overlapping ones included, in
// time linear in the value and the search string whatever their shape.
// Vectors, memchr or memmem find the candidate places and they are compared
// there while that costs little; should the comparisons add up to more than a
// few times the value's length, a prefix-table scan (Knuth-Morris-Pratt) takes
// over from where the search stands.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "frame/text_views.hpp"
#include "string/ascii_run.hpp"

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

// How the occurrences are found: candidates by memchr first (the normal
// choice), or the prefix-table scan from the start (for tests of that path).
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

// The first of the n bytes at p that equals c, or nullptr: memchr, or across a
// few bytes eight at a time in a word, which costs less than memchr's start.
// A byte of x = word ^ c...c is zero where the word holds c; the lowest bit of
// (x - 1...1) & ~x & 8...8 marks the first such byte (a borrow reaches only
// the bytes above a zero one).
inline const void* find_byte(const char* p, char c, int n) noexcept
{
    constexpr int few = 32;
    if (n >= few) return std::memchr(p, static_cast<unsigned char>(c), static_cast<size_t>(n));
    int k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        const uint64_t pattern = ones * static_cast<unsigned char>(c);
        for (; k + 8 <= n; k += 8) {
            uint64_t w;
            std::memcpy(&w, p + k, 8);
            uint64_t x = w ^ pattern;
            uint64_t z = (x - ones) & ~x & highs;
            if (z) return p + k + __builtin_ctzll(z) / 8;
        }
    }
    for (; k < n; ++k)
        if (p[k] == c) return p + k;
    return nullptr;
}

// Whether t occurs at s (t.length bytes available there) and what comparing
// cost, counted in bytes: up to eight bytes as one word first, the rest only
// when they agree.
inline bool occurs_at(const char* s, byte_span t, int64_t& cost) noexcept
{
    const int m = t.length;
    if (m >= 4 && m <= 8) {
        // Two words of four that may overlap, each inside the m bytes.
        uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, s, 4);
        std::memcpy(&a1, s + m - 4, 4);
        std::memcpy(&b0, t.data, 4);
        std::memcpy(&b1, t.data + m - 4, 4);
        cost += m;
        return a0 == b0 && a1 == b1;
    }
    if (m < 4) {
        cost += m;
        return s[0] == t.data[0] && s[m / 2] == t.data[m / 2] && s[m - 1] == t.data[m - 1];
    }
    if (m > 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, t.data, 8);
        cost += 8;
        if (a != b) return false;
    }
    cost += m;
    return std::memcmp(s, t.data, static_cast<size_t>(m)) == 0;
}

#if defined(__SSE2__)
// Sixteen copies of byte c, made in a register: built from the byte in
// memory, the compiler may read them back wider than it wrote them, which
// stalls.
inline __m128i byte_pattern(char c) noexcept
{
    return _mm_set1_epi32(static_cast<int>(0x01010101u * static_cast<unsigned char>(c)));
}

// Bit k set where p[k] is t's first byte and p[k + m - 1] its last, for k < 16.
inline unsigned ends_marks(const char* p, int m, __m128i first, __m128i final) noexcept
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), first),
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m - 1)), final))));
}

// The first occurrence of t (2 to 15 bytes) in s from `from` on, where 16 to
// 32 places remain: the places whose first and last bytes are those of t, 16
// a vector, the last 16 places as one more vector (its places already tried
// dropped), and t compared at each in order; -1 when there is none.
inline int find_in_few_places(byte_span s, byte_span t, int from) noexcept
{
    const int m = t.length, last = s.length - m;
    const __m128i first = byte_pattern(t.data[0]), final = byte_pattern(t.data[m - 1]);
    auto marks = [&](int at) { return ends_marks(s.data + at, m, first, final); };
    int64_t cost = 0;
    for (unsigned z = marks(from); z != 0; z &= z - 1)
        if (const int h = from + __builtin_ctz(z); occurs_at(s.data + h, t, cost)) return h;
    if (last - from < 16) return -1;
    const int w = last - 15;
    for (unsigned z = marks(w) >> (from + 16 - w) << (from + 16 - w); z != 0; z &= z - 1)
        if (const int h = w + __builtin_ctz(z); occurs_at(s.data + h, t, cost)) return h;
    return -1;
}
#endif

#if defined(SQAFN_ASCII_RUN_AVX2)
// Where a scan by the ends of t stopped: the first occurrence (at, or -1) and
// the place from which a search for the next one goes on.
struct ends_scan {
    int at;
    int from;
};

// The first occurrence of t (2 to 15 bytes) from `from` on, in a value of 32
// places or more: the places whose first and last bytes are those of t are
// found 32 a step, and t is compared there (cost counts the bytes compared).
// It stops without one after the last place, or once cost passes budget.
[[gnu::target("avx2")]] inline ends_scan find_by_ends_avx2(byte_span s, byte_span t, int from,
                                                           int64_t& cost, int64_t budget) noexcept
{
    const int m = t.length, last = s.length - m;
    const __m256i first = _mm256_set1_epi8(t.data[0]), final = _mm256_set1_epi8(t.data[m - 1]);
    // Places i to i + 31 read up to byte i + 31 + m - 1, inside s.
    for (; from + 31 <= last && cost <= budget; from += 32) {
        const char* p = s.data + from;
        auto bits = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(load_avx2(p), first),
                                                  _mm256_cmpeq_epi8(load_avx2(p + m - 1), final))));
        for (; bits != 0; bits &= bits - 1) {
            const int h = from + __builtin_ctz(bits);
            if (occurs_at(s.data + h, t, cost)) return {h, h};
        }
    }
    if (cost > budget || from > last || last < 31) return {-1, from};
    // The last places as the 32 that end at the last one, those already
    // tried dropped.
    const int w = last - 31, tried = from - w;
    auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(load_avx2(s.data + w), first),
                         _mm256_cmpeq_epi8(load_avx2(s.data + w + m - 1), final))));
    for (bits = bits >> tried << tried; bits != 0; bits &= bits - 1) {
        const int h = w + __builtin_ctz(bits);
        if (occurs_at(s.data + h, t, cost)) return {h, h};
    }
    return {-1, last + 1};
}
#endif

// The offset in t of the byte value that occurs least often in the last 64
// bytes of t (its last place there). A search string of many repeated bytes,
// such as a...ab, is then found by that byte, which seldom recurs in the
// value either. Only the tail is counted, so a long t costs no more to set up.
inline int rarest_byte(byte_span t) noexcept
{
    const int first = t.length > 64 ? t.length - 64 : 0;
    uint8_t count[256] = {};
    for (int k = first; k < t.length; ++k) ++count[static_cast<unsigned char>(t.data[k])];
    int best = t.length - 1;
    int fewest = count[static_cast<unsigned char>(t.data[best])];
    for (int k = t.length - 2; k >= first; --k)
        if (count[static_cast<unsigned char>(t.data[k])] < fewest) {
            best = k;
            fewest = count[static_cast<unsigned char>(t.data[k])];
        }
    return best;
}

// Every occurrence of t (1 to MaxNeedle bytes) in s from offset `from` on, as
// for prefix_table_scan. A search string of 2 to 15 bytes across 16 to 32
// places is found by vectors of its first and last bytes. Otherwise memchr
// finds the places of t's rarest byte and t is compared there; once the first
// byte of a search string of 2 to 15 bytes has matched in vain a few times,
// the places of its first and last bytes are found 32 at a time (AVX2), or,
// without AVX2, the C library's memmem finds the next one across a wide
// stretch. A search string of 16 bytes or more is found by its rarest byte
// alone: memmem's steps shrink to a byte where the value's pairs of bytes
// recur near the end of such a string (as every pair of a...a does in
// a...ab). The bytes compared count against a budget of a few times the
// value's length: a search string whose prefixes recur so often that the
// budget runs out goes on with the prefix table from where the search stands.
template <int MaxNeedle, class Visit>
void for_each_occurrence(byte_span s, byte_span t, int from, Visit visit,
                         search_path path = search_path::automatic) noexcept
{
    if (t.length < 1 || t.length > MaxNeedle || from < 0) return;
#if defined(__SSE2__)
    // 16 to 32 places for 2 to 15 bytes: no comparing cost to count.
    if (path == search_path::automatic && t.length > 1 && t.length < 16) {
        while (s.length - t.length - from >= 15 && s.length - t.length - from < 32) {
            const int h = find_in_few_places(s, t, from);
            if (h < 0) return;
            from = visit(h);
            if (from < 0) return;
        }
    }
#endif
    if (path == search_path::automatic) {
        constexpr int wide = 512; // a stretch that pays for memmem's start
        constexpr int long_needle = 16;
        const int m = t.length;
        int r = m >= long_needle ? rarest_byte(t) : 0;
        int64_t cost = 0;
        const int64_t budget = 4 * int64_t{s.length} + 1024;
#if defined(SQAFN_ASCII_RUN_AVX2)
        // A search string of 2 to 15 bytes whose first byte has matched in
        // vain a few times goes by its first and last bytes, 32 places a step
        // while 32 places remain (memchr passes a first byte that is rare
        // faster, so it goes first).
        const bool ends = m > 1 && m < long_needle && has_avx2();
        bool ends_on = false, by_ends = false;
#else
        constexpr bool ends = false, by_ends = false;
#endif
        // Without that, a short search string that begins with a lead byte of
        // a multibyte character goes by its last byte once its first has
        // matched in vain a few times: the leads of text in one script mostly
        // agree.
        const bool lead = static_cast<unsigned char>(t.data[0]) >= 0xC0;
        int misses = m > 1 && r == 0 && (ends || lead) ? 0 : -1;
#if defined(__GLIBC__)
        bool by_memmem = !ends && m < long_needle && s.length - from >= wide;
#else
        constexpr bool by_memmem = false;
#endif
        while (from <= s.length - m && cost <= budget) {
#if defined(SQAFN_ASCII_RUN_AVX2)
            if (by_ends) {
                const ends_scan e = find_by_ends_avx2(s, t, from, cost, budget);
                // Without one: past the last place, or where the budget ran out.
                from = e.at < 0 ? e.from : visit(e.at);
                if (from < 0) return;
                by_ends = e.at >= 0 && s.length - m - from >= 31;
                continue;
            }
#endif
            int h;
            if (by_memmem) {
                const char* hit = search_bytes(s.data + from, s.length - from, t.data, m);
                if (!hit) return;
                h = static_cast<int>(hit - s.data);
                cost += m;
            } else {
                const void* hit = find_byte(s.data + from + r, t.data[r], s.length - m - from + 1);
                if (!hit) return;
                h = static_cast<int>(static_cast<const char*>(hit) - s.data) - r;
                if (!occurs_at(s.data + h, t, cost)) {
                    from = h + 1;
                    if (misses >= 0 && ++misses == 4) {
                        misses = -1;
#if defined(SQAFN_ASCII_RUN_AVX2)
                        ends_on = ends;
                        by_ends = ends_on && s.length - m - from >= 31;
#endif
                        if (!by_ends && lead) r = m - 1;
                    }
                    continue;
                }
            }
#if defined(__GLIBC__)
            by_memmem = !ends && m < long_needle && h - from >= wide;
#endif
            from = visit(h);
            if (from < 0) return;
#if defined(SQAFN_ASCII_RUN_AVX2)
            by_ends = ends_on && s.length - m - from >= 31;
#endif
        }
        if (from > s.length - m) return;
    }
    prefix_table_scan<MaxNeedle>(s, t, from, visit);
}

// The first occurrence for first_occurrence below where the value is no
// short one in a wide area: the general search, out of line.
template <int MaxNeedle>
[[gnu::noinline]] int first_occurrence_beyond_short(byte_span s, byte_span t, int from) noexcept
{
    int found = -1;
    for_each_occurrence<MaxNeedle>(s, t, from, [&](int h) {
        found = h;
        return -1;
    });
    return found;
}

// The first occurrence of t (1 to MaxNeedle bytes) in s from offset `from`
// on, or -1. `readable` (at least s.length) is how many bytes from s.data
// lie in the value's area: a value of at most 32 bytes in an area of 32 or
// more, searched for up to 8 bytes, is read as the two vectors at its start
// (as a host that copies a value in 16-byte pieces stored it), the bytes past
// the value masked off, with no call and little to save; the rest goes out
// of line.
template <int MaxNeedle>
inline int first_occurrence(byte_span s, byte_span t, int from, int readable) noexcept
{
    const int m = t.length, last = s.length - m;
    if (m < 1 || m > MaxNeedle || from < 0 || from > last) return -1;
#if defined(__SSE2__)
    if (s.length <= 32 && readable >= 32 && m <= 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data)),
                      v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data + 16));
        auto mask = [&](__m128i c) {
            return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v0, c))) |
                   static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v1, c))) << 16;
        };
        // Bit k: a place k from `from` to the last whose first and last bytes are t's.
        const uint32_t places = (~uint32_t{0} >> (31 - last)) >> from << from;
        uint32_t z = mask(byte_pattern(t.data[0])) &
                     (mask(byte_pattern(t.data[m - 1])) >> (m - 1)) & places;
        int64_t cost = 0;
        for (; z != 0; z &= z - 1)
            if (const int h = __builtin_ctz(z); occurs_at(s.data + h, t, cost)) return h;
        return -1;
    }
#endif
    return first_occurrence_beyond_short<MaxNeedle>(s, t, from);
}

} // namespace sqafn

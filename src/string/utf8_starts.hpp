// The characters before a match in UTF-8 with the standard lengths, counted
// as the bytes that are no continuation bytes. In that measure such a byte
// always begins a character, so the count is exact unless a continuation byte
// stands alone: it is taken only where every continuation byte is seen to
// continue a lead that announces it, and the characters are walked elsewhere.
#pragma once

#include <cstdint>
#include <cstring>

#include "string/ascii_run.hpp"
#include "string/char_measures.hpp"

namespace sqafn {

#if defined(SQAFN_ASCII_RUN_AVX2)
// One block of 32 bytes, cur, after the 32 bytes before (zeros where they lie
// before the boundary the count began at): adds the character starts of the
// lanes in `lanes` to count, false when one of those lanes holds a
// continuation byte that no lead 1 to 3 bytes back announces, a byte that a
// lead announces but is no continuation byte (the lead's character is cut,
// and a continuation byte after the cut could stand alone), or F8-FF.
[[gnu::target("avx2")]] inline bool utf8_starts_block(__m256i cur, __m256i before, uint32_t lanes,
                                                      int& count) noexcept
{
    if ((static_cast<uint32_t>(_mm256_movemask_epi8(cur)) & lanes) == 0) {
        count += __builtin_popcount(lanes); // bytes below 0x80: starts, and no lead
        return true;
    }
    // The bytes 1, 2 and 3 places back: cur moved up, the last of before below.
    const __m256i joined = _mm256_permute2x128_si256(before, cur, 0x21);
    const __m256i back1 = _mm256_alignr_epi8(cur, joined, 15);
    const __m256i back2 = _mm256_alignr_epi8(cur, joined, 14);
    const __m256i back3 = _mm256_alignr_epi8(cur, joined, 13);
    __m256i cont;
    const __m256i out_of_place = utf8_out_of_place_avx2(cur, back1, back2, back3, cont);
    const __m256i wild =
        _mm256_cmpeq_epi8(_mm256_max_epu8(cur, _mm256_set1_epi8(static_cast<char>(0xF8))), cur);
    const __m256i bad = _mm256_or_si256(out_of_place, wild);
    if (static_cast<uint32_t>(_mm256_movemask_epi8(bad)) & lanes) return false;
    count += __builtin_popcount(lanes & ~static_cast<uint32_t>(_mm256_movemask_epi8(cont)));
    return true;
}
#endif

// Characters one at a time from the boundary p to the first boundary at or
// after `to`, added to count.
inline const char* utf8_walk(const char* p, const char* to, const char* e, int& count) noexcept
{
    for (; p < to; ++count)
        p += static_cast<unsigned char>(*p) < 0x80 ? 1 : utf8_measure::length(p, e);
    return p;
}

#if defined(SQAFN_ASCII_RUN_AVX2)
// The count of utf8_starts by blocks of 32 bytes from the boundary q while
// they are seen to be well formed; a block that is not goes a character at a
// time, and the blocks go on from the boundary after it. Fewer than 32 bytes
// before h go as one block loaded from their start where 32 bytes remain
// there, else a character at a time. Every load lies inside [q, e).
[[gnu::target("avx2")]] inline int utf8_starts_avx2(const char* q, const char* h,
                                                    const char* e) noexcept
{
    int count = 0;
    const char* p = q;
    while (h - p >= 32) {
        // From a boundary, nothing before it announces a byte: zeros before.
        __m256i before = _mm256_setzero_si256();
        const char* x = p;
        for (; h - x >= 32; x += 32) {
            const __m256i cur = load_avx2(x);
            if (!utf8_starts_block(cur, before, ~0u, count)) break;
            before = cur;
        }
        if (x != p) p = utf8_boundary_after(p, x, e);
        if (h - x < 32) break;
        p = utf8_walk(p, x + 32, e, count);
    }
    if (p < h && e - p >= 32 &&
        utf8_starts_block(load_avx2(p), _mm256_setzero_si256(), (1u << (h - p)) - 1, count))
        return count;
    utf8_walk(p, h, e, count);
    return count;
}
#endif

// The characters that begin in [q, h) (q and h character boundaries, h <= e)
// of UTF-8 measured by the standard lengths: the bytes that are no continuation
// bytes where every continuation byte is seen to continue a lead that
// announces it, which vectors tell 32 bytes a step, else counted by a walk.
inline int utf8_starts(const char* q, const char* h, const char* e) noexcept
{
    int run = ascii_run(q, h);
    if (run == h - q) return run;
#if defined(SQAFN_ASCII_RUN_AVX2)
    // From the first byte above 0x7F on: a boundary too.
    if (h - q - run >= 32 && has_avx2()) return run + utf8_starts_avx2(q + run, h, e);
#endif
    utf8_walk(q + run, h, e, run);
    return run;
}

} // namespace sqafn

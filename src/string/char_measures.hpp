// How long a multibyte or UTF-16 character is: asked of the host's
// rq_sfn_mblen (host_measure), or, where the host declares through
// rq_sfn_mblen_standard that its lengths are the standard ones of an
// encoding, measured here with the same answers, ill-formed bytes included
// (utf8_measure, sjis_measure, eucjp_measure, utf16be_measure). Every length
// is cut to the bytes left, so a walk over [p, e) stays inside it.
#pragma once

#include <cstdint>
#include <cstring>

#include "string/ascii_run.hpp"
#include "sqafn_host.h"

// A host need not provide the declaration: the reference is weak, so the
// loader resolves it to the host's function or leaves it null.
#pragma weak rq_sfn_mblen_standard

namespace sqafn {

// Byte length of the character at p as the host reports it, read as a 16-bit
// count. The host is trusted for the length only as far as the text reaches: a
// character that would run past e is cut at e, and a report below 1 counts as
// 1, so every walk advances and stays inside [p, e). Requires p < e.
inline int host_char_length(const char* p, const char* e, int32_t charset) noexcept
{
    int left = static_cast<int>(e - p);
    int n = static_cast<uint16_t>(rq_sfn_mblen(p, left, charset));
    if (n < 1) return 1;
    return n < left ? n : left;
}

// What the host declares now for a charset: SQA_MBLEN_HOST when it has no
// declaration service. Asked afresh by every call that measures characters.
inline int declared_lengths(int32_t charset) noexcept
{
    return rq_sfn_mblen_standard ? rq_sfn_mblen_standard(charset) : SQA_MBLEN_HOST;
}

template <int32_t Charset>
struct host_measure {
    static int length(const char* p, const char* e) noexcept
    {
        return host_char_length(p, e, Charset);
    }
    // The raw report for a whole value of n bytes (n >= 1), as a 16-bit count.
    static int reported(const char* p, int n) noexcept
    {
        return static_cast<uint16_t>(rq_sfn_mblen(p, n, Charset));
    }
};

// The lengths that a declaring host promises, cut to the bytes left.
template <class Derived>
struct standard_measure {
    static int reported(const char* p, int n) noexcept { return Derived::length(p, p + n); }
};

inline bool is_continuation(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

struct utf8_measure : standard_measure<utf8_measure> {
    static constexpr int declared = SQA_MBLEN_UTF8;
    // Every byte below 0x80 begins a character of its own (in Shift_JIS and
    // EUC-JP one can be the second byte of a pair).
    static constexpr bool ascii_begins = true;
    // C0-DF announce 2, E0-EF 3, F0-F7 4, anything else 1; cut before the
    // first byte that is no continuation byte.
    static int length(const char* p, const char* e) noexcept
    {
        const auto lead = static_cast<unsigned char>(*p);
        if (lead < 0xC0 || lead > 0xF7) return 1;
        int n = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (n > e - p) n = static_cast<int>(e - p);
        for (int k = 1; k < n; ++k)
            if (!is_continuation(p[k])) return k;
        return n;
    }
    static const char* skip(const char* p, const char* e, int k) noexcept;
    static const char* last(const char* p, const char* e, int k) noexcept;
    static int reverse_prefix(char* out, const char* in, int n) noexcept;
};

// Shift_JIS and EUC-JP: a byte of the pair class that begins a character
// takes the byte after it, whatever that is (EUC-JP's 8F takes two). Their
// walks from the end and reversals by blocks follow the UTF-8 ones below.
struct sjis_measure : standard_measure<sjis_measure> {
    static constexpr int declared = SQA_MBLEN_SJIS;
    static constexpr bool has_three = false;
    static bool pair_class(char c) noexcept
    {
        const auto b = static_cast<unsigned char>(c);
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    }
    static int length(const char* p, const char* e) noexcept
    {
        const auto lead = static_cast<unsigned char>(*p);
        const bool pair = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        return pair && e - p >= 2 ? 2 : 1;
    }
    static const char* last(const char* p, const char* e, int k) noexcept;
    static int reverse_prefix(char* out, const char* in, int n) noexcept;
};

struct eucjp_measure : standard_measure<eucjp_measure> {
    static constexpr int declared = SQA_MBLEN_EUCJP;
    static constexpr bool has_three = true; // 8F
    static bool pair_class(char c) noexcept
    {
        const auto b = static_cast<unsigned char>(c);
        return b == 0x8E || (b >= 0xA1 && b <= 0xFE);
    }
    static int length(const char* p, const char* e) noexcept
    {
        const auto lead = static_cast<unsigned char>(*p);
        int n = lead == 0x8F ? 3 : (lead == 0x8E || (lead >= 0xA1 && lead <= 0xFE)) ? 2 : 1;
        return n < e - p ? n : static_cast<int>(e - p);
    }
    static const char* last(const char* p, const char* e, int k) noexcept;
    static int reverse_prefix(char* out, const char* in, int n) noexcept;
};

struct utf16be_measure : standard_measure<utf16be_measure> {
    static constexpr int declared = SQA_MBLEN_UTF16BE;
    static int length(const char* p, const char* e) noexcept
    {
        const auto high = static_cast<unsigned char>(*p);
        const int n = high >= 0xD8 && high <= 0xDB ? 4 : 2;
        return n < e - p ? n : static_cast<int>(e - p);
    }
};

// ---- UTF-8 walks without a length per character --------------------------------
//
// In the measure above a byte that is no continuation byte always begins a
// character (it cuts any character before it), and a continuation byte belongs
// to the character of the nearest such byte within the three before it when
// that lead announces enough bytes, else it stands alone. So characters can be
// counted by blocks and found from the end.

// From a character boundary q, the first boundary at or after q + d (d >= 0)
// in text whose bytes [q, q + d) were all counted as character starts or
// continuations of a counted lead: the character of the last lead before
// q + d may reach past it.
inline const char* utf8_boundary_after(const char* q, const char* at, const char* e) noexcept
{
    const char* j = at;
    while (j > q && at - j < 4) {
        --j;
        if (!is_continuation(*j)) {
            const char* end = j + utf8_measure::length(j, e);
            return end > at ? end : at;
        }
    }
    return at;
}

#if defined(SQAFN_ASCII_RUN_AVX2)
// The state of a count of well-formed UTF-8 by vectors: lanes where a byte was
// out of place, the largest byte seen, and continuation bytes per lane.
struct utf8_count_avx2 {
    __m256i bad, highest, conts;
};

// The lanes of b that are continuation bytes (80-BF), in cont, and as the
// result the lanes out of place: a continuation byte that no lead 1, 2 or 3
// bytes back (back1, back2, back3) announces, or an announced byte that is no
// continuation byte.
[[gnu::target("avx2")]] inline __m256i utf8_out_of_place_avx2(__m256i b, __m256i back1,
                                                              __m256i back2, __m256i back3,
                                                              __m256i& cont) noexcept
{
    // Nonzero where a lead 1, 2 or 3 bytes back announces this byte.
    const __m256i announced =
        or_avx2(_mm256_subs_epu8(back1, _mm256_set1_epi8(static_cast<char>(0xBF))),
                or_avx2(_mm256_subs_epu8(back2, _mm256_set1_epi8(static_cast<char>(0xDF))),
                        _mm256_subs_epu8(back3, _mm256_set1_epi8(static_cast<char>(0xEF)))));
    const __m256i unannounced = _mm256_cmpeq_epi8(announced, _mm256_setzero_si256());
    // 80-BF: the signed bytes below C0.
    cont = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xC0)), b);
    return _mm256_cmpeq_epi8(cont, unannounced);
}

// One block of 32 bytes at x; x[-3] to x[-1] are the bytes before it.
[[gnu::target("avx2")]] inline void utf8_count_block_avx2(utf8_count_avx2& c,
                                                          const char* x) noexcept
{
    const __m256i b = load_avx2(x);
    __m256i cont;
    c.bad = or_avx2(c.bad, utf8_out_of_place_avx2(b, load_avx2(x - 1), load_avx2(x - 2),
                                                  load_avx2(x - 3), cont));
    c.highest = _mm256_max_epu8(c.highest, b);
    c.conts = _mm256_sub_epi8(c.conts, cont);
}

[[gnu::target("avx2")]] inline int64_t utf8_count_fold_avx2(utf8_count_avx2& c) noexcept
{
    const __m256i sums = _mm256_sad_epu8(c.conts, _mm256_setzero_si256());
    c.conts = _mm256_setzero_si256();
    return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
           _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3);
}

// In [q, q + n) (n a multiple of 32) of text that utf8_count_well_formed_avx2
// found well formed and holding more than k characters: where character
// k + 1 begins, the k-th start bit after those of the blocks before it.
[[gnu::target("avx2")]] inline const char* utf8_locate_avx2(const char* q, int n, int k) noexcept
{
    for (int j = 0; j + 32 <= n; j += 32) {
        const __m256i cont =
            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xC0)), load_avx2(q + j));
        uint32_t starts = ~static_cast<uint32_t>(_mm256_movemask_epi8(cont));
        const int c = __builtin_popcount(starts);
        if (c > k) {
            for (; k > 0; --k) starts &= starts - 1;
            return q + j + __builtin_ctz(starts);
        }
        k -= c;
    }
    return q + n; // not reached: the range holds more than k characters
}

// The characters that begin in [q, q + n) (n a multiple of 32, at least 32),
// where q is a character boundary: -1 unless every continuation byte of the
// range continues a lead that announces it, every lead gets all the bytes it
// announces (those at the end of the range aside) and no byte is F8-FF. In
// such text every byte that is no continuation byte begins a character, so
// they are counted 32 a step.
[[gnu::target("avx2")]] inline int utf8_count_well_formed_avx2(const char* q, int n) noexcept
{
    utf8_count_avx2 c{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    // The first block sees zeros before q: nothing before a boundary
    // announces bytes after it.
    alignas(32) char first[64] = {};
    std::memcpy(first + 32, q, 32);
    utf8_count_block_avx2(c, first + 32);
    int64_t conts = 0;
    for (int j = 32, steps = 1; j < n; j += 32, ++steps) {
        if (steps == 250) { // before a lane's count could wrap
            conts += utf8_count_fold_avx2(c);
            steps = 0;
        }
        utf8_count_block_avx2(c, q + j);
    }
    conts += utf8_count_fold_avx2(c);
    const __m256i high = _mm256_subs_epu8(c.highest, _mm256_set1_epi8(static_cast<char>(0xF7)));
    if (_mm256_movemask_epi8(c.bad) != 0 || !_mm256_testz_si256(high, high)) return -1;
    return n - static_cast<int>(conts);
}

#endif

// The first byte after k characters from the boundary p (k <= 0: p), or e.
// Runs of bytes below 0x80 go by ascii_run; a long skip through other text
// counts whole blocks while the text is well formed, each block no longer
// than the characters still to skip, so no block passes the place. The rest,
// and a block that is not well formed, goes a character at a time (so no
// byte is counted by vectors more than once).
inline const char* utf8_measure::skip(const char* p, const char* e, int k) noexcept
{
    [[maybe_unused]] const char* by_characters_to = p;
    [[maybe_unused]] int64_t by_density = 0; // bytes per 1024 characters counted last
    while (k > 0 && p < e) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            int run = ascii_run(p, e - p > k ? p + k : e);
            p += run;
            k -= run;
            continue;
        }
#if defined(SQAFN_ASCII_RUN_AVX2)
        if (p >= by_characters_to && k >= 32 && e - p >= 32 && has_avx2()) {
            // The first block holds no more bytes than characters are left,
            // so it cannot pass the place; the next is as long as the
            // characters left need at the density seen (and may pass it:
            // then the place is found inside it).
            int64_t want = by_density > 0 ? int64_t{k} * by_density / 1024 + 32 : k;
            const int n = static_cast<int>(want < e - p ? want : e - p) & ~31;
            if (const int counted = utf8_count_well_formed_avx2(p, n); counted >= 0) {
                if (counted > k) return utf8_locate_avx2(p, n, k);
                by_density = counted > 0 ? n * 1024 / counted : 0;
                k -= counted;
                p = utf8_boundary_after(p, p + n, e);
                continue;
            }
            by_characters_to = p + n;
        }
#endif
        // Characters up to the next byte below 0x80, or to where a block may
        // be counted again.
        do {
            p += length(p, e);
            --k;
        } while (k > 0 && p < e && static_cast<unsigned char>(*p) >= 0x80 &&
                 (p < by_characters_to || k < 32 || e - p < 32));
    }
    return p;
}

#if defined(SQAFN_ASCII_RUN_AVX2)
// Reverses the characters that begin in windows of 12 bytes from the boundary
// k, two windows a step, each by two shuffles of its 16 bytes (a character
// that begins in a window ends inside its 16 bytes). In window coordinates a
// byte j of the character [s, t) takes byte s + t - 1 - j (its mirror inside
// the character, s the last start at or before j and t the first after it);
// the window is then turned round and moved up by its first start a, so that
// its characters end at the top of a 16-byte store ending at out + n - a. The
// bytes the store puts below its characters belong to later characters, which
// are stored after it (or by the walk that follows).
// Each window checks its own text: every start in its first 12 bytes must be
// followed by the next start exactly as many bytes on as its lead announces
// (1 for a byte below 0x80), which chains each window's last character to the
// first start of the next. The windows stop at the first window that fails,
// at one all of bytes below 0x80 (runs of them go faster by copy_reversed) or
// when a 32-byte load would pass n; the first boundary of the next window is
// returned, and *ascii says whether they stopped at a step of ASCII. A byte
// F8-FF seen anywhere (a lead of 4 by its nibble, but 1 in the measure) makes
// the answer k, as if nothing was placed.
[[gnu::target("avx2")]] inline int utf8_reverse_windows(char* out, const char* in, int k, int n,
                                                        bool* ascii) noexcept
{
    const __m256i iota = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0,
                                          1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m256i mirrored = _mm256_sub_epi8(_mm256_set1_epi8(-1), iota); // 255 - j
    // The bytes a byte announces by its high nibble; 0 for a continuation byte.
    const __m256i announced = _mm256_setr_epi8(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 3, 4, 1, 1,
                                               1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 3, 4);
    // turn[3 - a + i] = 15 + a - i: the window turned round and moved up by a.
    static constexpr char turn[19] = {18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
                                      8,  7,  6,  5,  4,  3,  2,  1,  0};
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6); // bytes 0-15, 12-27
    *ascii = false;
    if (is_continuation(in[k])) return k;
    __m256i highest = _mm256_setzero_si256();
    int x = k;
    for (; x + 32 <= n; x += 24) {
        const __m256i v = _mm256_permutevar8x32_epi32(load_avx2(in + x), lanes);
        const __m256i starts = _mm256_cmpgt_epi8(v, _mm256_set1_epi8(static_cast<char>(0xBF)));
        const auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(starts));
        if (bits == ~0u && _mm256_movemask_epi8(v) == 0) {
            *ascii = true;
            break;
        }
        // s: the largest start index in j-3..j.
        __m256i s = _mm256_and_si256(starts, iota);
        s = _mm256_max_epu8(s, _mm256_slli_si256(s, 1));
        s = _mm256_max_epu8(s, _mm256_slli_si256(s, 2));
        // 255 - t: the largest 255 - start in j+1..j+4 (0 where there is none).
        __m256i u = _mm256_and_si256(starts, mirrored);
        u = _mm256_max_epu8(u, _mm256_srli_si256(u, 1));
        u = _mm256_max_epu8(u, _mm256_srli_si256(u, 2));
        u = _mm256_srli_si256(u, 1);
        // t - j against the bytes the lead at j announces, for the starts in
        // the first 12 bytes of each window.
        const __m256i lengths = _mm256_shuffle_epi8(
            announced, _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F)));
        const auto fits = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_sub_epi8(mirrored, u), lengths)));
        if ((bits & ~fits & 0x0FFF0FFFu) != 0) break;
        highest = _mm256_max_epu8(highest, v);
        // s + t - 1 - j, as bytes that wrap.
        const __m256i mirror =
            _mm256_sub_epi8(_mm256_add_epi8(s, _mm256_set1_epi8(-2)), _mm256_add_epi8(u, iota));
        // The first start of each window is in its first four bytes: the
        // window before placed a character that ends there, or x is k.
        const int a0 = __builtin_ctz(bits | 8u), a1 = __builtin_ctz(bits >> 16 | 8u);
        const __m256i shift = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(turn + 3 - a1),
                                                  reinterpret_cast<const __m128i*>(turn + 3 - a0));
        const __m256i r = _mm256_shuffle_epi8(v, _mm256_shuffle_epi8(mirror, shift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - x - a0 - 16),
                         _mm256_castsi256_si128(r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - x - 12 - a1 - 16),
                         _mm256_extracti128_si256(r, 1));
    }
    const __m256i wide = _mm256_subs_epu8(highest, _mm256_set1_epi8(static_cast<char>(0xF7)));
    if (!_mm256_testz_si256(wide, wide)) {
        *ascii = false;
        return k;
    }
    while (x < n && is_continuation(in[x])) ++x;
    return x;
}
#endif

// REVERSESTR's first part: where the text is well formed from its start and
// not nearly all one-byte characters (whose runs go faster), its characters
// are placed by windows, and runs of one-byte characters by copy_reversed, up
// to a boundary that is returned (0: nothing placed); the caller walks the
// rest, from the first window that found the text ill formed or the last
// bytes the windows do not reach.
inline int utf8_measure::reverse_prefix(char* out, const char* in, int n) noexcept
{
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (n >= 64 && has_avx2()) {
        // Text mostly of one-byte characters goes faster by runs: its first
        // 64 bytes tell it.
        const int head = utf8_count_well_formed_avx2(in, 64);
        if (head < 0 || head > 60) return 0;
        int k = 0;
        for (bool ascii = true; ascii && n - k >= 32;) {
            k = utf8_reverse_windows(out, in, k, n, &ascii);
            if (ascii) {
                const int run = ascii_run(in + k, in + n);
                copy_reversed(out + n - k, in + k, run);
                k += run;
            }
        }
        return k;
    }
#endif
    (void)out;
    (void)in;
    (void)n;
    return 0;
}

// The bytes a UTF-8 lead announces: 1 for any byte that is no lead.
inline int utf8_announced(char c) noexcept
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
}

// Where the last k characters of [p, e) begin (all of it when it has fewer),
// found from the end. e is a boundary, and the character before a boundary q
// is the one of the nearest lead within the four bytes before q (only
// continuation bytes between) when that lead announces at least the bytes up
// to q (it cannot announce more and end before q: q would then be inside
// it), else the byte before q alone. Runs of bytes below 0x80 go a word at a
// time.
inline const char* utf8_last_counted(const char* p, const char* e, int k) noexcept;

inline const char* utf8_measure::last(const char* p, const char* e, int k) noexcept
{
    // Many characters back: counted forwards by blocks instead.
    if (k >= 64 && e - p > k) return utf8_last_counted(p, e, k);
    const char* q = e;
    while (k > 0 && q > p) {
        if (static_cast<unsigned char>(q[-1]) < 0x80) {
            for (uint64_t w; k >= 8 && q - p >= 8; q -= 8, k -= 8) {
                std::memcpy(&w, q - 8, sizeof w);
                if (w & 0x8080808080808080ull) break;
            }
            while (k > 0 && q > p && static_cast<unsigned char>(q[-1]) < 0x80) --q, --k;
            continue;
        }
        const char* j = q - 1;
        if (is_continuation(*j)) {
            const char* lead = j;
            while (lead > p && q - lead < 4 && is_continuation(*lead)) --lead;
            if (!is_continuation(*lead) && utf8_announced(*lead) >= q - lead) j = lead;
        }
        q = j;
        --k;
    }
    return q;
}

// From the boundary q towards at (at <= e), whole blocks of 32 bytes at a
// time while they are well formed: the first boundary at or after the last
// block counted, and the characters passed added to passed; q itself when no
// block was counted (fewer than 32 bytes to at, no AVX2, or ill-formed text,
// which is then left to a walk by characters).
inline const char* utf8_blocks_toward(const char* q, const char* at, const char* e,
                                      int& passed) noexcept
{
#if defined(SQAFN_ASCII_RUN_AVX2)
    const int n = static_cast<int>(at - q) & ~31;
    if (n >= 32 && has_avx2())
        if (const int counted = utf8_count_well_formed_avx2(q, n); counted >= 0) {
            passed += counted;
            return utf8_boundary_after(q, q + n, e);
        }
#else
    (void)at;
    (void)e;
    (void)passed;
#endif
    return q;
}

// utf8_measure::last for many characters: every byte that is no continuation
// byte begins a character, so the first one at or before 4k bytes from the end
// (p at the latest) is a boundary with at least k characters after it. Those
// are counted forwards, by blocks while well formed, and all but the last k
// are skipped.
inline const char* utf8_last_counted(const char* p, const char* e, int k) noexcept
{
    const char* from = e - p > int64_t{4} * k ? e - int64_t{4} * k : p;
    while (from > p && is_continuation(*from)) --from;
    int total = 0;
    for (const char* q = utf8_blocks_toward(from, e, e, total); q < e; ++total)
        q += utf8_measure::length(q, e);
    return total <= k ? from : utf8_measure::skip(from, e, total - k);
}

// ---- Shift_JIS and EUC-JP by blocks ---------------------------------------------
//
// A byte of the pair class that begins a character takes the next byte, which
// then begins nothing, whatever it is. So from a boundary, in a run of pair-
// class bytes the characters begin at every second byte, and the byte after
// a run begins one when the run is even. Two places are always boundaries: the
// start of the text, and (in Shift_JIS) the byte after any byte outside the
// pair class, which ends a character whether it stands alone or is a second
// byte. In EUC-JP the same holds after a byte outside the pair class other
// than 8F, unless the byte before that one is 8F (it may be the middle of
// three).

#if defined(SQAFN_ASCII_RUN_AVX2)
// In [lo, hi] (unsigned) as a mask of bytes.
[[gnu::target("avx2")]] inline __m256i bytes_in_avx2(__m256i b, unsigned char lo,
                                                     unsigned char hi) noexcept
{
    const __m256i d = _mm256_sub_epi8(b, _mm256_set1_epi8(static_cast<char>(lo)));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(static_cast<char>(hi - lo))), d);
}

// The bits of the pair-class bytes of the 32 at x.
template <class M>
[[gnu::target("avx2")]] inline uint32_t pair_bits_avx2(const char* x) noexcept
{
    const __m256i b = load_avx2(x);
    __m256i in;
    if constexpr (M::has_three)
        in = _mm256_or_si256(bytes_in_avx2(b, 0xA1, 0xFE),
                             _mm256_cmpeq_epi8(b, _mm256_set1_epi8(static_cast<char>(0x8E))));
    else
        in = _mm256_or_si256(bytes_in_avx2(b, 0x81, 0x9F), bytes_in_avx2(b, 0xE0, 0xFC));
    return static_cast<uint32_t>(_mm256_movemask_epi8(in));
}

// The bits of the bytes of the 64 at x that begin no character, given how
// many at its start belong to one begun before (carry, 0 to 2, updated for the
// next 64). In each run of pair-class bytes from a boundary, the second bytes
// are those that follow a first byte at an odd distance from the run's start,
// found by one addition over all runs at once. EUC-JP's 8F is in the pair
// class for that; each one that begins a character then takes one byte more,
// and the runs are found again from the byte after it.
template <class M>
[[gnu::target("avx2")]] inline uint64_t pair_seconds_avx2(const char* x, uint64_t& carry) noexcept
{
    uint64_t pairs = pair_bits_avx2<M>(x) | uint64_t{pair_bits_avx2<M>(x + 32)} << 32;
    uint64_t threes = 0;
    if constexpr (M::has_three) {
        const __m256i three = _mm256_set1_epi8(static_cast<char>(0x8F));
        threes =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(load_avx2(x), three))) |
            uint64_t{static_cast<uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(load_avx2(x + 32), three)))}
                << 32;
        pairs |= threes;
    }
    const uint64_t even = 0x5555555555555555ull;
    uint64_t seconds = (uint64_t{1} << carry) - 1; // the bytes of a character begun before
    for (int base = static_cast<int>(carry);;) {
        const uint64_t from = ~uint64_t{0} << base;
        const uint64_t leads = pairs & from, follows = leads << 1;
        const uint64_t odd_starts = leads & ~even & ~follows;
        uint64_t even_runs;
        const bool over = __builtin_add_overflow(odd_starts, leads, &even_runs);
        const uint64_t found = (even ^ even_runs << 1) & follows;
        const uint64_t begun = threes & from & ~found; // 8F that begin a character
        if (begun == 0) {
            carry = over ? 1 : 0;
            return seconds | found;
        }
        // Up to that 8F's second byte as the runs have it; its third byte begins nothing.
        const int i = __builtin_ctzll(begun);
        seconds |= i >= 62 ? found : found & ((uint64_t{4} << i) - 1);
        if (i >= 62) {
            carry = static_cast<uint64_t>(i - 61);
            return seconds;
        }
        seconds |= uint64_t{1} << (i + 2);
        base = i + 3;
        if (base == 64) {
            carry = 0;
            return seconds;
        }
    }
}
#endif

// The first byte of the run of pair-class bytes that ends at q (q when the
// byte before q is none), not before p: 32 bytes a step while they all are.
template <class M>
inline const char* pair_run_start(const char* p, const char* q) noexcept
{
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (q - p >= 32 && M::pair_class(q[-1]) && has_avx2()) {
        while (q - p >= 32) {
            const uint32_t other = ~pair_bits_avx2<M>(q - 32);
            if (other != 0) return q - 32 + (32 - __builtin_clz(other));
            q -= 32;
        }
    }
#endif
    while (q > p && M::pair_class(q[-1])) --q;
    return q;
}

// Whether the start q of a pair-class run (the byte before it outside the
// class) is a boundary by the rules above.
template <class M>
inline bool pair_run_begins_character(const char* p, const char* q) noexcept
{
    if (q == p || !M::has_three) return true;
    return static_cast<unsigned char>(q[-1]) != 0x8F &&
           (q - 1 == p || static_cast<unsigned char>(q[-2]) != 0x8F);
}

// A boundary at or before q (p at the latest) from which a walk forwards is
// sure to be right: the start of the nearest pair-class run that is one.
template <class M>
inline const char* pair_sync_before(const char* p, const char* q) noexcept
{
    for (;;) {
        q = pair_run_start<M>(p, q);
        if (pair_run_begins_character<M>(p, q)) return q;
        --q;
    }
}

// From the boundary p, the place after j characters (e if there are fewer),
// and in *passed the characters passed: 64 bytes a step by the masks above,
// the last bytes character by character.
template <class M>
inline const char* pair_skip(const char* p, const char* e, int j, int* passed) noexcept
{
    int n = 0;
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (e - p >= 64 && has_avx2()) {
        uint64_t carry = 0;
        while (e - p >= 64 && n < j) {
            uint64_t starts = ~pair_seconds_avx2<M>(p, carry);
            const int c = __builtin_popcountll(starts);
            if (n + c > j) {
                for (int k = j - n; k > 0; --k) starts &= starts - 1;
                *passed = j;
                return p + __builtin_ctzll(starts);
            }
            n += c;
            p += 64;
        }
        p += carry; // past the bytes of a character begun before
        if (p > e) p = e;
    }
#endif
    for (; p < e && n < j; ++n) p += M::length(p, e);
    *passed = n;
    return p;
}

// Where the last k characters begin: from a boundary at least as many
// characters back (a character has at most 2 bytes, or 3 in EUC-JP), the
// characters to e are counted and all but the last k passed again. When the
// run of pair-class bytes that ends at e holds them, they are its last pairs
// (the last byte alone when the run is odd, a lead cut by the end).
template <class M>
inline const char* pair_last(const char* p, const char* e, int k) noexcept
{
    if (k <= 0) return e;
    if (e - p <= k) return p;
    const char* run = pair_run_start<M>(p, e);
    if (pair_run_begins_character<M>(p, run) && (e - run + 1) / 2 >= k)
        return e - 2 * int64_t{k} + ((e - run) & 1);
    const int64_t most = M::has_three ? 3 : 2;
    const char* from = e - p > most * k ? pair_sync_before<M>(p, e - most * k) : p;
    int total;
    pair_skip<M>(from, e, INT32_MAX, &total);
    if (total <= k) return from;
    int passed;
    return pair_skip<M>(from, e, total - k, &passed);
}

#if defined(SQAFN_ASCII_RUN_AVX2)
// A byte mask from 32 bits.
[[gnu::target("avx2")]] inline __m256i bytes_of_bits_avx2(uint32_t m) noexcept
{
    const __m256i spread =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(m)),
                            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bit = _mm256_set1_epi64x(static_cast<int64_t>(0x8040201008040201ull));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// The 32 bytes at x turned round into the 32 that end at out_end, each
// character's bytes kept in their order: before the bytes turn round, a byte
// takes the one 1 or 2 after it (bits in ahead1, ahead2: the first byte of a
// character of 2 or 3) or before it (back1, back2: its last byte).
template <bool Three>
[[gnu::target("avx2")]] inline void
reverse_characters_avx2(char* out_end, const char* x, __m256i back1, __m256i back2, uint32_t ahead1,
                        uint32_t ahead2, uint32_t to_back1, uint32_t to_back2) noexcept
{
    __m256i w = _mm256_blendv_epi8(load_avx2(x), back1, bytes_of_bits_avx2(to_back1));
    w = _mm256_blendv_epi8(w, load_avx2(x + 1), bytes_of_bits_avx2(ahead1));
    if (Three && (ahead2 | to_back2) != 0) {
        w = _mm256_blendv_epi8(w, back2, bytes_of_bits_avx2(to_back2));
        w = _mm256_blendv_epi8(w, load_avx2(x + 2), bytes_of_bits_avx2(ahead2));
    }
    const __m256i turn = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                          14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    w = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(w, 0x4E), turn);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out_end - 32), w);
}

// REVERSESTR by blocks of 64 bytes while 66 are left: each block's bytes are
// turned round with each character's bytes kept in order (one across the
// blocks' edge is placed in part by each). Returns where the character begins
// that the last block began and did not end, or the end of the blocks: the
// caller's walk goes on from there.
template <class M>
[[gnu::target("avx2")]] inline int pair_reverse_blocks_avx2(char* out, const char* in,
                                                            int n) noexcept
{
    int x = 0;
    uint64_t carry = 0, back1_in = 0, back2_in = 0; // last bytes of characters begun before
    // The first block's bytes before the text are never taken: zeros.
    const __m256i first = load_avx2(in);
    const __m256i before = _mm256_permute2x128_si256(_mm256_setzero_si256(), first, 0x21);
    __m256i back1 = _mm256_alignr_epi8(first, before, 15),
            back2 = _mm256_alignr_epi8(first, before, 14);
    while (n - x >= 66) {
        const uint64_t starts = ~pair_seconds_avx2<M>(in + x, carry);
        // The starts with the next block's first one (after carry bytes).
        const unsigned __int128 ahead = starts | static_cast<unsigned __int128>(1) << (64 + carry);
        const auto next1 = static_cast<uint64_t>(ahead >> 1),
                   next2 = static_cast<uint64_t>(ahead >> 2),
                   next3 = static_cast<uint64_t>(ahead >> 3);
        const uint64_t ahead1 = starts & ~next1 & next2;          // first of two
        const uint64_t ahead2 = starts & ~next1 & ~next2 & next3; // first of three
        const uint64_t to_back1 = ahead1 << 1 | back1_in, to_back2 = ahead2 << 2 | back2_in;
        back1_in = ahead1 >> 63;
        back2_in = ahead2 >> 62;
        if (x > 0) {
            back1 = load_avx2(in + x - 1);
            back2 = load_avx2(in + x - 2);
        }
        reverse_characters_avx2<M::has_three>(
            out + n - x, in + x, back1, back2, static_cast<uint32_t>(ahead1),
            static_cast<uint32_t>(ahead2), static_cast<uint32_t>(to_back1),
            static_cast<uint32_t>(to_back2));
        reverse_characters_avx2<M::has_three>(
            out + n - x - 32, in + x + 32, load_avx2(in + x + 31), load_avx2(in + x + 30),
            static_cast<uint32_t>(ahead1 >> 32), static_cast<uint32_t>(ahead2 >> 32),
            static_cast<uint32_t>(to_back1 >> 32), static_cast<uint32_t>(to_back2 >> 32));
        x += 64;
    }
    // A character across the last edge began 1 byte before it, or 2 when it
    // has three bytes and its third is the first after the edge.
    if (carry == 0) return x;
    return x - ((back2_in & 1) != 0 ? 2 : 1);
}
#endif

template <class M>
inline int pair_reverse_prefix(char* out, const char* in, int n) noexcept
{
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (n >= 66 && has_avx2()) return pair_reverse_blocks_avx2<M>(out, in, n);
#endif
    (void)out;
    (void)in;
    (void)n;
    return 0;
}

inline const char* sjis_measure::last(const char* p, const char* e, int k) noexcept
{
    return pair_last<sjis_measure>(p, e, k);
}
inline const char* eucjp_measure::last(const char* p, const char* e, int k) noexcept
{
    return pair_last<eucjp_measure>(p, e, k);
}
inline int sjis_measure::reverse_prefix(char* out, const char* in, int n) noexcept
{
    return pair_reverse_prefix<sjis_measure>(out, in, n);
}
inline int eucjp_measure::reverse_prefix(char* out, const char* in, int n) noexcept
{
    return pair_reverse_prefix<eucjp_measure>(out, in, n);
}

} // namespace sqafn

// The length of a run of bytes below 0x80 (ASCII), counted a vector or a word
// at a time (AVX2 vectors where the processor has them). In every server character set the library serves, such a byte
// is a character of one byte, so a walk passes the run without asking the host.
// Whether a range is all such bytes, a copy that tests as it goes, a plain
// copy by aligned vector stores, and the reversal of a run, a vector at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif
// AVX2 where the processor has it, chosen at run time, for long runs.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#  include <immintrin.h>
#  define SQAFN_ASCII_RUN_AVX2 1
#endif

namespace sqafn {

// The number of zero bytes of the word x at its start in memory order (8 when
// x is 0), and at its end.
inline int leading_zero_bytes(uint64_t x) noexcept
{
    if (!x) return 8;
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_ctzll(x) / 8;
    else
        return __builtin_clzll(x) / 8;
}
inline int trailing_zero_bytes(uint64_t x) noexcept
{
    if (!x) return 8;
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_clzll(x) / 8;
    else
        return __builtin_ctzll(x) / 8;
}

// The number of bytes below 0x80 at the start of the 8 bytes w holds in
// memory order: up to the first byte with its high bit set, 8 without one.
inline int ascii_prefix(uint64_t w) noexcept
{
    return leading_zero_bytes(w & 0x8080808080808080ull);
}

// Eight bytes a step: the high bit of every byte is tested at once.
inline int ascii_run_portable(const char* p, const char* e) noexcept
{
    const char* const start = p;
    for (uint64_t w; e - p >= 8; p += 8) {
        std::memcpy(&w, p, sizeof w);
        if (int run = ascii_prefix(w); run < 8) return static_cast<int>(p - start) + run;
    }
    while (p < e && static_cast<unsigned char>(*p) < 0x80) ++p;
    return static_cast<int>(p - start);
}

#if defined(__SSE2__)
// Sixteen bytes a step: the sign bits of the bytes form a mask.
inline int ascii_run_sse2(const char* p, const char* e) noexcept
{
    const char* const start = p;
    auto load = [](const char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    // Four vectors a step while no byte of them has its high bit set.
    for (; e - p >= 64; p += 64) {
        __m128i any = _mm_or_si128(_mm_or_si128(load(p), load(p + 16)),
                                   _mm_or_si128(load(p + 32), load(p + 48)));
        if (_mm_movemask_epi8(any)) break;
    }
    for (; e - p >= 16; p += 16) {
        if (int mask = _mm_movemask_epi8(load(p)))
            return static_cast<int>(p - start) + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return static_cast<int>(p - start) + ascii_run_portable(p, e);
}
#endif

#if defined(SQAFN_ASCII_RUN_AVX2)
// Thirty-two bytes a step, four vectors at once while none has a high byte;
// the rest of fewer than 32 bytes by SSE2 and words.
[[gnu::target("avx2")]] inline int ascii_run_avx2(const char* p, const char* e) noexcept
{
    const char* const start = p;
    for (; e - p >= 128; p += 128) {
        const __m256i* v = reinterpret_cast<const __m256i*>(p);
        __m256i any =
            _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1)),
                            _mm256_or_si256(_mm256_loadu_si256(v + 2), _mm256_loadu_si256(v + 3)));
        if (_mm256_movemask_epi8(any)) break;
    }
    for (; e - p >= 32; p += 32) {
        if (int mask =
                _mm256_movemask_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))))
            return static_cast<int>(p - start) + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return static_cast<int>(p - start) + ascii_run_sse2(p, e);
}

// Whether the processor runs AVX2; asked of the C runtime's processor model.
inline bool has_avx2() noexcept { return __builtin_cpu_supports("avx2"); }
#endif

// The number of bytes below 0x80 from p on, at most e - p.
inline int ascii_run(const char* p, const char* e) noexcept
{
    // Text of multibyte characters mostly has no run at all, or a short one:
    // a byte, then a word, answer before any vector is loaded.
    if (p == e || static_cast<unsigned char>(*p) >= 0x80) return 0;
    if (e - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if (int run = ascii_prefix(w); run < 8) return run;
    }
#if defined(SQAFN_ASCII_RUN_AVX2)
    // A run this long pays for the wider vectors.
    if (e - p >= 256 && has_avx2()) return ascii_run_avx2(p, e);
#endif
#if defined(__SSE2__)
    return ascii_run_sse2(p, e);
#else
    return ascii_run_portable(p, e);
#endif
}

// Whether every byte of [p, e) is below 0x80. Only the answer is wanted, not
// where a high byte is, so a block of vectors is ORed together and tested once;
// text that is not ASCII mostly fails at its first byte or its first block.
inline bool all_ascii_portable(const char* p, const char* e) noexcept
{
    constexpr uint64_t high = 0x8080808080808080ull;
    uint64_t w;
    for (; e - p >= 32; p += 32) {
        uint64_t any = 0;
        for (int k = 0; k < 32; k += 8) {
            std::memcpy(&w, p + k, sizeof w);
            any |= w;
        }
        if (any & high) return false;
    }
    for (; e - p >= 8; p += 8) {
        std::memcpy(&w, p, sizeof w);
        if (w & high) return false;
    }
    unsigned char any = 0;
    for (; p < e; ++p) any |= static_cast<unsigned char>(*p);
    return any < 0x80;
}

#if defined(__SSE2__)
inline bool all_ascii_sse2(const char* p, const char* e) noexcept
{
    auto load = [](const char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    for (; e - p >= 64; p += 64) {
        __m128i any = _mm_or_si128(_mm_or_si128(load(p), load(p + 16)),
                                   _mm_or_si128(load(p + 32), load(p + 48)));
        if (_mm_movemask_epi8(any)) return false;
    }
    return all_ascii_portable(p, e);
}
#endif

#if defined(SQAFN_ASCII_RUN_AVX2)
[[gnu::target("avx2")]] inline __m256i load_avx2(const char* q) noexcept
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
}
[[gnu::target("avx2")]] inline __m256i or_avx2(__m256i a, __m256i b) noexcept
{
    return _mm256_or_si256(a, b);
}

// Eight vectors (256 bytes) a test. The loads fall on 32-byte boundaries
// (after one unaligned vector at p when p is not on one), so none of them
// spans two cache lines; fewer than 256 bytes left go by vectors ORed
// together, the last one ending at e (it may overlap the one before).
[[gnu::target("avx2")]] inline bool all_ascii_avx2(const char* p, const char* e) noexcept
{
    if (e - p < 64) return all_ascii_sse2(p, e);
    __m256i head = _mm256_setzero_si256();
    if (const int skew = static_cast<int>(reinterpret_cast<uintptr_t>(p) & 31)) {
        head = load_avx2(p);
        p += 32 - skew;
    }
    for (; e - p >= 256; p += 256) {
        __m256i a = or_avx2(or_avx2(load_avx2(p), load_avx2(p + 32)),
                            or_avx2(load_avx2(p + 64), load_avx2(p + 96)));
        __m256i b = or_avx2(or_avx2(load_avx2(p + 128), load_avx2(p + 160)),
                            or_avx2(load_avx2(p + 192), load_avx2(p + 224)));
        if (_mm256_movemask_epi8(or_avx2(head, or_avx2(a, b)))) return false;
    }
    __m256i any = or_avx2(head, load_avx2(e - 32));
    for (; e - p > 32; p += 32) any = or_avx2(any, load_avx2(p));
    return _mm256_movemask_epi8(any) == 0;
}
#endif

inline bool all_ascii(const char* p, const char* e) noexcept
{
    if (p == e) return true;
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (e - p >= 256 && has_avx2()) return all_ascii_avx2(p, e);
#endif
#if defined(__SSE2__)
    return all_ascii_sse2(p, e);
#else
    return all_ascii_portable(p, e);
#endif
}

// Copies the n bytes at in to out (not overlapping) and says whether all of
// them are below 0x80: the test rides along with the copy, a vector at a time.
inline bool copy_ascii_portable(char* out, const char* in, int n) noexcept
{
    unsigned char high = 0;
    for (int j = 0; j < n; ++j) {
        high |= static_cast<unsigned char>(in[j]);
        out[j] = in[j];
    }
    return high < 0x80;
}

#if defined(__SSE2__)
inline bool copy_ascii_sse2(char* out, const char* in, int n) noexcept
{
    __m128i any = _mm_setzero_si128();
    int j = 0;
    for (; n - j >= 16; j += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j));
        any = _mm_or_si128(any, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), v);
    }
    return copy_ascii_portable(out + j, in + j, n - j) && _mm_movemask_epi8(any) == 0;
}
#endif

#if defined(SQAFN_ASCII_RUN_AVX2)
// After one unaligned vector, the stores fall on 32-byte boundaries of out, so
// none of them splits a cache line.
[[gnu::target("avx2")]] inline bool copy_ascii_avx2(char* out, const char* in, int n) noexcept
{
    if (n < 64) return copy_ascii_sse2(out, in, n);
    __m256i any = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), any);
    int j = 32 - static_cast<int>(reinterpret_cast<uintptr_t>(out) & 31);
    for (; n - j >= 64; j += 64) {
        const __m256i* v = reinterpret_cast<const __m256i*>(in + j);
        __m256i a = _mm256_loadu_si256(v), b = _mm256_loadu_si256(v + 1);
        any = _mm256_or_si256(any, _mm256_or_si256(a, b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j + 32), b);
    }
    return copy_ascii_sse2(out + j, in + j, n - j) && _mm256_movemask_epi8(any) == 0;
}
#endif

inline bool copy_ascii(char* out, const char* in, int n) noexcept
{
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (n >= 256 && has_avx2()) return copy_ascii_avx2(out, in, n);
#endif
#if defined(__SSE2__)
    return copy_ascii_sse2(out, in, n);
#else
    return copy_ascii_portable(out, in, n);
#endif
}

#if defined(SQAFN_ASCII_RUN_AVX2)
// copy_ascii_after for n >= 128 and h >= 128: 128 bytes of the copy and 128
// bytes of the head a step, the stores on 32-byte boundaries of out; what is
// left of either afterwards by the plain forms.
[[gnu::target("avx2")]] inline bool copy_ascii_after_avx2(char* out, const char* in, int n,
                                                          const char* head, int h) noexcept
{
    const __m256i first = load_avx2(in);
    __m256i any = or_avx2(first, load_avx2(head));
    int j = 32 - static_cast<int>(reinterpret_cast<uintptr_t>(out) & 31);
    const char* const head_end = head + h;
    head += j;
    for (; n - j >= 128 && head_end - head >= 128; j += 128, head += 128) {
        const char* q = in + j;
        __m256i a = load_avx2(q), b = load_avx2(q + 32), c = load_avx2(q + 64),
                d = load_avx2(q + 96);
        __m256i x = or_avx2(or_avx2(load_avx2(head), load_avx2(head + 32)),
                            or_avx2(load_avx2(head + 64), load_avx2(head + 96)));
        any = or_avx2(any, or_avx2(or_avx2(or_avx2(a, b), or_avx2(c, d)), x));
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + j), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + j + 32), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + j + 64), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + j + 96), d);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), first);
    return _mm256_movemask_epi8(any) == 0 && all_ascii(head, head_end) &&
           copy_ascii(out + j, in + j, n - j);
}
#endif

// Copies the n bytes at in to out (not overlapping) and says whether they and
// the h bytes at head are all below 0x80. The head is read in the copy's own
// loop, where the loads have room beside the stores, rather than before it.
inline bool copy_ascii_after(char* out, const char* in, int n, const char* head, int h) noexcept
{
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (n >= 128 && h >= 128 && has_avx2()) return copy_ascii_after_avx2(out, in, n, head, h);
#endif
    return all_ascii(head, head + h) && copy_ascii(out, in, n);
}

#if defined(SQAFN_ASCII_RUN_AVX2)
// Copies n >= 32 bytes (not overlapping): one unaligned vector, then stores
// on 32-byte boundaries of out, and a last vector ending at out + n.
[[gnu::target("avx2")]] inline void copy_bytes_avx2(char* out, const char* in, int n) noexcept
{
    const __m256i first = load_avx2(in), last = load_avx2(in + n - 32);
    int j = 32 - static_cast<int>(reinterpret_cast<uintptr_t>(out) & 31);
    for (; n - j >= 64; j += 64) {
        __m256i a = load_avx2(in + j), b = load_avx2(in + j + 32);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + j), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + j + 32), b);
    }
    if (n - j >= 32) _mm256_store_si256(reinterpret_cast<__m256i*>(out + j), load_avx2(in + j));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 32), last);
}
#endif

// Copies the n bytes at in to out (not overlapping). Long copies go by vectors
// with aligned stores, which on some processors beat the C library's copy of
// a few kilobytes (a string instruction there); short ones by memcpy.
inline void copy_bytes(char* out, const char* in, int n) noexcept
{
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (n >= 256 && has_avx2()) return copy_bytes_avx2(out, in, n);
#endif
    std::memcpy(out, in, static_cast<size_t>(n));
}

// Copies the n bytes at in to the n bytes that end at out_end, in reverse
// order: sixteen at a time, reversed within a vector by shuffles.
inline void copy_reversed(char* out_end, const char* in, int n) noexcept
{
    int j = 0;
#if defined(__SSE2__)
    for (; n - j >= 16; j += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j));
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out_end - j - 16), v);
    }
#endif
    for (; j < n; ++j) out_end[-1 - j] = in[j];
}

} // namespace sqafn

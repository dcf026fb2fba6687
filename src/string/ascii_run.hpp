// The length of a run of bytes below 0x80 (ASCII), counted a vector or a word
// at a time (AVX2 vectors where the processor has them). In every server character set the library serves, such a byte
// is a character of one byte, so a walk passes the run without asking the host.
// And the reversal of a run of one-byte characters, a vector at a time.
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

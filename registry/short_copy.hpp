// Short copies in a few word moves: most values a query passes are tens of
// bytes, where a call of memcpy or memset costs more than the copy. Longer
// values take memcpy and memset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif

namespace sqafn_registry {

// W bytes at `to`, from `from` at any alignment, or zeros (W is a constant:
// one move; 16 is the widest that stays in a register without AVX).
template <size_t W, bool Zero>
__attribute__((always_inline)) inline void put_word(unsigned char* to, const unsigned char* from)
{
    if constexpr (Zero) {
        __builtin_memset(to, 0, W);
    } else {
        unsigned char w[W];
        __builtin_memcpy(w, from, W);
        __builtin_memcpy(to, w, W);
    }
}

// n bytes (at most 64) at `to`, copied from `from` or zeros. Two moves of W
// bytes, the first and the last W, cover any n in W..2W without touching a
// byte outside either range; 32..64 takes two such pairs of 16.
template <bool Zero>
__attribute__((always_inline)) inline void put_short(unsigned char* to, const unsigned char* from,
                                                     size_t n)
{
    if (n >= 32) {
        put_word<16, Zero>(to, from);
        put_word<16, Zero>(to + 16, from + 16);
        put_word<16, Zero>(to + n - 32, from + n - 32);
        put_word<16, Zero>(to + n - 16, from + n - 16);
    } else if (n >= 16) {
        put_word<16, Zero>(to, from);
        put_word<16, Zero>(to + n - 16, from + n - 16);
    } else if (n >= 8) {
        put_word<8, Zero>(to, from);
        put_word<8, Zero>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        put_word<4, Zero>(to, from);
        put_word<4, Zero>(to + n - 4, from + n - 4);
    } else if (n >= 2) {
        put_word<2, Zero>(to, from);
        put_word<2, Zero>(to + n - 2, from + n - 2);
    } else if (n) {
        put_word<1, Zero>(to, from);
    }
}

#if defined(__SSE2__)
// The first k bytes (0 to 16) at `from` as one vector, zeros above them, put
// together from overlapping words that stay within the k bytes: the bytes two
// words both hold are the same, so or-ing them keeps them.
__attribute__((always_inline)) inline __m128i gather_16(const unsigned char* from, size_t k)
{
    uint64_t low = 0, high = 0;
    if (k >= 8) {
        uint64_t first, last;
        std::memcpy(&first, from, 8);
        std::memcpy(&last, from + k - 8, 8);
        const unsigned __int128 w = static_cast<unsigned __int128>(last) << (8 * (k - 8)) | first;
        low = static_cast<uint64_t>(w);
        high = static_cast<uint64_t>(w >> 64);
    } else if (k >= 4) {
        uint32_t first, last;
        std::memcpy(&first, from, 4);
        std::memcpy(&last, from + k - 4, 4);
        low = first | uint64_t{last} << (8 * (k - 4));
    } else if (k) {
        low = from[0] | uint64_t{from[k / 2]} << (8 * (k / 2)) |
              uint64_t{from[k - 1]} << (8 * (k - 1));
    }
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}
#endif

// n bytes (at most 64) at `to`, copied from `from`, as whole 16-byte stores,
// the last with zeros after the n bytes up to the next multiple of 16 (so
// `to` must have room for those). A reader whose loads each stay within one
// 16-byte piece gets its bytes straight from one store; the first and last
// words of put_short overlap, and a load that spans both waits until they
// reach the cache.
__attribute__((always_inline)) inline void put_in_pieces(unsigned char* to,
                                                         const unsigned char* from, size_t n)
{
#if defined(__SSE2__)
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), gather_16(from + i, n - i));
#else
    put_short<false>(to, from, n);
#endif
}

// n bytes from `source` to `to`.
__attribute__((always_inline)) inline void copy_bytes(unsigned char* to, const void* source,
                                                      size_t n)
{
    const auto* from = static_cast<const unsigned char*>(source);
    if (n > 64)
        std::memcpy(to, from, n);
    else
        put_short<false>(to, from, n);
}

// 64 zero bytes at `to`, in four moves.
__attribute__((always_inline)) inline void zero_64_bytes(unsigned char* to)
{
    put_word<16, true>(to, to);
    put_word<16, true>(to + 16, to);
    put_word<16, true>(to + 32, to);
    put_word<16, true>(to + 48, to);
}

// n zero bytes at `to`.
__attribute__((always_inline)) inline void zero_bytes(unsigned char* to, size_t n)
{
    if (n > 64)
        std::memset(to, 0, n);
    else
        put_short<true>(to, to, n); // the source is not read
}

} // namespace sqafn_registry

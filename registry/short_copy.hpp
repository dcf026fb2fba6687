// Short copies in a few word moves: most values a query passes are tens of
// bytes, where a call of memcpy or memset costs more than the copy. Longer
// values take memcpy and memset.
#pragma once

#include <cstddef>
#include <cstring>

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

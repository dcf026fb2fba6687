// Short copies in a few word moves: most values a query passes are tens of
// bytes, where a call of memcpy or memset costs more than the copy. Longer
// values take memcpy and memset.
#pragma once

#include <cstddef>
#include <cstring>

namespace sqafn_registry {

// A move of W bytes from and to any alignment (W is a constant: one move).
template <size_t W>
__attribute__((always_inline)) inline void move_word(unsigned char* to, const unsigned char* from)
{
    unsigned char w[W];
    __builtin_memcpy(w, from, W);
    __builtin_memcpy(to, w, W);
}

// n bytes from `source` to `to`. Up to 64 bytes, two moves of W bytes, the
// first and the last W, cover any n in W..2W without touching a byte outside
// either range.
__attribute__((always_inline)) inline void copy_bytes(unsigned char* to, const void* source,
                                                      size_t n)
{
    const auto* from = static_cast<const unsigned char*>(source);
    if (n > 64) {
        std::memcpy(to, from, n);
    } else if (n >= 32) {
        move_word<32>(to, from);
        move_word<32>(to + n - 32, from + n - 32);
    } else if (n >= 16) {
        move_word<16>(to, from);
        move_word<16>(to + n - 16, from + n - 16);
    } else if (n >= 8) {
        move_word<8>(to, from);
        move_word<8>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        move_word<4>(to, from);
        move_word<4>(to + n - 4, from + n - 4);
    } else if (n >= 2) {
        move_word<2>(to, from);
        move_word<2>(to + n - 2, from + n - 2);
    } else if (n) {
        to[0] = from[0];
    }
}

// n zero bytes at `to`: up to 64, copied from zeros by the same moves.
__attribute__((always_inline)) inline void zero_bytes(unsigned char* to, size_t n)
{
    static constexpr unsigned char zeros[64] = {};
    if (n > 64)
        std::memset(to, 0, n);
    else
        copy_bytes(to, zeros, n);
}

} // namespace sqafn_registry

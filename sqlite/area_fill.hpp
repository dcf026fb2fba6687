// Filling a workspace area with a short value in a few word moves: most texts
// a query passes are tens of bytes, where a call of memcpy or memset costs
// more than the copy. Longer values take memcpy and memset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "call_builder.hpp"

namespace sqafn_sqlite {

// Calls move.operator()<W>(at) for moves of W bytes at offsets that together
// cover the bytes 0..n-1 of a short value (n at most 64): the first and the
// last W bytes, W the widest that fits, so no move reaches past n.
template <class Move>
__attribute__((always_inline)) inline void cover(size_t n, Move move)
{
    auto first_and_last = [&]<size_t W>() {
        move.template operator()<W>(0);
        move.template operator()<W>(n - W);
    };
    if (n >= 32) {
        first_and_last.template operator()<32>();
    } else if (n >= 16) {
        first_and_last.template operator()<16>();
    } else if (n >= 8) {
        first_and_last.template operator()<8>();
    } else if (n >= 4) {
        first_and_last.template operator()<4>();
    } else if (n) {
        // 1 to 3 bytes: the first, the middle and the last.
        move.template operator()<1>(0);
        move.template operator()<1>(n / 2);
        move.template operator()<1>(n - 1);
    }
}

// n bytes from `source` to `to`.
__attribute__((always_inline)) inline void copy_bytes(unsigned char* to, const void* source,
                                                      size_t n)
{
    const auto* from = static_cast<const unsigned char*>(source);
    if (n > 64) return void(std::memcpy(to, from, n));
    cover(n, [&]<size_t W>(size_t at) {
        unsigned char w[W];
        __builtin_memcpy(w, from + at, W);
        __builtin_memcpy(to + at, w, W);
    });
}

// n zero bytes at `to`.
__attribute__((always_inline)) inline void zero_bytes(unsigned char* to, size_t n)
{
    if (n > 64) return void(std::memset(to, 0, n));
    cover(n, [&]<size_t W>(size_t at) {
        unsigned char w[W] = {};
        __builtin_memcpy(to + at, w, W);
    });
}

// What call_workspace::area::fill does, by the moves above: the value of n
// bytes behind a head of Head bytes, and zero behind it up to where an
// earlier value reached.
template <size_t Head>
__attribute__((always_inline)) inline void fill_area(sqafn_registry::call_workspace::area& a,
                                                     const void* value, size_t n)
{
    copy_bytes(a.bytes + Head, value, n);
    size_t end = Head + n;
    if (a.used > end) zero_bytes(a.bytes + end, a.used - end);
    a.used = end;
}

} // namespace sqafn_sqlite

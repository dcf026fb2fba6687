// How much of its first argument a call reads, for the front ends that lay
// out a long value: where the answer depends only on a leading part of it,
// the part is laid out instead of the whole (a copy that grows with the
// value), and the whole only where the part does not show the answer.
//   leading (LEFTSTR): the bytes of the first n characters and of the
//     character after them, n being argument 2;
//   search (POSSTR with two arguments): a first match in a leading part is
//     the first match of the whole, where accepted_part holds;
//   trim_leading (LTRIMS): the answer is the value from the first character
//     that is no blank, which a leading part shows where accepted_trim holds.
// Search and trim_leading call on the first part_bytes of a value of at least
// part_from bytes (2 parts), and again on the whole where the part does not
// show the answer: a search or trim of the part more. Measured on 200-byte
// values (sqlite_bench), POSSTR takes 0.77 of the time of a call on the whole
// for an early match and 1.12 for none, still under SQLite's instr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "entry_registry.hpp"

namespace sqafn_registry {

enum class part_read { whole, leading, search, trim_leading };

// By the entry point's stem (leftstr_m, posstr_c, ltrims_c_ebcdik); posstr2,
// posstr3, ltrimstr and the rest read the whole value.
constexpr part_read part_of(std::string_view stem)
{
    std::string_view base = stem.substr(0, stem.find('_'));
    return base == "leftstr"  ? part_read::leading
           : base == "posstr" ? part_read::search
           : base == "ltrims" ? part_read::trim_leading
                              : part_read::whole;
}

inline constexpr size_t part_bytes = 64;
static_assert(part_bytes % 2 == 0, "a part is whole 2-byte units for the national forms");

inline constexpr size_t part_from = 2 * part_bytes;

// The most bytes the host's character-length service gives one character
// (UTF-8 4, EUC-JP 3, Shift_JIS 2, UTF-16 4), and the most it reads to
// measure one: its answer for a character with at least this many bytes to
// the end is the same however many more there are.
inline constexpr size_t longest_character = 4;

// Whether the forms of variant v measure characters with the host.
constexpr bool measured_by_host(variant v) { return v == variant::m || v == variant::c_utf16; }

// LEFTSTR: the bytes of argument 1 whose walk gives the answer for n
// characters: n bytes or 2-byte units, or n + 1 characters of the longest
// length, so that each of the first n is measured with at least
// longest_character bytes to the end, as in the whole. All of it for an n
// outside 0..INT32_MAX, which fails whatever the value.
constexpr size_t leading_bytes(variant v, int64_t n)
{
    if (n < 0 || n > INT32_MAX) return SIZE_MAX;
    if (measured_by_host(v)) return (size_t(n) + 1) * longest_character;
    return v == variant::n ? 2 * size_t(n) : size_t(n);
}

// The bytes of a value of n bytes to lay out first.
constexpr size_t laid_out_first(part_read p, size_t n, size_t leading_limit)
{
    switch (p) {
    case part_read::leading: return n > leading_limit ? leading_limit : n;
    case part_read::search:
    case part_read::trim_leading: return n >= part_from ? part_bytes : n;
    default: return n;
    }
}

// POSSTR on a part of `part` bytes found position pos (0: none): whether that
// is the answer for the whole value. A match lies inside the part; a form that
// measures with the host stepped over the characters before it with at least
// longest_character bytes to the end of the part where pos characters of the
// longest length fit in it.
constexpr bool accepted_part(variant v, int32_t pos, size_t part)
{
    if (pos < 1) return false;
    return !measured_by_host(v) || size_t(pos) * longest_character <= part;
}

// LTRIMS on a part kept its last `kept` bytes: whether the character it
// stopped at was measured and tested as in the whole value (a whole byte, a
// 2-byte unit, or a character with longest_character bytes to the end of the
// part).
constexpr bool accepted_trim(variant v, size_t kept)
{
    return kept >= (measured_by_host(v) ? longest_character : v == variant::n ? 2 : 1);
}

} // namespace sqafn_registry

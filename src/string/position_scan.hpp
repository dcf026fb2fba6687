// POSSTR in its two, three and four argument forms, written once over the
// variants. The search has two shapes: at fixed byte steps (_c every byte, _n
// every even byte) and at the character starts that the host reports (_m,
// _c_utf16). Both count overlapping matches, so occurrence 1 is the first match.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "string/byte_search.hpp"
#include "string/utf8_starts.hpp"
#include "string/variants.hpp"

namespace sqafn {

// The longest search string of POSSTR: a varchar holds at most 32767 bytes.
inline constexpr int longest_search = 32767;

// Byte offset of the occurrence-th place from byte offset `from` at which the
// tl > 0 bytes of t equal the bytes of s (length a), trying every byte (step
// 1) or every second byte counted from `from` (step 2); -1 when the places
// run out. A place is tried only while tl bytes remain from it; after a match
// the next place is the following one, so matches may overlap.
inline int find_block(const char* s, int a, const char* t, int tl, int from, int step,
                      int occurrence) noexcept
{
    if (step == 1 && occurrence == 1)
        return first_occurrence<longest_search>({s, a}, {t, tl}, from, a);
    int count = 0;
    int found = -1;
    if (from > a - tl) return found;
    for_each_occurrence<longest_search>({s, a}, {t, tl}, from, [&](int h) {
        if ((h - from) % step != 0 || ++count < occurrence) return h + 1;
        found = h;
        return -1;
    });
    return found;
}

// Character position (1 for the first character) of the occurrence-th place,
// from the start-th character on, at which t (tl > 0 bytes) equals the bytes
// of s; 0 when none.
template <int W>
int find_position(fixed_unit<W>, byte_span s, byte_span t, int start, int occurrence) noexcept
{
    int off = find_block(s.data, s.length, t.data, t.length, W * (start - 1), W, occurrence);
    return off < 0 ? 0 : off / W + 1;
}

// Host-measured text: the byte occurrences are found first, and one forward
// walk of the character starts from the start-th character keeps those that
// begin on one.
template <int32_t C, bool A, class M>
int find_position_by_walk(host_unit<C, A, M> unit, byte_span s, byte_span t, int start,
                          int occurrence) noexcept
{
    const int origin = static_cast<int>(unit.skip(s.begin(), s.end(), start - 1) - s.data);
    if (s.length - origin < t.length) return 0;
    typename host_unit<C, A, M>::boundaries places(s, origin);
    int count = 0;
    int position = 0;
    for_each_occurrence<longest_search>(s, t, origin, [&](int h) {
        if (!places.at(h) || ++count < occurrence) return h + 1;
        position = start + places.passed();
        return -1;
    });
    return position;
}

template <int32_t C, bool A, class M>
int find_position(host_unit<C, A, M> unit, byte_span s, byte_span t, int start,
                  int occurrence) noexcept
{
    return find_position_by_walk(unit, s, t, start, occurrence);
}

// UTF-8 with the standard lengths, where a byte that is no continuation byte
// always begins a character: when t begins with one, every byte occurrence
// from the start-th character on begins on a character, so the
// occurrence-th is the answer, and the characters before it are counted once.
template <int32_t C>
int find_position(host_unit<C, true, utf8_measure> unit, byte_span s, byte_span t, int start,
                  int occurrence) noexcept
{
    if (is_continuation(t.data[0])) return find_position_by_walk(unit, s, t, start, occurrence);
    const int origin =
        start == 1 ? 0 : static_cast<int>(unit.skip(s.begin(), s.end(), start - 1) - s.data);
    if (s.length - origin < t.length) return 0;
    int count = 0;
    int found = -1;
    for_each_occurrence<longest_search>(s, t, origin, [&](int h) {
        if (++count < occurrence) return h + 1;
        found = h;
        return -1;
    });
    return found < 0 ? 0 : start + utf8_starts(s.data + origin, s.data + found, s.end());
}

// The position of t in s from character start on, start itself for an empty t.
template <class V>
int position_of(const sqa_string* s, const sqa_varchar* t, int start, int occurrence) noexcept
{
    byte_span w = varchar_value(t);
    if (w.length == 0) return start;
    // Single bytes: the first occurrence may read the whole area of s.
    if constexpr (std::is_same_v<typename V::unit, byte_unit>) {
        if (occurrence == 1) {
            const int off =
                first_occurrence<longest_search>(string_value(s), w, start - 1, defined_length(s));
            return off < 0 ? 0 : off + 1;
        }
    }
    return find_position(typename V::unit{}, string_value(s), w, start, occurrence);
}

// POSSTR(s, t): the position of the first occurrence of t, 0 when there is
// none, 1 for an empty t.
template <class V>
void posstr(const sqa_string* s, const sqa_varchar* t, int32_t* result, const sqa_ind* s_ind,
            const sqa_ind* t_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind)) return;
    *result = position_of<V>(s, t, 1, 1);
}

// POSSTR(s, t, start): the first occurrence from character start on, counted
// from the beginning of s; start for an empty t.
template <class V>
void posstr2(const sqa_string* s, const sqa_varchar* t, const int32_t* start, int32_t* result,
             const sqa_ind* s_ind, const sqa_ind* t_ind, const sqa_ind* start_ind, sqa_ind* ind,
             char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind, start_ind)) return;
    if (*start < 1 || *start > V::posstr_start_bound(defined_length(s)))
        return call.invalid_argument(3);
    *result = position_of<V>(s, t, *start, 1);
}

// POSSTR(s, t, start, occurrence): the occurrence-th (possibly overlapping)
// occurrence from character start on, 0 when there are fewer.
template <class V>
void posstr3(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
             const int32_t* occurrence, int32_t* result, const sqa_ind* s_ind, const sqa_ind* t_ind,
             const sqa_ind* start_ind, const sqa_ind* occurrence_ind, sqa_ind* ind, char* state,
             sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind, start_ind, occurrence_ind)) return;
    const int bound = V::bound(defined_length(s));
    if (*start < 1 || *start > bound) return call.invalid_argument(3);
    if (*occurrence < 1 || *occurrence > bound) return call.invalid_argument(4);
    *result = position_of<V>(s, t, *start, *occurrence);
}

} // namespace sqafn

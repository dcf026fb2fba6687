// REPLACE (two and three arguments) and REPLACE_LONG, written once over the
// variants and the two result kinds: every occurrence of a from-string, tried
// only at the places the variant allows, is replaced by a to-string (or
// dropped), left to right without overlap. Each piece of the result is
// appended under the capacity check, so a result that outgrows its area fails
// wherever the growth happens, also in the last piece.
#pragma once

#include <cstdint>
#include <cstring>

#include "string/byte_search.hpp"
#include "string/variants.hpp"

namespace sqafn {

// The longest from-string of any variant, in bytes.
inline constexpr int longest_from = 510;

template <class Unit>
inline constexpr bool is_utf8_unit = false;
template <int32_t C, bool A>
inline constexpr bool is_utf8_unit<host_unit<C, A, utf8_measure>> = true;

// The pieces of s with each occurrence of from (1 byte or more, no longer
// than s) that on_place accepts replaced by to, written through out; after a
// match, restart(p) starts the walk afresh at its end p.
template <class OnPlace, class Restart>
bool replace_each(byte_span s, byte_span from, byte_span to, result_writer& out, OnPlace on_place,
                  Restart restart) noexcept
{
    int p = 0;
    bool fits = true;
    for_each_occurrence<longest_from>(s, from, p, [&](int h) {
        if (!on_place(h)) return h + 1;
        fits = out.append(s.data + p, h - p) && out.append(to.data, to.length);
        if (!fits) return -1;
        p = h + from.length;
        restart(p);
        return p;
    });
    return fits && out.append(s.data + p, s.length - p);
}

// The result of replacing every occurrence of from in s by to, written
// through out; false when a piece does not fit (the result is then partial).
// An empty from-string or one longer than s leaves s unchanged. Occurrences
// count only at the places the unit tries, walking from the scan position:
// every W-th byte for fixed units, every character start for host-measured
// text; after a match the walk starts afresh behind it.
template <class Unit>
bool replace_occurrences(byte_span s, byte_span from, byte_span to, result_writer& out) noexcept
{
    if (from.length == 0 || s.length < from.length) return out.append(s.data, s.length);
    // In UTF-8 with the standard lengths a byte that is no continuation byte
    // always begins a character: a from-string that begins with one matches
    // on a character wherever its bytes are, and no walk is needed.
    if constexpr (is_utf8_unit<Unit>)
        if (!is_continuation(from.data[0]))
            return replace_each(
                s, from, to, out, [](int) { return true; }, [](int) {});
    typename Unit::boundaries places(s, 0);
    return replace_each(
        s, from, to, out, [&](int h) { return places.at(h); }, [&](int p) { places.restart(p); });
}

// REPLACE(s, from, to) (column_result) and REPLACE_LONG (long_result): from
// and to are bounded by the variant's limit, in bytes.
template <class V, class R>
void replace(const sqa_string* s, const sqa_varchar* from, const sqa_varchar* to,
             typename R::type* result, const sqa_ind* s_ind, const sqa_ind* from_ind,
             const sqa_ind* to_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, R::long_form ? "REPLACE_LONG" : "REPLACE");
    if (call.any_null(s_ind, from_ind, to_ind)) return;
    byte_span f = varchar_value(from), t = varchar_value(to);
    if (f.length > V::replace_limit) return call.invalid_argument(2);
    if (t.length > V::replace_limit) return call.invalid_argument(3);
    result_writer out(result);
    if (!replace_occurrences<typename V::unit>(string_value(s), f, t, out)) return call.too_long();
    out.commit();
}

// REPLACE(s, from): every occurrence is dropped. The result is never longer
// than s; it is still written under the capacity check, so a result area
// shorter than the value fails rather than being overrun.
template <class V>
void replace_dropping(const sqa_string* s, const sqa_varchar* from, sqa_string* result,
                      const sqa_ind* s_ind, const sqa_ind* from_ind, sqa_ind* ind, char* state,
                      sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "REPLACE");
    if (call.any_null(s_ind, from_ind)) return;
    byte_span f = varchar_value(from);
    if (f.length > V::replace_limit) return call.invalid_argument(2);
    result_writer out(result);
    if (!replace_occurrences<typename V::unit>(string_value(s), f, {"", 0}, out))
        return call.too_long();
    out.commit();
}

} // namespace sqafn

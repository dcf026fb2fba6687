// REPLACE (two and three arguments) and REPLACE_LONG, written once over the
// variants and the two result kinds: every occurrence of a from-string, tried
// only at the places the variant allows, is replaced by a to-string (or
// dropped), left to right without overlap. Each piece of the result is
// appended under the capacity check, so a result that outgrows its area fails
// wherever the growth happens, also in the last piece.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "string/variants.hpp"

namespace sqafn {

// Where occurrences are tried. Each finder returns the offset of the first
// occurrence of from at a tried place at or after p, or -1. The caller makes
// sure that from is not empty and not longer than s.

// Fixed units: every W-th byte, counted from where the scan stands (it stands
// on a character start unless an odd-length from-string moved it).
template <int W>
int next_match(fixed_unit<W>, byte_span s, byte_span from, int p) noexcept
{
    std::string_view text(s.data, static_cast<size_t>(s.length));
    std::string_view pattern(from.data, static_cast<size_t>(from.length));
    for (size_t q = static_cast<size_t>(p);;) {
        size_t k = text.find(pattern, q);
        if (k == std::string_view::npos) return -1;
        if ((k - static_cast<size_t>(p)) % W == 0) return static_cast<int>(k);
        q = k + 1;
    }
}

// Host-measured data: every character start, walked with the host's lengths
// over the whole value.
template <int32_t C, bool A>
int next_match(host_unit<C, A> unit, byte_span s, byte_span from, int p) noexcept
{
    const char* e = s.end();
    const char first = from.data[0];
    for (int q = p; q <= s.length - from.length; q += unit.length(s.data + q, e))
        if (s.data[q] == first &&
            std::memcmp(s.data + q, from.data, static_cast<size_t>(from.length)) == 0)
            return q;
    return -1;
}

// The result of replacing every occurrence of from in s by to, written
// through out; false when a piece does not fit (the result is then partial).
// An empty from-string or one longer than s leaves s unchanged.
template <class Unit>
bool replace_occurrences(byte_span s, byte_span from, byte_span to, result_writer& out) noexcept
{
    if (from.length == 0 || s.length < from.length) return out.append(s.data, s.length);
    int p = 0;
    for (int m; (m = next_match(Unit{}, s, from, p)) >= 0; p = m + from.length)
        if (!out.append(s.data + p, m - p) || !out.append(to.data, to.length)) return false;
    return out.append(s.data + p, s.length - p);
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

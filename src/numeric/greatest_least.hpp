// GREATEST and LEAST of two or three values. The result is always a copy of
// one argument; each type decides with a rule saying whether a later value
// wins over the one kept so far, and the values fold from the first as
// pick(pick(a, b), c), which keeps each type's choice among equal values.
// The entry points pass their arguments and indicators as lists, so one
// routine serves every argument count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "frame/call_frame.hpp"
#include "frame/global.hpp"
#include "frame/packed_decimal.hpp"
#include "frame/text_views.hpp"

namespace sqafn::greatest_least {

enum class order { greatest, least };

// ---- FLOAT and INTEGER ------------------------------------------------------

// Ordered comparisons: a NaN never wins, so of a NaN and a number the earlier
// argument is kept, and -0.0 ties with +0.0 (the earlier argument is kept).
template <order O, class Number>
requires std::is_arithmetic_v<Number>
inline bool second_wins(const Number& a, const Number& b) noexcept
{
    return O == order::greatest ? a < b : b < a;
}

// ---- DATE and TIME ----------------------------------------------------------

// Packed DATE and TIME digits order chronologically as unsigned bytes, so the
// values are compared as byte strings without being validated. Equal values
// keep the earlier argument.
template <order O, class Packed>
requires std::is_same_v<Packed, sqa_date> || std::is_same_v<Packed, sqa_time>
inline bool second_wins(const Packed& a, const Packed& b) noexcept
{
    int c = std::memcmp(a.bytes, b.bytes, sizeof a.bytes);
    return O == order::greatest ? c < 0 : c > 0;
}

// ---- Character --------------------------------------------------------------

// Bytewise, a string that extends an equal prefix sorting after it (no blank
// padding). Of equal strings GREATEST keeps the later argument, LEAST the
// earlier one.
template <order O>
inline bool second_wins(const sqa_string& a, const sqa_string& b) noexcept
{
    byte_span x = string_value(&a), y = string_value(&b);
    bool a_after_b = compare_chars(x.data, static_cast<int16_t>(x.length), y.data,
                                   static_cast<int16_t>(y.length)) == 1;
    return O == order::greatest ? !a_after_b : a_after_b;
}

// Copies the winner's actual length and bytes. The result's defined length is
// its capacity: a winner longer than that is refused with the "too long"
// failure rather than written past the area.
inline void put_winner(call_frame& call, const sqa_string* winner, sqa_string* result) noexcept
{
    byte_span w = string_value(winner);
    if (w.length > defined_length(result)) return call.too_long();
    std::memmove(result->data, w.data, static_cast<size_t>(w.length));
    result->actual_length = static_cast<int16_t>(w.length);
}

// ---- DECIMAL ----------------------------------------------------------------

// Only the sign nibble 0xD is negative; every other nibble is positive. Of two
// values of one sign the magnitudes decide, where of equal magnitudes the one
// with more fraction digits (or, at equal precision and scale, the greater
// packed bytes, sign nibble included) counts as the greater. Of equal
// non-negative values GREATEST keeps the later argument and LEAST the earlier;
// of equal negative values the reverse.
template <order O>
inline bool second_wins(const sqa_decimal& a, const sqa_decimal& b) noexcept
{
    const_decimal_view x(&a), y(&b);
    bool a_negative = x.negative(), b_negative = y.negative();
    if (a_negative != b_negative) return O == order::greatest ? a_negative : b_negative;
    bool a_larger = compare_decimal_magnitude(x.bytes(), x.precision(), x.scale(), y.bytes(),
                                              y.precision(), y.scale()) == 1;
    // Non-negative: the larger magnitude is the greater value; negative: the
    // smaller one is.
    bool a_greater = a_negative ? !a_larger : a_larger;
    return O == order::greatest ? !a_greater : a_greater;
}

// True when every nonzero digit of the value has a place at the result's
// precision and scale, so that the rescaled copy holds the value exactly.
// A head whose scale exceeds its precision reads as all digits fraction.
inline bool result_holds(const sqa_decimal* result, const sqa_decimal* value) noexcept
{
    const_decimal_view r(result), v(value);
    int lost_leading = v.integer_digits() - r.integer_digits();
    int lost_trailing = v.scale() - r.scale();
    if (lost_leading <= 0 && lost_trailing <= 0) return true;
    for (int k = 0; k < lost_leading; ++k)
        if (v.digit(k) != 0) return false;
    for (int k = v.precision() - (lost_trailing > 0 ? lost_trailing : 0); k < v.precision(); ++k)
        if (v.digit(k) != 0) return false;
    return true;
}

// Writes the winner at the result's own precision and scale, sign nibble
// included. The server sizes the result for every argument; a head too small
// for the winner's nonzero digits is refused with the result-too-long failure,
// as the character forms and the rounding functions refuse theirs, with the
// result area left as it was, never truncated.
inline void put_winner(call_frame& call, const sqa_decimal* winner, sqa_decimal* result) noexcept
{
    if (!result_holds(result, winner)) return call.too_long();
    const_decimal_view w(winner);
    decimal_view r(result);
    if (r.precision() == w.precision() && r.scale() == w.scale()) {
        // Same layout, the usual case: the packed bytes as they are, with the
        // filler nibble of an even precision written as 0 like any rescaled copy.
        std::memcpy(r.bytes(), w.bytes(), static_cast<size_t>(r.byte_length()));
        if (r.precision() % 2 == 0) r.bytes()[0] &= 0x0F;
        return;
    }
    copy_decimal_rescaled(result, w.bytes(), w.precision(), w.scale());
}

// ---- The fold over the arguments -------------------------------------------

// The winner among the values, from the first on: a later value replaces the
// one kept so far only when its type's rule says it wins. For DECIMAL the
// winner so far meets the next value under the same sign rules, so a positive
// value with a sign nibble such as 0xA or 0xB is compared like one with 0xC.
// The fold is spelt out over the argument positions, so that the lists stay
// in registers.
template <order O, class Value, std::size_t N, std::size_t... I>
inline const Value* winner(const Value* const (&values)[N], std::index_sequence<I...>) noexcept
{
    const Value* w = values[0];
    ((w = second_wins<O>(*w, *values[I + 1]) ? values[I + 1] : w), ...);
    return w;
}

// True when any indicator is negative. The indicators are or-ed so that one
// sign test covers them all.
template <std::size_t N, std::size_t... I>
inline bool any_null(const sqa_ind* const (&arg_inds)[N], std::index_sequence<I...>) noexcept
{
    return (static_cast<int>(*arg_inds[I]) | ...) < 0;
}

// The DATE, TIME, FLOAT and INTEGER forms never touch the SQLSTATE or the
// message: they test the indicators first, then write -1 or 0 and the value.
template <order O, class Value, std::size_t N>
inline void pick_quiet(const Value* const (&values)[N], Value* result,
                       const sqa_ind* const (&arg_inds)[N], sqa_ind* ind) noexcept
{
    bool null = any_null(arg_inds, std::make_index_sequence<N>{});
    *ind = null ? SQA_IND_NULL : SQA_IND_VALUE;
    if (null) return;
    *result = *winner<O>(values, std::make_index_sequence<N - 1>{});
}

// The character and DECIMAL forms run in the call frame, since a result area
// too small for the winner is refused with a failure.
template <order O, class Value, std::size_t N>
inline void pick(const Value* const (&values)[N], Value* result,
                 const sqa_ind* const (&arg_inds)[N], sqa_ind* ind, char* state,
                 sqa_message* message) noexcept
{
    call_frame call(ind, state, message, O == order::greatest ? "GREATEST" : "LEAST");
    if (any_null(arg_inds, std::make_index_sequence<N>{})) return call.set_null();
    put_winner(call, winner<O>(values, std::make_index_sequence<N - 1>{}), result);
}

} // namespace sqafn::greatest_least

// INSERTSTR and INSERTSTR_LONG, written once over the variants and the two
// result kinds: the n characters from position start are replaced by t; a
// start beyond the end of the value pads it with blanks first. Each unit
// works out the head, padding and tail its own way (by fixed units or by
// walking the value), and one writer puts them together.
#pragma once

#include <cstdint>

#include "string/variants.hpp"

namespace sqafn {

// Checks start and n against the bound M of the variant; 0 when both are
// valid, else the ordinal of the first bad argument (2 or 3).
inline int check_insert_run(int32_t start, int32_t n, int bound) noexcept
{
    if (start < 1 || start > bound) return 2;
    if (n < 0 || n > bound - start + 1) return 3;
    return 0;
}

// Where the pieces of an INSERTSTR result come from in the source value.
struct insertion_plan {
    int head = 0;        // bytes of the source kept in front
    int blanks = 0;      // pad blanks after the head (the run lies beyond the end)
    int tail_offset = 0; // first byte of the source kept behind the inserted string
    int tail = 0;        // how many bytes are kept there
};

// Fixed units of W bytes: the run is found by byte offsets alone, and the
// value holds a / W whole characters.
template <int W>
insertion_plan plan_insertion(fixed_unit<W>, byte_span s, int start, int n) noexcept
{
    const int a = s.length;
    if (a < W * start) return {a, start - 1 - a / W, 0, 0};
    if (a <= W * (start + n) - W) return {W * start - W, 0, 0, 0};
    int kept = W * (start + n) - W;
    return {W * start - W, 0, kept, a - kept};
}

// Host-measured data: the value is walked until character start + n begins
// (or it ends), remembering where character start begins.
template <int32_t C, bool A, class M>
insertion_plan plan_insertion(host_unit<C, A, M> unit, byte_span s, int start, int n) noexcept
{
    const char* p = s.begin();
    const char* e = s.end();
    const char* run = nullptr;
    int number = 1;
    for (; p < e; p += unit.length(p, e), ++number) {
        if (number == start) run = p;
        if (number == start + n)
            return {static_cast<int>(run - s.data), 0, static_cast<int>(p - s.data),
                    static_cast<int>(e - p)};
    }
    if (run == nullptr) return {s.length, start - number, 0, 0}; // number - 1 characters
    return {static_cast<int>(run - s.data), 0, 0, 0};
}

// Writes head, blanks, t and tail into an empty result. The whole length is
// compared with the capacity first, so a result that does not fit fails with
// nothing written.
inline void write_insertion(call_frame& call, result_writer& out, byte_span s, byte_span t,
                            const insertion_plan& plan, const blank_char& blank) noexcept
{
    int64_t total = int64_t{plan.head} + int64_t{plan.blanks} * blank.length + t.length + plan.tail;
    if (total > out.room()) return call.too_long();
    bool fits = out.append(s.data, plan.head);
    for (int i = 0; i < plan.blanks && fits; ++i) fits = out.append(blank);
    fits = fits && out.append(t.data, t.length) && out.append(s.data + plan.tail_offset, plan.tail);
    if (!fits) return call.too_long();
    out.commit();
}

// INSERTSTR (column_result) and INSERTSTR_LONG (long_result). start and n are
// bounded by the characters that the result's position bytes can hold; the
// pad blank is fetched only when the run lies beyond the end.
template <class V, class R>
void insertstr(const sqa_string* s, const int32_t* start, const int32_t* n, const sqa_varchar* t,
               typename R::type* result, const sqa_ind* s_ind, const sqa_ind* start_ind,
               const sqa_ind* n_ind, const sqa_ind* t_ind, sqa_ind* ind, char* state,
               sqa_message* message) noexcept
{
    call_frame call(ind, state, message, R::long_form ? "INSERTSTR_LONG" : "INSERTSTR");
    if (call.any_null(s_ind, start_ind, n_ind, t_ind)) return;
    if (int bad = check_insert_run(*start, *n, V::bound(R::position_bytes(s))))
        return call.invalid_argument(bad);
    byte_span value = string_value(s);
    insertion_plan plan = plan_insertion(typename V::unit{}, value, *start, *n);
    blank_char blank = plan.blanks > 0 ? V::insert_pad() : blank_char{};
    result_writer out(result);
    write_insertion(call, out, value, varchar_value(t), plan, blank);
}

} // namespace sqafn

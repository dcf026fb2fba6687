// INSERTSTR and INSERTSTR_LONG: the run check and the writing of a result that
// keeps a head of the source, pads it out when the run lies beyond its end,
// puts the inserted string in and keeps a tail. Each variant works out the
// head, padding and tail its own way (by fixed units or by walking the value)
// and hands them to write_insertion.
#pragma once

#include <cstdint>

#include "frame/call_frame.hpp"
#include "string/char_units.hpp"

namespace sqafn {

// The largest start of INSERTSTR_LONG, in characters: the run may lie anywhere
// in a 32000-byte result, whatever the source column holds.
inline constexpr int insert_long_bound_bytes = SQA_LONG_RESULT_CAPACITY;
inline constexpr int insert_long_bound_pairs = SQA_LONG_RESULT_CAPACITY / 2;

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

// Single-byte data: the run is found by byte offsets alone.
inline insertion_plan plan_single_bytes(int a, int start, int n) noexcept
{
    if (a < start) return {a, start - 1 - a, 0, 0};
    if (a <= start + n - 1) return {start - 1, 0, 0, 0};
    return {start - 1, 0, start + n - 1, a - (start + n - 1)};
}

// National data: two bytes a character, so the value holds a / 2 characters.
inline insertion_plan plan_national(int a, int start, int n) noexcept
{
    if (a < 2 * start) return {a, start - 1 - a / 2, 0, 0};
    if (a <= 2 * (start + n) - 2) return {2 * start - 2, 0, 0, 0};
    int kept = 2 * (start + n) - 2;
    return {2 * start - 2, 0, kept, a - kept};
}

// Multibyte and UTF-16 data: the value is walked until character start + n
// begins (or it ends), remembering where character start begins.
template <class Unit>
insertion_plan plan_by_walk(byte_span s, int start, int n, Unit unit) noexcept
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

} // namespace sqafn

// GREATEST and LEAST of two or three values of one type, bound for the rows of
// the list. The forms with a put_winner (character, DECIMAL) may refuse a result
// area too small, so they run in the call frame; the others never touch the
// SQLSTATE or the message.
#pragma once

#include "numeric/greatest_least.hpp"
#include "frame/forwarded_entries.hpp"

namespace sqafn::greatest_least {

template <order O, class T, std::size_t N>
void pick_form(const T* const (&values)[N], T* result, const sqa_ind* const (&arg_inds)[N],
               sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    if constexpr (requires(call_frame& call) { put_winner(call, result, result); })
        pick<O>(values, result, arg_inds, ind, state, message);
    else
        pick_quiet<O>(values, result, arg_inds, ind);
}

template <order O>
struct picked {
    template <class V, class T>
    static void call(const T* a, const T* b, T* result, const sqa_ind* a_ind, const sqa_ind* b_ind,
                     sqa_ind* ind, char* state, sqa_message* message) noexcept
    {
        pick_form<O>({a, b}, result, {a_ind, b_ind}, ind, state, message);
    }
    template <class V, class T>
    static void call(const T* a, const T* b, const T* c, T* result, const sqa_ind* a_ind,
                     const sqa_ind* b_ind, const sqa_ind* c_ind, sqa_ind* ind, char* state,
                     sqa_message* message) noexcept
    {
        pick_form<O>({a, b, c}, result, {a_ind, b_ind, c_ind}, ind, state, message);
    }
};

} // namespace sqafn::greatest_least

template <int N>
struct sqafn::forwarding::body<"GREATEST", N>
    : sqafn::greatest_least::picked<sqafn::greatest_least::order::greatest> {};
template <int N>
struct sqafn::forwarding::body<"LEAST", N>
    : sqafn::greatest_least::picked<sqafn::greatest_least::order::least> {};

#define SQA_FORWARDS_minmax SQA_YES

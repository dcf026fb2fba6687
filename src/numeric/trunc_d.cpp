// TRUNC on DECIMAL at place n: the digits after the place become 0, at x's
// precision and scale; n as for ROUND. Never overflows.
#include "numeric/decimal_rounding.hpp"

SQA_EXPORT void p_f_sqa_ftrunc_d(const sqa_decimal* x, const int32_t* n, sqa_decimal* result,
                                 const sqa_ind* x_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    namespace dr = sqafn::decimal_rounding;
    sqafn::call_frame call(ind, state, message, "TRUNC");
    if (call.any_null(x_ind, n_ind)) return;
    if (!dr::place_valid(sqafn::const_decimal_view(x), *n)) return call.invalid_argument(2);
    dr::truncate_at(call, x, *n, result);
}

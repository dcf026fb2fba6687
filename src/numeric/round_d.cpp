// ROUND on DECIMAL at place n: half away from zero, digit by digit, at x's
// precision and scale. n must keep the most significant digit position and at
// most x's fraction digits; a carry beyond the first digit is an overflow.
#include "numeric/decimal_rounding.hpp"

SQA_EXPORT void p_f_sqa_fround_d(const sqa_decimal* x, const int32_t* n, sqa_decimal* result,
                                 const sqa_ind* x_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    namespace dr = sqafn::decimal_rounding;
    sqafn::call_frame call(ind, state, message, "ROUND");
    if (call.any_null(x_ind, n_ind)) return;
    if (!dr::place_valid(sqafn::const_decimal_view(x), *n)) return call.invalid_argument(2);
    dr::round_at(call, x, *n, 5, result);
}

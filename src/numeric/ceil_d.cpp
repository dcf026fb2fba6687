// CEIL on DECIMAL: the smallest integral value not below x, at x's precision
// and scale; a carry beyond the most significant digit is an overflow.
#include "numeric/decimal_rounding.hpp"

SQA_EXPORT void p_f_sqa_fceil_d(const sqa_decimal* x, sqa_decimal* result, const sqa_ind* x_ind,
                                sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "CEIL");
    if (call.any_null(x_ind)) return;
    sqafn::decimal_rounding::to_integral(call, x, result, /*raise_negative=*/false);
}

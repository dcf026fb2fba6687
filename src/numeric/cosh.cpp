// COSH: hyperbolic cosine; an infinite result is an overflow (the value is kept).
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fcosh(const double* x, double* result, const sqa_ind* x_ind, sqa_ind* ind,
                              char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "COSH");
    if (call.any_null(x_ind)) return;
    sqafn::store_checked(call, result, std::cosh(*x));
}

// SIGN on FLOAT: 1.0 above zero, -1.0 below it, +0.0 for either zero and NaN.
#include <cmath>

#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fsign_f(const double* x, double* result, const sqa_ind* x_ind, sqa_ind* ind,
                                char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "SIGN");
    if (call.any_null(x_ind)) return;
    // 1.0 with the sign of x where x is neither zero nor NaN. The one branch
    // is on a zero or NaN, which is rare; a branch on the sign itself, as
    // likely either way, would be mispredicted half the time.
    *result = std::islessgreater(*x, 0.0) ? std::copysign(1.0, *x) : 0.0;
}

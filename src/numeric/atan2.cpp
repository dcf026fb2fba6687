// ATAN2: arc tangent of y / x with the first argument as y; both zero (of either
// sign) is a domain error.
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fatan2(const double* y, const double* x, double* result,
                               const sqa_ind* y_ind, const sqa_ind* x_ind, sqa_ind* ind,
                               char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ATAN2");
    if (call.any_null(y_ind, x_ind)) return;
    if (*y == 0.0 && *x == 0.0) return call.domain_error();
    *result = std::atan2(*y, *x);
}

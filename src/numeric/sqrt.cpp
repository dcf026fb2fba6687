// SQRT: square root; negative arguments are a domain error, and either zero gives +0.0.
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fsqrt(const double* x, double* result, const sqa_ind* x_ind, sqa_ind* ind,
                              char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "SQRT");
    if (call.any_null(x_ind)) return;
    if (*x < 0.0) return call.domain_error();
    *result = *x == 0.0 ? 0.0 : std::sqrt(*x);
}

// ASIN: arc sine; arguments outside [-1, 1] are a domain error (a NaN passes).
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fasin(const double* x, double* result, const sqa_ind* x_ind, sqa_ind* ind,
                              char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ASIN");
    if (call.any_null(x_ind)) return;
    if (*x < -1.0 || *x > 1.0) return call.domain_error();
    *result = std::asin(*x);
}

// POWER on FLOAT: x to the power y. A zero base with a negative exponent is a
// division by zero (decided before pow), a domain error is what pow reports
// through errno, and an infinite result is an overflow.
#include <cerrno>
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fpower_f(const double* x, const double* y, double* result,
                                 const sqa_ind* x_ind, const sqa_ind* y_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "POWER");
    if (call.any_null(x_ind, y_ind)) return;
    if (*x == 0.0 && *y < 0.0) return call.division_by_zero();
    errno = 0;
    *result = std::pow(*x, *y);
    if (errno == EDOM) return call.domain_error();
    if (!std::isfinite(*result) && vfm_isinf(*result)) call.overflow();
}

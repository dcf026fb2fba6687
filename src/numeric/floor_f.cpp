// FLOOR on FLOAT: the platform's floor; an infinite result (only from an
// infinite argument) is an overflow, with the infinity kept in the result.
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_ffloor_f(const double* x, double* result, const sqa_ind* x_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "FLOOR");
    if (call.any_null(x_ind)) return;
    sqafn::store_checked(call, result, sqafn::float_floor(*x));
}

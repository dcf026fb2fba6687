// RADIANS: x / 180 * pi, one division then one multiplication; an infinite result
// is an overflow, and as an error it also makes the result null.
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fradians(const double* x, double* result, const sqa_ind* x_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RADIANS");
    if (call.any_null(x_ind)) return;
    sqafn::store_checked(call, result, *x / 180.0 * sqafn::pi_value, true);
}

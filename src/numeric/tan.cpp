// TAN: tangent. No double lies at an odd multiple of pi/2, so the tangent of
// a double is never infinite: store_checked's overflow report is never
// reached, and the list gives TAN no F_OVERFLOW.
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_ftan(const double* x, double* result, const sqa_ind* x_ind, sqa_ind* ind,
                             char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "TAN");
    if (call.any_null(x_ind)) return;
    sqafn::store_checked(call, result, std::tan(*x));
}

// SIN: sine; defined everywhere.
#include <cmath>

#include "numeric/float_result.hpp"

// A null argument ends the call before x is read; otherwise std::sin of x, in radians, is stored.
SQA_EXPORT void p_f_sqa_fsin(const double* x, double* result, const sqa_ind* x_ind, sqa_ind* ind,
                             char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "SIN");
    if (call.any_null(x_ind)) return;
    *result = std::sin(*x);
}

// ROUND on FLOAT with one argument: x rounded half away from zero to an integral value, as the
// two-argument form at place 0 rounds it, straight on the binary value (no place to check).
#include "numeric/float_rounding.hpp"

SQA_EXPORT void p_f_sqa_fround0_f(const double* x, double* result, const sqa_ind* x_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ROUND");
    if (call.any_null(x_ind)) return;
    sqafn::float_rounding::round_at(call, *x, 0, 5, result);
}

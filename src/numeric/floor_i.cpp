// FLOOR on INTEGER: an integer is its own floor.
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_ffloor_i(const int32_t* x, int32_t* result, const sqa_ind* x_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "FLOOR");
    if (call.any_null(x_ind)) return;
    *result = *x;
}

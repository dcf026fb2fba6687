// PI: the double nearest to pi; no argument, no failure.
#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fpi(double* result, sqa_ind* ind, char* state, void*, void*,
                            sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "PI");
    *result = sqafn::pi_value;
}

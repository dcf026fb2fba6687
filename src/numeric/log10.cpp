// LOG10: base-10 logarithm; zero and negative arguments are a domain error.
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_flog10(const double* x, double* result, const sqa_ind* x_ind, sqa_ind* ind,
                               char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "LOG10");
    if (call.any_null(x_ind)) return;
    if (*x <= 0.0) return call.domain_error();
    *result = std::log10(*x);
}

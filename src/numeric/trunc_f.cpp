// TRUNC on FLOAT at place n (-307 to 323): the decimal digits of x after place
// n dropped. Never overflows.
#include "numeric/float_rounding.hpp"

SQA_EXPORT void p_f_sqa_ftrunc_f(const double* x, const int32_t* n, double* result,
                                 const sqa_ind* x_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    namespace fr = sqafn::float_rounding;
    sqafn::call_frame call(ind, state, message, "TRUNC");
    if (call.any_null(x_ind, n_ind)) return;
    if (!fr::place_valid(*n)) return call.invalid_argument(2);
    fr::truncate_at(*x, *n, result);
}

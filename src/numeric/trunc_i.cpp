// TRUNC on INTEGER at place n (0 to -9): the cleared digits become 0, toward zero.
#include "numeric/integer_rounding.hpp"

SQA_EXPORT void p_f_sqa_ftrunc_i(const int32_t* x, const int32_t* n, int32_t* result,
                                 const sqa_ind* x_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    namespace ir = sqafn::integer_rounding;
    sqafn::call_frame call(ind, state, message, "TRUNC");
    if (call.any_null(x_ind, n_ind)) return;
    if (!ir::place_valid(*n)) return call.invalid_argument(2);
    *result = ir::truncate_at(*x, *n);
}

// ROUND on INTEGER at place n (0 to -9): half away from zero; a value outside
// the 32-bit range is an overflow that also makes the result null.
#include "numeric/integer_rounding.hpp"

SQA_EXPORT void p_f_sqa_fround_i(const int32_t* x, const int32_t* n, int32_t* result,
                                 const sqa_ind* x_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    namespace ir = sqafn::integer_rounding;
    sqafn::call_frame call(ind, state, message, "ROUND");
    if (call.any_null(x_ind, n_ind)) return;
    if (!ir::place_valid(*n)) return call.invalid_argument(2);
    ir::round_at(call, *x, *n, 5, result);
}

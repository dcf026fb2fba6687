// ROUND on INTEGER at place n (0 to -9) with threshold m (1 to 9): away from
// zero when the first cleared digit is m or more.
#include "numeric/integer_rounding.hpp"

SQA_EXPORT void p_f_sqa_fround2_i(const int32_t* x, const int32_t* n, const int32_t* m,
                                  int32_t* result, const sqa_ind* x_ind, const sqa_ind* n_ind,
                                  const sqa_ind* m_ind, sqa_ind* ind, char* state, void*, void*,
                                  sqa_message* message)
{
    namespace ir = sqafn::integer_rounding;
    sqafn::call_frame call(ind, state, message, "ROUND");
    if (call.any_null(x_ind, n_ind, m_ind)) return;
    if (!ir::place_valid(*n)) return call.invalid_argument(2);
    if (*m < 1 || *m > 9) return call.invalid_argument(3);
    ir::round_at(call, *x, *n, *m, result);
}

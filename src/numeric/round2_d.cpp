// ROUND on DECIMAL at place n with threshold m (1 to 9): away from zero when
// the first dropped digit is m or more, else cut off, at x's precision and scale.
#include "numeric/decimal_rounding.hpp"

SQA_EXPORT void p_f_sqa_fround2_d(const sqa_decimal* x, const int32_t* n, const int32_t* m,
                                  sqa_decimal* result, const sqa_ind* x_ind, const sqa_ind* n_ind,
                                  const sqa_ind* m_ind, sqa_ind* ind, char* state, void*, void*,
                                  sqa_message* message)
{
    namespace dr = sqafn::decimal_rounding;
    sqafn::call_frame call(ind, state, message, "ROUND");
    if (call.any_null(x_ind, n_ind, m_ind)) return;
    if (!dr::place_valid(sqafn::const_decimal_view(x), *n)) return call.invalid_argument(2);
    if (*m < 1 || *m > 9) return call.invalid_argument(3);
    dr::round_at(call, x, *n, *m, result);
}

// GREATEST of three FLOAT values: the largest, by ordered comparison: a NaN never wins and -0.0
// ties with +0.0, ties keeping the earlier argument. Never touches the SQLSTATE or the message.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fgreatest2_f(const double* a, const double* b, const double* c,
                                     double* result, const sqa_ind* a_ind, const sqa_ind* b_ind,
                                     const sqa_ind* c_ind, sqa_ind* ind, char*, void*, void*,
                                     sqa_message*)
{
    greatest_least::pick_quiet<greatest_least::order::greatest>({a, b, c}, result,
                                                                {a_ind, b_ind, c_ind}, ind);
}

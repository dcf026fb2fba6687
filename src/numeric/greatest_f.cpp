// GREATEST of two FLOAT values: the largest, by ordered comparison: a NaN never wins and -0.0 ties
// with +0.0, ties keeping the earlier argument. Never touches the SQLSTATE or the message.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fgreatest_f(const double* a, const double* b, double* result,
                                    const sqa_ind* a_ind, const sqa_ind* b_ind, sqa_ind* ind, char*,
                                    void*, void*, sqa_message*)
{
    greatest_least::pick_quiet<greatest_least::order::greatest>({a, b}, result, {a_ind, b_ind},
                                                                ind);
}

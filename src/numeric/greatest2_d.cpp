// GREATEST of three DECIMAL values: the largest, written at the result's precision and scale with
// the winner's sign nibble. Of equal values a later non-negative or an earlier negative one wins.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fgreatest2_d(const sqa_decimal* a, const sqa_decimal* b,
                                     const sqa_decimal* c, sqa_decimal* result,
                                     const sqa_ind* a_ind, const sqa_ind* b_ind,
                                     const sqa_ind* c_ind, sqa_ind* ind, char* state, void*, void*,
                                     sqa_message* message)
{
    greatest_least::pick<greatest_least::order::greatest>({a, b, c}, result, {a_ind, b_ind, c_ind},
                                                          ind, state, message);
}

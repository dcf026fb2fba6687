// LEAST of two DECIMAL values: the smallest, written at the result's precision and scale with the
// winner's sign nibble. Of equal values an earlier non-negative or a later negative one wins.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fleast_d(const sqa_decimal* a, const sqa_decimal* b, sqa_decimal* result,
                                 const sqa_ind* a_ind, const sqa_ind* b_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    greatest_least::pick<greatest_least::order::least>({a, b}, result, {a_ind, b_ind}, ind, state,
                                                       message);
}

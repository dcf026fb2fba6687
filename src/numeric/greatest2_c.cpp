// GREATEST of three character values: the largest, compared bytewise, a string that extends an
// equal prefix sorting after it. Of equal strings the later argument wins.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fgreatest2_c(const sqa_string* a, const sqa_string* b, const sqa_string* c,
                                     sqa_string* result, const sqa_ind* a_ind, const sqa_ind* b_ind,
                                     const sqa_ind* c_ind, sqa_ind* ind, char* state, void*, void*,
                                     sqa_message* message)
{
    greatest_least::pick<greatest_least::order::greatest>({a, b, c}, result, {a_ind, b_ind, c_ind},
                                                          ind, state, message);
}

// GREATEST of two character values: the largest, compared bytewise, a string that extends an equal
// prefix sorting after it. Of equal strings the later argument wins.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fgreatest_c(const sqa_string* a, const sqa_string* b, sqa_string* result,
                                    const sqa_ind* a_ind, const sqa_ind* b_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    greatest_least::pick<greatest_least::order::greatest>({a, b}, result, {a_ind, b_ind}, ind,
                                                          state, message);
}

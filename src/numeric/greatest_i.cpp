// GREATEST of two INTEGER values: the largest, by signed comparison. Never touches the SQLSTATE or
// the message.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fgreatest_i(const int32_t* a, const int32_t* b, int32_t* result,
                                    const sqa_ind* a_ind, const sqa_ind* b_ind, sqa_ind* ind, char*,
                                    void*, void*, sqa_message*)
{
    greatest_least::pick_quiet<greatest_least::order::greatest>({a, b}, result, {a_ind, b_ind},
                                                                ind);
}

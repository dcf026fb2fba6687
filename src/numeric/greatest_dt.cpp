// GREATEST of two DATE values: the largest, compared as packed bytes; of equal dates the earlier
// argument wins. Never touches the SQLSTATE or the message.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fgreatest_dt(const sqa_date* a, const sqa_date* b, sqa_date* result,
                                     const sqa_ind* a_ind, const sqa_ind* b_ind, sqa_ind* ind,
                                     char*, void*, void*, sqa_message*)
{
    greatest_least::pick_quiet<greatest_least::order::greatest>({a, b}, result, {a_ind, b_ind},
                                                                ind);
}

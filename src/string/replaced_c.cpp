// Two-argument REPLACE on single-byte data: every occurrence of from, tried at
// every byte, is removed. The result is never longer than s; it is still
// written under the capacity check, so a result area shorter than the value
// fails rather than being overrun.
#include "string/replacement.hpp"

SQA_EXPORT void p_f_sqa_freplaced_c(const sqa_string* s, const sqa_varchar* from,
                                    sqa_string* result, const sqa_ind* s_ind,
                                    const sqa_ind* from_ind, sqa_ind* ind, char* state, void*,
                                    void*, sqa_message* message)
{
    sqafn::replace_dropping<sqafn::single_byte>(s, from, result, s_ind, from_ind, ind, state,
                                                message);
}

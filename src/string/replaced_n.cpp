// Two-argument REPLACE on national data (two bytes a character): every occurrence of from, tried at
// every second byte, is removed. The result is never longer than s; it is still
// written under the capacity check, so a result area shorter than the value
// fails rather than being overrun.
#include "string/replacement.hpp"

SQA_EXPORT void p_f_sqa_freplaced_n(const sqa_string* s, const sqa_varchar* from,
                                    sqa_string* result, const sqa_ind* s_ind,
                                    const sqa_ind* from_ind, sqa_ind* ind, char* state, void*,
                                    void*, sqa_message* message)
{
    sqafn::replace_dropping<sqafn::national>(s, from, result, s_ind, from_ind, ind, state, message);
}

// LTRIMS on UTF-16 data: s without its leading blanks, the host's UTF-16 blank
// and the ideographic space 30 00, in any mixture.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrims_c_utf16(const sqa_string* s, sqa_string* result,
                                        const sqa_ind* s_ind, sqa_ind* ind, char* state, void*,
                                        void*, sqa_message* message)
{
    sqafn::with_utf16([&]<class V>() { sqafn::ltrims<V>(s, result, s_ind, ind, state, message); });
}

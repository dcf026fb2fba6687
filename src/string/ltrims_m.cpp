// LTRIMS on multibyte data in the server's character set: s without its leading
// blanks, the byte 0x20 and the full-width blank of that set, in any mixture.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrims_m(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte(
        [&]<class V>() { sqafn::ltrims<V>(s, result, s_ind, ind, state, message); });
}

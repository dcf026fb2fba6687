// LTRIMSTR on multibyte data in the server's character set: s without the
// repetitions of t at its start, compared as bytes. A cut is made only on a
// character boundary of s; where a match would end inside a character,
// trimming stops, so no character is split.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrimstr_m(const sqa_string* s, const sqa_varchar* t, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte(
        [&]<class V>() { sqafn::ltrimstr<V>(s, t, result, s_ind, t_ind, ind, state, message); });
}

// Four-argument TRANSL_LONG on multibyte data in the server's set: TRANSL into
// a result of up to 32000 bytes, with the to-string padded by the given pad,
// which must be exactly one character.
#include "string/translation.hpp"

SQA_EXPORT void p_f_sqa_ftransllong2_m(const sqa_string* s, const sqa_varchar* from,
                                       const sqa_varchar* to, const sqa_varchar* pad,
                                       sqa_varchar* result, const sqa_ind* s_ind,
                                       const sqa_ind* from_ind, const sqa_ind* to_ind,
                                       const sqa_ind* pad_ind, sqa_ind* ind, char* state, void*,
                                       void*, sqa_message* message)
{
    sqafn::with_multibyte([&]<class V>() {
        sqafn::transl2<V, sqafn::long_result>(s, from, to, pad, result, s_ind, from_ind, to_ind,
                                              pad_ind, ind, state, message);
    });
}

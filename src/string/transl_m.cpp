// TRANSL on multibyte data in the server's set and on UTF-16: every character
// measured with the host; to is padded with 0x20, or the host's UTF-16 blank.
#include "string/translation.hpp"

SQA_EXPORT void p_f_sqa_ftransl_m(const sqa_string* s, const sqa_varchar* from,
                                  const sqa_varchar* to, sqa_string* result, const sqa_ind* s_ind,
                                  const sqa_ind* from_ind, const sqa_ind* to_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte([&]<class V>() {
        sqafn::transl<V, sqafn::column_result>(s, from, to, result, s_ind, from_ind, to_ind, ind,
                                               state, message);
    });
}

SQA_EXPORT void p_f_sqa_ftransl_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                        const sqa_varchar* to, sqa_string* result,
                                        const sqa_ind* s_ind, const sqa_ind* from_ind,
                                        const sqa_ind* to_ind, sqa_ind* ind, char* state, void*,
                                        void*, sqa_message* message)
{
    sqafn::with_utf16([&]<class V>() {
        sqafn::transl<V, sqafn::column_result>(s, from, to, result, s_ind, from_ind, to_ind, ind,
                                               state, message);
    });
}

// Two-argument REPLACE on multibyte data in the server's set and on UTF-16:
// occurrences that begin on a character start the host reports are removed.
#include "string/replacement.hpp"

SQA_EXPORT void p_f_sqa_freplaced_m(const sqa_string* s, const sqa_varchar* from,
                                    sqa_string* result, const sqa_ind* s_ind,
                                    const sqa_ind* from_ind, sqa_ind* ind, char* state, void*,
                                    void*, sqa_message* message)
{
    sqafn::with_multibyte([&]<class V>() {
        sqafn::replace_dropping<V>(s, from, result, s_ind, from_ind, ind, state, message);
    });
}

SQA_EXPORT void p_f_sqa_freplaced_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                          sqa_string* result, const sqa_ind* s_ind,
                                          const sqa_ind* from_ind, sqa_ind* ind, char* state, void*,
                                          void*, sqa_message* message)
{
    sqafn::with_utf16([&]<class V>() {
        sqafn::replace_dropping<V>(s, from, result, s_ind, from_ind, ind, state, message);
    });
}

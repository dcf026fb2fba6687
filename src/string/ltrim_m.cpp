// LTRIM on multibyte (server character set) and UTF-16 data: s without its
// leading characters that occur in the trim set, characters measured by the
// host. The set may hold 30 bytes in the server's set and 60 in UTF-16.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrim_m(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                                 const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte(
        [&]<class V>() { sqafn::ltrim<V>(s, set, result, s_ind, set_ind, ind, state, message); });
}

SQA_EXPORT void p_f_sqa_fltrim_c_utf16(const sqa_string* s, const sqa_varchar* set,
                                       sqa_string* result, const sqa_ind* s_ind,
                                       const sqa_ind* set_ind, sqa_ind* ind, char* state, void*,
                                       void*, sqa_message* message)
{
    sqafn::with_utf16(
        [&]<class V>() { sqafn::ltrim<V>(s, set, result, s_ind, set_ind, ind, state, message); });
}

// REPLACE_LONG on multibyte data in the server's set and on UTF-16: one worker
// that tries occurrences at the character starts the host reports.
#include "string/replacement.hpp"

// REPLACE into a result of up to 32000 bytes.
static void replacelong_cs(const sqa_string* s, const sqa_varchar* from, const sqa_varchar* to,
                           sqa_varchar* result, const sqa_ind* s_ind, const sqa_ind* from_ind,
                           const sqa_ind* to_ind, sqa_ind* ind, char* state, void*, void*,
                           sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "REPLACE_LONG");
    if (call.any_null(s_ind, from_ind, to_ind)) return;
    sqafn::byte_span f = sqafn::varchar_value(from), t = sqafn::varchar_value(to);
    int limit = sqafn::replace_limit(charset);
    if (f.length > limit) return call.invalid_argument(2);
    if (t.length > limit) return call.invalid_argument(3);
    sqafn::result_writer out(result);
    sqafn::replace_all(call, sqafn::string_value(s), f, t, sqafn::every_char{charset}, out);
}

SQA_EXPORT void p_f_sqa_freplacelong_m(const sqa_string* s, const sqa_varchar* from,
                                       const sqa_varchar* to, sqa_varchar* result,
                                       const sqa_ind* s_ind, const sqa_ind* from_ind,
                                       const sqa_ind* to_ind, sqa_ind* ind, char* state,
                                       void* unread1, void* unread2, sqa_message* message)
{
    replacelong_cs(s, from, to, result, s_ind, from_ind, to_ind, ind, state, unread1, unread2,
                   message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_freplacelong_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                             const sqa_varchar* to, sqa_varchar* result,
                                             const sqa_ind* s_ind, const sqa_ind* from_ind,
                                             const sqa_ind* to_ind, sqa_ind* ind, char* state,
                                             void* unread1, void* unread2, sqa_message* message)
{
    replacelong_cs(s, from, to, result, s_ind, from_ind, to_ind, ind, state, unread1, unread2,
                   message, CS_UTF16);
}

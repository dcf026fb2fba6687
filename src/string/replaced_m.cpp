// Two-argument REPLACE on multibyte data in the server's set and on UTF-16: one
// worker that tries occurrences at the character starts the host reports.
#include "string/replacement.hpp"

// Removes every occurrence of from that begins on a character start. The host
// measures the characters, so each piece is written under the capacity check.
static void replaced_cs(const sqa_string* s, const sqa_varchar* from, sqa_string* result,
                        const sqa_ind* s_ind, const sqa_ind* from_ind, sqa_ind* ind, char* state,
                        void*, void*, sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "REPLACE");
    if (call.any_null(s_ind, from_ind)) return;
    sqafn::byte_span f = sqafn::varchar_value(from);
    if (f.length > sqafn::replace_limit(charset)) return call.invalid_argument(2);
    sqafn::result_writer out(result);
    sqafn::replace_all(call, sqafn::string_value(s), f, sqafn::nothing, sqafn::every_char{charset},
                       out);
}

SQA_EXPORT void p_f_sqa_freplaced_m(const sqa_string* s, const sqa_varchar* from,
                                    sqa_string* result, const sqa_ind* s_ind,
                                    const sqa_ind* from_ind, sqa_ind* ind, char* state,
                                    void* unread1, void* unread2, sqa_message* message)
{
    replaced_cs(s, from, result, s_ind, from_ind, ind, state, unread1, unread2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_freplaced_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                          sqa_string* result, const sqa_ind* s_ind,
                                          const sqa_ind* from_ind, sqa_ind* ind, char* state,
                                          void* unread1, void* unread2, sqa_message* message)
{
    replaced_cs(s, from, result, s_ind, from_ind, ind, state, unread1, unread2, message, CS_UTF16);
}

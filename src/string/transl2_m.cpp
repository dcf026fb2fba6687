// Four-argument TRANSL on multibyte data in the server's set and on UTF-16: one
// worker that measures every character with the host.
#include "string/translation.hpp"

// As TRANSL, with the to-string padded by the given pad, which must be exactly
// one character.
static void transl2_cs(const sqa_string* s, const sqa_varchar* from, const sqa_varchar* to,
                       const sqa_varchar* pad, sqa_string* result, const sqa_ind* s_ind,
                       const sqa_ind* from_ind, const sqa_ind* to_ind, const sqa_ind* pad_ind,
                       sqa_ind* ind, char* state, void*, void*, sqa_message* message,
                       int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "TRANSL");
    if (call.any_null(s_ind, from_ind, to_ind, pad_ind)) return;
    sqafn::byte_span p = sqafn::varchar_value(pad);
    if (!sqafn::is_one_host_char(p, charset)) return call.invalid_argument(4);
    auto padding = [p] { return p; };
    sqafn::result_writer out(result);
    sqafn::translate_chars(call, sqafn::string_value(s), sqafn::varchar_value(from),
                           sqafn::varchar_value(to), sqafn::host_unit{charset}, padding, out);
}

SQA_EXPORT void p_f_sqa_ftransl2_m(const sqa_string* s, const sqa_varchar* from,
                                   const sqa_varchar* to, const sqa_varchar* pad,
                                   sqa_string* result, const sqa_ind* s_ind,
                                   const sqa_ind* from_ind, const sqa_ind* to_ind,
                                   const sqa_ind* pad_ind, sqa_ind* ind, char* state, void* unread1,
                                   void* unread2, sqa_message* message)
{
    transl2_cs(s, from, to, pad, result, s_ind, from_ind, to_ind, pad_ind, ind, state, unread1,
               unread2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_ftransl2_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                         const sqa_varchar* to, const sqa_varchar* pad,
                                         sqa_string* result, const sqa_ind* s_ind,
                                         const sqa_ind* from_ind, const sqa_ind* to_ind,
                                         const sqa_ind* pad_ind, sqa_ind* ind, char* state,
                                         void* unread1, void* unread2, sqa_message* message)
{
    transl2_cs(s, from, to, pad, result, s_ind, from_ind, to_ind, pad_ind, ind, state, unread1,
               unread2, message, CS_UTF16);
}

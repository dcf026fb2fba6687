// TRANSL on multibyte data in the server's set and on UTF-16: one worker that
// measures every character with the host.
#include "string/translation.hpp"

// Maps each character of the value that occurs in from to the character at the
// same place of to; beyond the end of to, to a blank (0x20 in the server's
// set, the host's UTF-16 blank in UTF-16, fetched only when needed).
static void transl_cs(const sqa_string* s, const sqa_varchar* from, const sqa_varchar* to,
                      sqa_string* result, const sqa_ind* s_ind, const sqa_ind* from_ind,
                      const sqa_ind* to_ind, sqa_ind* ind, char* state, void*, void*,
                      sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "TRANSL");
    if (call.any_null(s_ind, from_ind, to_ind)) return;
    sqafn::blank_char blank{};
    auto padding = [&blank, charset] {
        blank = sqafn::transl_padding(charset);
        return sqafn::byte_span{blank.bytes, blank.length};
    };
    sqafn::result_writer out(result);
    sqafn::translate_chars(call, sqafn::string_value(s), sqafn::varchar_value(from),
                           sqafn::varchar_value(to), sqafn::host_unit{charset}, padding, out);
}

SQA_EXPORT void p_f_sqa_ftransl_m(const sqa_string* s, const sqa_varchar* from,
                                  const sqa_varchar* to, sqa_string* result, const sqa_ind* s_ind,
                                  const sqa_ind* from_ind, const sqa_ind* to_ind, sqa_ind* ind,
                                  char* state, void* unread1, void* unread2, sqa_message* message)
{
    transl_cs(s, from, to, result, s_ind, from_ind, to_ind, ind, state, unread1, unread2, message,
              CS_SERVER);
}

SQA_EXPORT void p_f_sqa_ftransl_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                        const sqa_varchar* to, sqa_string* result,
                                        const sqa_ind* s_ind, const sqa_ind* from_ind,
                                        const sqa_ind* to_ind, sqa_ind* ind, char* state,
                                        void* unread1, void* unread2, sqa_message* message)
{
    transl_cs(s, from, to, result, s_ind, from_ind, to_ind, ind, state, unread1, unread2, message,
              CS_UTF16);
}

// TRANSL on national data (two bytes a character): every character of the
// value that occurs in from becomes the character at the same place of to, or
// the host's national blank beyond the end of to.
#include "string/translation.hpp"

SQA_EXPORT void p_f_sqa_ftransl_n(const sqa_string* s, const sqa_varchar* from,
                                  const sqa_varchar* to, sqa_string* result, const sqa_ind* s_ind,
                                  const sqa_ind* from_ind, const sqa_ind* to_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "TRANSL");
    if (call.any_null(s_ind, from_ind, to_ind)) return;
    sqafn::blank_char blank{};
    auto padding = [&blank] {
        blank = sqafn::national_blank();
        return sqafn::byte_span{blank.bytes, blank.length};
    };
    sqafn::result_writer out(result);
    sqafn::translate_chars(call, sqafn::string_value(s), sqafn::varchar_value(from),
                           sqafn::varchar_value(to), sqafn::national_unit{}, padding, out);
}

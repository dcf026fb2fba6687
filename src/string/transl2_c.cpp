// Four-argument TRANSL on single-byte data: as TRANSL, with the to-string
// padded by the given pad byte instead of blanks.
#include "string/translation.hpp"

SQA_EXPORT void p_f_sqa_ftransl2_c(const sqa_string* s, const sqa_varchar* from,
                                   const sqa_varchar* to, const sqa_varchar* pad,
                                   sqa_string* result, const sqa_ind* s_ind,
                                   const sqa_ind* from_ind, const sqa_ind* to_ind,
                                   const sqa_ind* pad_ind, sqa_ind* ind, char* state, void*, void*,
                                   sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "TRANSL");
    if (call.any_null(s_ind, from_ind, to_ind, pad_ind)) return;
    sqafn::byte_span p = sqafn::varchar_value(pad);
    if (p.length != 1) return call.invalid_argument(4);
    sqafn::translate_bytes(call, s, sqafn::varchar_value(from), sqafn::varchar_value(to), p.data[0],
                           result);
}

// Four-argument TRANSL on national data: as TRANSL, with the to-string padded
// by the given pad character of two bytes.
#include "string/translation.hpp"

// Tests the null indicators and the pad here, then leaves the mapping, the copying and the
// too-long failure to translate_chars.
SQA_EXPORT void p_f_sqa_ftransl2_n(const sqa_string* s, const sqa_varchar* from,
                                   const sqa_varchar* to, const sqa_varchar* pad,
                                   sqa_string* result, const sqa_ind* s_ind,
                                   const sqa_ind* from_ind, const sqa_ind* to_ind,
                                   const sqa_ind* pad_ind, sqa_ind* ind, char* state, void*, void*,
                                   sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "TRANSL");
    if (call.any_null(s_ind, from_ind, to_ind, pad_ind)) return;
    sqafn::byte_span p = sqafn::varchar_value(pad);
    // An empty pad or one of two characters (4 bytes) is refused, even where to needs no padding.
    if (p.length != 2) return call.invalid_argument(4);
    sqafn::result_writer out(result);
    // translate_chars commits the length through its own copy of out, so no commit follows here.
    sqafn::translate_chars(
        call, sqafn::string_value(s), sqafn::varchar_value(from), sqafn::varchar_value(to),
        sqafn::national_unit{}, [p] { return p; }, out);
}

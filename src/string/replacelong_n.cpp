// REPLACE_LONG on national data (two bytes a character): REPLACE into a result of up to 32000
// bytes; every occurrence of from, tried at every second byte, becomes to.
#include "string/replacement.hpp"

SQA_EXPORT void p_f_sqa_freplacelong_n(const sqa_string* s, const sqa_varchar* from,
                                       const sqa_varchar* to, sqa_varchar* result,
                                       const sqa_ind* s_ind, const sqa_ind* from_ind,
                                       const sqa_ind* to_ind, sqa_ind* ind, char* state, void*,
                                       void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "REPLACE_LONG");
    if (call.any_null(s_ind, from_ind, to_ind)) return;
    sqafn::byte_span f = sqafn::varchar_value(from), t = sqafn::varchar_value(to);
    if (f.length > sqafn::replace_limit_national) return call.invalid_argument(2);
    if (t.length > sqafn::replace_limit_national) return call.invalid_argument(3);
    sqafn::result_writer out(result);
    sqafn::replace_all(call, sqafn::string_value(s), f, t, sqafn::every_pair{}, out);
}

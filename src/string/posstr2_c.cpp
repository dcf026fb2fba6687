// POSSTR(s, t, start) on single-byte data: the byte position of the first
// occurrence of t from byte position start on; start for an empty t.
#include "string/position_scan.hpp"

SQA_EXPORT void p_f_sqa_fposstr2_c(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                                   int32_t* result, const sqa_ind* s_ind, const sqa_ind* t_ind,
                                   const sqa_ind* start_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind, start_ind)) return;
    if (*start < 1 || *start > sqafn::byte_unit{}.bound(sqafn::defined_length(s)))
        return call.invalid_argument(3);
    auto v = sqafn::string_value(s);
    auto w = sqafn::varchar_value(t);
    if (w.length == 0) {
        *result = *start;
        return;
    }
    int off = sqafn::find_block(v.data, v.length, w.data, w.length, *start - 1, 1, 1);
    *result = off < 0 ? 0 : off + 1;
}

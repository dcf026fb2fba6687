// POSSTR(s, t, start) on national data: the character position of the first
// occurrence of t at an even byte offset from character start on; start for
// an empty t.
#include "string/position_scan.hpp"

// The start is accepted up to the defined length itself, not its half as in
// the other forms; a start beyond the value then simply finds nothing.
SQA_EXPORT void p_f_sqa_fposstr2_n(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                                   int32_t* result, const sqa_ind* s_ind, const sqa_ind* t_ind,
                                   const sqa_ind* start_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind, start_ind)) return;
    if (*start < 1 || *start > sqafn::defined_length(s)) return call.invalid_argument(3);
    auto v = sqafn::string_value(s);
    auto w = sqafn::varchar_value(t);
    if (w.length == 0) {
        *result = *start;
        return;
    }
    int off = sqafn::find_block(v.data, v.length, w.data, w.length, 2 * *start - 2, 2, 1);
    *result = off < 0 ? 0 : off / 2 + 1;
}

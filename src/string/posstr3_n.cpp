// POSSTR(s, t, start, occurrence) on national data: the character position of
// the occurrence-th (possibly overlapping) occurrence of t at an even byte
// offset from character start on, 0 when there are fewer; start for an empty t.
#include "string/position_scan.hpp"

SQA_EXPORT void p_f_sqa_fposstr3_n(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                                   const int32_t* occurrence, int32_t* result, const sqa_ind* s_ind,
                                   const sqa_ind* t_ind, const sqa_ind* start_ind,
                                   const sqa_ind* occurrence_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind, start_ind, occurrence_ind)) return;
    const int bound = sqafn::national_unit{}.bound(sqafn::defined_length(s));
    if (*start < 1 || *start > bound) return call.invalid_argument(3);
    if (*occurrence < 1 || *occurrence > bound) return call.invalid_argument(4);
    auto v = sqafn::string_value(s);
    auto w = sqafn::varchar_value(t);
    if (w.length == 0) {
        *result = *start;
        return;
    }
    int off = sqafn::find_block(v.data, v.length, w.data, w.length, 2 * *start - 2, 2, *occurrence);
    *result = off < 0 ? 0 : off / 2 + 1;
}

// POSSTR(s, t, start) on multibyte (server character set) and UTF-16 data:
// the character position of the first occurrence of t at a character start
// from character start on; start for an empty t.
#include "string/position_scan.hpp"

// One shared body serves both entry points, which differ only in the charset they pass. That
// charset governs both the upper bound on start and the way find_by_chars measures characters, so
// the two uses must stay the same.
static void posstr2_cs(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                       int32_t* result, const sqa_ind* s_ind, const sqa_ind* t_ind,
                       const sqa_ind* start_ind, sqa_ind* ind, char* state, void*, void*,
                       sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind, start_ind)) return;
    // The bound comes from the defined length, not the current value, so a start beyond the last
    // character of a short value passes this test and goes on to the search.
    if (*start < 1 || *start > sqafn::char_bound(charset, sqafn::defined_length(s)))
        return call.invalid_argument(3);
    auto v = sqafn::string_value(s);
    auto w = sqafn::varchar_value(t);
    // An empty t is answered before any search and without looking at s: start 5 gives 5 even when
    // s holds fewer characters.
    if (w.length == 0) {
        *result = *start;
        return;
    }
    *result = sqafn::find_by_chars(charset, v.data, v.length, w.data, w.length, *start, 1);
}

SQA_EXPORT void p_f_sqa_fposstr2_m(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                                   int32_t* result, const sqa_ind* s_ind, const sqa_ind* t_ind,
                                   const sqa_ind* start_ind, sqa_ind* ind, char* state, void* r1,
                                   void* r2, sqa_message* message)
{
    // r1 and r2 are handed on only to fill unnamed parameters that the body does not use.
    posstr2_cs(s, t, start, result, s_ind, t_ind, start_ind, ind, state, r1, r2, message,
               CS_SERVER);
}

SQA_EXPORT void p_f_sqa_fposstr2_c_utf16(const sqa_string* s, const sqa_varchar* t,
                                         const int32_t* start, int32_t* result,
                                         const sqa_ind* s_ind, const sqa_ind* t_ind,
                                         const sqa_ind* start_ind, sqa_ind* ind, char* state,
                                         void* r1, void* r2, sqa_message* message)
{
    posstr2_cs(s, t, start, result, s_ind, t_ind, start_ind, ind, state, r1, r2, message, CS_UTF16);
}

// POSSTR(s, t, start, occurrence) on multibyte (server character set) and
// UTF-16 data: the character position of the occurrence-th (possibly
// overlapping) occurrence of t at a character start from character start on.
#include "string/position_scan.hpp"

// Both entry points run this body and differ only in the charset, which sets the limit for start
// and occurrence and the character measure of the search. With one-byte characters, t "aa" in s
// "aaaa" from start 2 matches at 2 and 3, so occurrence 2 gives 3 and occurrence 3 gives 0.
static void posstr3_cs(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                       const int32_t* occurrence, int32_t* result, const sqa_ind* s_ind,
                       const sqa_ind* t_ind, const sqa_ind* start_ind,
                       const sqa_ind* occurrence_ind, sqa_ind* ind, char* state, void*, void*,
                       sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind, start_ind, occurrence_ind)) return;
    // One bound serves both numbers: matches are counted at character starts, so there cannot be
    // more of them than s can hold characters.
    const int bound = sqafn::char_bound(charset, sqafn::defined_length(s));
    // Start is tested before occurrence, so when both are out of range the call reports argument
    // 3.
    if (*start < 1 || *start > bound) return call.invalid_argument(3);
    if (*occurrence < 1 || *occurrence > bound) return call.invalid_argument(4);
    auto v = sqafn::string_value(s);
    auto w = sqafn::varchar_value(t);
    // Occurrence has no effect for an empty t, though it must still be in range: start 4 with
    // occurrence 3 gives 4.
    if (w.length == 0) {
        *result = *start;
        return;
    }
    *result =
        sqafn::find_by_chars(charset, v.data, v.length, w.data, w.length, *start, *occurrence);
}

SQA_EXPORT void p_f_sqa_fposstr3_m(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                                   const int32_t* occurrence, int32_t* result, const sqa_ind* s_ind,
                                   const sqa_ind* t_ind, const sqa_ind* start_ind,
                                   const sqa_ind* occurrence_ind, sqa_ind* ind, char* state,
                                   void* r1, void* r2, sqa_message* message)
{
    posstr3_cs(s, t, start, occurrence, result, s_ind, t_ind, start_ind, occurrence_ind, ind, state,
               r1, r2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_fposstr3_c_utf16(const sqa_string* s, const sqa_varchar* t,
                                         const int32_t* start, const int32_t* occurrence,
                                         int32_t* result, const sqa_ind* s_ind,
                                         const sqa_ind* t_ind, const sqa_ind* start_ind,
                                         const sqa_ind* occurrence_ind, sqa_ind* ind, char* state,
                                         void* r1, void* r2, sqa_message* message)
{
    posstr3_cs(s, t, start, occurrence, result, s_ind, t_ind, start_ind, occurrence_ind, ind, state,
               r1, r2, message, CS_UTF16);
}

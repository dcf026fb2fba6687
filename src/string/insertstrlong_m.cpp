// INSERTSTR_LONG on multibyte data in the server's set and on UTF-16: one
// worker that walks the value with the host's character lengths.
#include "string/insertion.hpp"

// INSERTSTR into a result of up to 32000 bytes. start may reach 32000 (16000
// in UTF-16) whatever the source column's length, so a short value can be
// padded with the set's blank far beyond its end.
static void insertstrlong_cs(const sqa_string* s, const int32_t* start, const int32_t* n,
                             const sqa_varchar* t, sqa_varchar* result, const sqa_ind* s_ind,
                             const sqa_ind* start_ind, const sqa_ind* n_ind, const sqa_ind* t_ind,
                             sqa_ind* ind, char* state, void*, void*, sqa_message* message,
                             int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "INSERTSTR_LONG");
    if (call.any_null(s_ind, start_ind, n_ind, t_ind)) return;
    int bound =
        charset == CS_UTF16 ? sqafn::insert_long_bound_pairs : sqafn::insert_long_bound_bytes;
    if (int bad = sqafn::check_insert_run(*start, *n, bound)) return call.invalid_argument(bad);
    sqafn::byte_span value = sqafn::string_value(s);
    sqafn::insertion_plan plan = sqafn::plan_by_walk(value, *start, *n, sqafn::host_unit{charset});
    sqafn::blank_char blank =
        plan.blanks > 0 ? sqafn::insert_padding(charset) : sqafn::blank_char{};
    sqafn::result_writer out(result);
    sqafn::write_insertion(call, out, value, sqafn::varchar_value(t), plan, blank);
}

SQA_EXPORT void p_f_sqa_finsertstrlong_m(const sqa_string* s, const int32_t* start,
                                         const int32_t* n, const sqa_varchar* t,
                                         sqa_varchar* result, const sqa_ind* s_ind,
                                         const sqa_ind* start_ind, const sqa_ind* n_ind,
                                         const sqa_ind* t_ind, sqa_ind* ind, char* state,
                                         void* unread1, void* unread2, sqa_message* message)
{
    insertstrlong_cs(s, start, n, t, result, s_ind, start_ind, n_ind, t_ind, ind, state, unread1,
                     unread2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_finsertstrlong_c_utf16(const sqa_string* s, const int32_t* start,
                                               const int32_t* n, const sqa_varchar* t,
                                               sqa_varchar* result, const sqa_ind* s_ind,
                                               const sqa_ind* start_ind, const sqa_ind* n_ind,
                                               const sqa_ind* t_ind, sqa_ind* ind, char* state,
                                               void* unread1, void* unread2, sqa_message* message)
{
    insertstrlong_cs(s, start, n, t, result, s_ind, start_ind, n_ind, t_ind, ind, state, unread1,
                     unread2, message, CS_UTF16);
}

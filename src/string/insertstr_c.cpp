// INSERTSTR on single-byte data: replaces the n characters from position start
// with t; a start beyond the end of the value pads it with blanks first.
#include "string/insertion.hpp"

SQA_EXPORT void p_f_sqa_finsertstr_c(const sqa_string* s, const int32_t* start, const int32_t* n,
                                     const sqa_varchar* t, sqa_string* result, const sqa_ind* s_ind,
                                     const sqa_ind* start_ind, const sqa_ind* n_ind,
                                     const sqa_ind* t_ind, sqa_ind* ind, char* state, void*, void*,
                                     sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "INSERTSTR");
    if (call.any_null(s_ind, start_ind, n_ind, t_ind)) return;
    if (int bad = sqafn::check_insert_run(*start, *n, sqafn::defined_length(s)))
        return call.invalid_argument(bad);
    sqafn::byte_span value = sqafn::string_value(s);
    sqafn::result_writer out(result);
    sqafn::write_insertion(call, out, value, sqafn::varchar_value(t),
                           sqafn::plan_single_bytes(value.length, *start, *n), sqafn::ascii_blank);
}

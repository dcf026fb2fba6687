// INSERTSTR_LONG on national data: INSERTSTR into a result of up to 32000 bytes;
// start may reach 16000 whatever the source column's length.
#include "string/insertion.hpp"

// The work runs in a fixed order: null arguments and a bad start and n pair end the call first,
// then a plan is computed from the byte length of s, start and n, and only then is the result
// opened and written from s, t and that plan.
SQA_EXPORT void p_f_sqa_finsertstrlong_n(const sqa_string* s, const int32_t* start,
                                         const int32_t* n, const sqa_varchar* t,
                                         sqa_varchar* result, const sqa_ind* s_ind,
                                         const sqa_ind* start_ind, const sqa_ind* n_ind,
                                         const sqa_ind* t_ind, sqa_ind* ind, char* state, void*,
                                         void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "INSERTSTR_LONG");
    if (call.any_null(s_ind, start_ind, n_ind, t_ind)) return;
    // A nonzero return is itself the number of the argument to report.
    if (int bad = sqafn::check_insert_run(*start, *n, sqafn::insert_long_bound_pairs))
        return call.invalid_argument(bad);
    sqafn::byte_span value = sqafn::string_value(s);
    sqafn::insertion_plan plan = sqafn::plan_national(value.length, *start, *n);
    // The host's blank is fetched only when the plan pads; otherwise write_insertion gets an empty
    // one.
    sqafn::blank_char blank = plan.blanks > 0 ? sqafn::national_blank() : sqafn::blank_char{};
    sqafn::result_writer out(result);
    sqafn::write_insertion(call, out, value, sqafn::varchar_value(t), plan, blank);
}

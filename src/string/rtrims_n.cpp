// RTRIMS on national data: s without its trailing national blanks, compared
// back from the end in units of the blank's length as the host reports it.
#include "string/trim.hpp"

// A blank of no bytes (the host gave none, or a length outside its area)
// matches nothing, so the walk always moves back or stops.
SQA_EXPORT void p_f_sqa_frtrims_n(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIMS");
    if (call.any_null(s_ind)) return;
    const sqafn::blank_char blank = sqafn::national_blank();
    auto v = sqafn::string_value(s);
    const char* e = v.end();
    while (e - v.begin() >= blank.length && blank.matches(e - blank.length, blank.length))
        e -= blank.length;
    sqafn::copy_result(call, result, v.data, static_cast<int>(e - v.data));
}

// STRTONUM to DECIMAL: an ASCII text of digits with at most one point, blanks
// and an optional sign around it, rounded half up to the scale that the
// server set in the result's head.
#include "frame/call_frame.hpp"
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_d(const sqa_varchar* text, const void*, sqa_decimal* result,
                                    const sqa_ind* text_ind, const sqa_ind* type_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    using namespace sqafn::strtonum;
    sqafn::call_frame call(ind, state, message, "STRTONUM");
    if (call.any_null(text_ind, type_ind)) return;
    switch (decimal_from_text<sqafn::ascii_codes>(sqafn::varchar_value(text), *result)) {
    case packed_status::bad_text: return call.invalid_argument(1, decimal_name);
    case packed_status::overflow: return call.overflow(true);
    case packed_status::done: return;
    }
}

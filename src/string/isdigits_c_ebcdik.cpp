// ISDIGITS on EBCDIK data: 1 when it holds only the digits 0xF0 to 0xF9,
// 0 for an empty value; more than 60 bytes are refused.
#include "string/char_tests.hpp"
#include "string/char_units.hpp"

// A negative length reads as an empty value.
SQA_EXPORT void p_f_sqa_fisdigits_c_ebcdik(const sqa_varchar* s, int32_t* result,
                                           const sqa_ind* s_ind, sqa_ind* ind, char* state, void*,
                                           void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ISDIGITS");
    if (call.any_null(s_ind)) return;
    *result = 1;
    auto v = sqafn::varchar_value(s);
    if (v.length > sqafn::char_tests::isdigits_limit) return call.invalid_argument(1);
    if (v.length == 0) {
        *result = 0;
        return;
    }
    for (char c : v)
        if (!sqafn::char_tests::is_ebcdik_digit(c)) {
            *result = 0;
            return;
        }
}

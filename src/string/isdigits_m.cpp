// ISDIGITS on multibyte data in the server's character set: 1 when every
// character is a digit, 0 otherwise and for an empty value; more than 60 bytes
// are refused. A one-byte character is a digit when it is 0x30 to 0x39; a
// longer one when its second byte is 0x4F to 0x58, the second bytes of the
// full-width digits 82 4F to 82 58 of Shift_JIS (its other bytes are not looked at).
#include "string/char_tests.hpp"
#include "string/char_units.hpp"

// A negative length reads as an empty value.
SQA_EXPORT void p_f_sqa_fisdigits_m(const sqa_varchar* s, int32_t* result, const sqa_ind* s_ind,
                                    sqa_ind* ind, char* state, void*, void*, sqa_message* message)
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
    for (const char* p = v.begin(); p < v.end();) {
        int n = sqafn::host_char_length(p, v.end(), CS_SERVER);
        bool digit = n == 1 ? sqafn::char_tests::is_ascii_digit(*p)
                            : static_cast<unsigned char>(p[1]) >= 0x4F &&
                                  static_cast<unsigned char>(p[1]) <= 0x58;
        if (!digit) {
            *result = 0;
            return;
        }
        p += n;
    }
}

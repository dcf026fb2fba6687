// ISDIGITS on multibyte data in the server's character set: 1 when every
// character is a digit, 0 otherwise and for an empty value; more than 60 bytes
// are refused. A one-byte character is a digit when it is 0x30 to 0x39; a
// longer one when its second byte is 0x4F to 0x58, the second bytes of the
// full-width digits 82 4F to 82 58 of Shift_JIS (its other bytes are not looked at).
#include "string/char_tests.hpp"

SQA_EXPORT void p_f_sqa_fisdigits_m(const sqa_varchar* s, int32_t* result, const sqa_ind* s_ind,
                                    sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte(
        [&]<class V>() { sqafn::isdigits<V>(s, result, s_ind, ind, state, message); });
}

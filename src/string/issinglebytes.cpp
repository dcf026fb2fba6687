// ISSINGLEBYTES: 1 when every character of s, as the host measures it in the
// server's character set, is a single byte (so also for an empty s), else 0.
#include "string/variants.hpp"

SQA_EXPORT void p_f_sqa_fissinglebytes(const sqa_string* s, int32_t* result, const sqa_ind* s_ind,
                                       sqa_ind* ind, char* state, void*, void*,
                                       sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ISSINGLEBYTES");
    if (call.any_null(s_ind)) return;
    const auto v = sqafn::string_value(s);
    sqafn::with_multibyte([&]<class V>() {
        for (const char* p = v.begin(); p < v.end();) {
            int n = V::unit::length(p, v.end());
            if (n != 1) {
                *result = 0;
                return;
            }
            p += n;
        }
        *result = 1;
    });
}

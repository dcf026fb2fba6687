// Four-argument TRANSL on multibyte data in the server's set and on UTF-16:
// every character measured with the host; the pad must be one character.
#include "string/translation.hpp"

// Both entry points hand their arguments unchanged to one shared template, which does the null
// checks, the pad check and the translation; they differ only in how V is chosen.
SQA_EXPORT void p_f_sqa_ftransl2_m(const sqa_string* s, const sqa_varchar* from,
                                   const sqa_varchar* to, const sqa_varchar* pad,
                                   sqa_string* result, const sqa_ind* s_ind,
                                   const sqa_ind* from_ind, const sqa_ind* to_ind,
                                   const sqa_ind* pad_ind, sqa_ind* ind, char* state, void*, void*,
                                   sqa_message* message)
{
    // V appears in no parameter, so it cannot be deduced: with_multibyte has to name it when it
    // calls the lambda.
    sqafn::with_multibyte([&]<class V>() {
        // The pad is checked before any translation, so a wrong one fails as argument 4 even where
        // to is long enough to need no padding.
        sqafn::transl2<V, sqafn::column_result>(s, from, to, pad, result, s_ind, from_ind, to_ind,
                                                pad_ind, ind, state, message);
    });
}

// A replacement may differ in length from its character, two bytes against a four-byte surrogate
// pair, so the result can outgrow its area and fail as too long.
SQA_EXPORT void p_f_sqa_ftransl2_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                         const sqa_varchar* to, const sqa_varchar* pad,
                                         sqa_string* result, const sqa_ind* s_ind,
                                         const sqa_ind* from_ind, const sqa_ind* to_ind,
                                         const sqa_ind* pad_ind, sqa_ind* ind, char* state, void*,
                                         void*, sqa_message* message)
{
    sqafn::with_utf16([&]<class V>() {
        sqafn::transl2<V, sqafn::column_result>(s, from, to, pad, result, s_ind, from_ind, to_ind,
                                                pad_ind, ind, state, message);
    });
}

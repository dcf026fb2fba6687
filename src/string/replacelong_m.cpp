// REPLACE_LONG on multibyte data in the server's set and on UTF-16: REPLACE into
// a result of up to 32000 bytes, occurrences tried at character starts.
#include "string/replacement.hpp"

// The result is an sqa_varchar here, not the sqa_string of the plain REPLACE entries, so
// long_result stands where those pass column_result. The two void* parameters are unnamed because
// the body does not read them, but they keep the later message argument in its place.
SQA_EXPORT void p_f_sqa_freplacelong_m(const sqa_string* s, const sqa_varchar* from,
                                       const sqa_varchar* to, sqa_varchar* result,
                                       const sqa_ind* s_ind, const sqa_ind* from_ind,
                                       const sqa_ind* to_ind, sqa_ind* ind, char* state, void*,
                                       void*, sqa_message* message)
{
    // V exists only inside the lambda, as the template argument with_multibyte supplies, so the
    // whole call to replace has to sit there.
    sqafn::with_multibyte([&]<class V>() {
        sqafn::replace<V, sqafn::long_result>(s, from, to, result, s_ind, from_ind, to_ind, ind,
                                              state, message);
    });
}

SQA_EXPORT void p_f_sqa_freplacelong_c_utf16(const sqa_string* s, const sqa_varchar* from,
                                             const sqa_varchar* to, sqa_varchar* result,
                                             const sqa_ind* s_ind, const sqa_ind* from_ind,
                                             const sqa_ind* to_ind, sqa_ind* ind, char* state,
                                             void*, void*, sqa_message* message)
{
    // The choice of with_utf16 is the only difference from the entry above; a change to the
    // replace call belongs in both.
    sqafn::with_utf16([&]<class V>() {
        sqafn::replace<V, sqafn::long_result>(s, from, to, result, s_ind, from_ind, to_ind, ind,
                                              state, message);
    });
}

// INSERTSTR on multibyte data in the server's set and on UTF-16: the value is
// walked with the host's character lengths; padding uses the set's own blank.
#include "string/insertion.hpp"

// Both entries let a selector choose the character unit V at run time and pass their arguments to
// the shared insertstr template, which tests nulls, then start and n, before it walks the value,
// and sets the result length only once every piece fits.
SQA_EXPORT void p_f_sqa_finsertstr_m(const sqa_string* s, const int32_t* start, const int32_t* n,
                                     const sqa_varchar* t, sqa_string* result, const sqa_ind* s_ind,
                                     const sqa_ind* start_ind, const sqa_ind* n_ind,
                                     const sqa_ind* t_ind, sqa_ind* ind, char* state, void*, void*,
                                     sqa_message* message)
{
    sqafn::with_multibyte([&]<class V>() {
        // start and n count characters, not bytes: for a three-byte character followed by "ab",
        // start 2 and n 1 keep 3 bytes in front and 1 behind t.
        sqafn::insertstr<V, sqafn::column_result>(s, start, n, t, result, s_ind, start_ind, n_ind,
                                                  t_ind, ind, state, message);
    });
}

SQA_EXPORT void p_f_sqa_finsertstr_c_utf16(const sqa_string* s, const int32_t* start,
                                           const int32_t* n, const sqa_varchar* t,
                                           sqa_string* result, const sqa_ind* s_ind,
                                           const sqa_ind* start_ind, const sqa_ind* n_ind,
                                           const sqa_ind* t_ind, sqa_ind* ind, char* state, void*,
                                           void*, sqa_message* message)
{
    sqafn::with_utf16([&]<class V>() {
        // With two characters in the value and start 4, the walk ends at number 3, so 4 - 3 = 1
        // blank goes before t.
        sqafn::insertstr<V, sqafn::column_result>(s, start, n, t, result, s_ind, start_ind, n_ind,
                                                  t_ind, ind, state, message);
    });
}

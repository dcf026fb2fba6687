// POSSTR(s, t, start, occurrence) on multibyte (server character set) and
// UTF-16 data: the character position of the occurrence-th (possibly
// overlapping) occurrence of t at a character start from character start on.
#include "string/position_scan.hpp"

SQA_EXPORT void p_f_sqa_fposstr3_m(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                                   const int32_t* occurrence, int32_t* result, const sqa_ind* s_ind,
                                   const sqa_ind* t_ind, const sqa_ind* start_ind,
                                   const sqa_ind* occurrence_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::with_multibyte([&]<class V>() {
        sqafn::posstr3<V>(s, t, start, occurrence, result, s_ind, t_ind, start_ind, occurrence_ind,
                          ind, state, message);
    });
}

SQA_EXPORT void p_f_sqa_fposstr3_c_utf16(const sqa_string* s, const sqa_varchar* t,
                                         const int32_t* start, const int32_t* occurrence,
                                         int32_t* result, const sqa_ind* s_ind,
                                         const sqa_ind* t_ind, const sqa_ind* start_ind,
                                         const sqa_ind* occurrence_ind, sqa_ind* ind, char* state,
                                         void*, void*, sqa_message* message)
{
    sqafn::with_utf16([&]<class V>() {
        sqafn::posstr3<V>(s, t, start, occurrence, result, s_ind, t_ind, start_ind, occurrence_ind,
                          ind, state, message);
    });
}

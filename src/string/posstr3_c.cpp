// POSSTR(s, t, start, occurrence) on single-byte data: the byte position of
// the occurrence-th (possibly overlapping) occurrence of t from byte position
// start on, 0 when there are fewer; start for an empty t.
#include "string/position_scan.hpp"

SQA_EXPORT void p_f_sqa_fposstr3_c(const sqa_string* s, const sqa_varchar* t, const int32_t* start,
                                   const int32_t* occurrence, int32_t* result, const sqa_ind* s_ind,
                                   const sqa_ind* t_ind, const sqa_ind* start_ind,
                                   const sqa_ind* occurrence_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::posstr3<sqafn::single_byte>(s, t, start, occurrence, result, s_ind, t_ind, start_ind,
                                       occurrence_ind, ind, state, message);
}

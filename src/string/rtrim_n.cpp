// RTRIM on national data: s without its trailing 2-byte units that occur in the
// trim set; a set of more than 60 bytes is refused. Units are counted back from
// the end; a lone first byte of an odd value stays.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrim_n(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                                 const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::rtrim<sqafn::national>(s, set, result, s_ind, set_ind, ind, state, message);
}

// NUMEDIT on FLOAT with an EBCDIK pattern and result.
#include "numtext/numedit_entry.hpp"

// NUMEDIT(FLOAT, pattern) in EBCDIK: the pattern is converted to the server
// code, rendered as in the server code, and the finished text converted back.
SQA_EXPORT void p_f_sqa_fnumedit_f_ebcdik(const double* value, const sqa_varchar* pattern,
                                          sqa_varchar* result, const sqa_ind* value_ind,
                                          const sqa_ind* pattern_ind, sqa_ind* ind, char* state,
                                          void*, void*, sqa_message* message)
{
    sqafn::numedit::numedit_float(value, pattern, result, value_ind, pattern_ind, ind, state,
                                  message, sqafn::numedit::text_code::ebcdik);
}

// STRTONUM to FLOAT on EBCDIK text: the syntax is checked on the EBCDIK bytes
// (exponent letters 0xC5 and 0x65), then sign and body are converted into the
// server's code by the host and read as a double from there.
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_f_ebcdik(const sqa_varchar* text, const void*, double* result,
                                           const sqa_ind* text_ind, const sqa_ind* type_ind,
                                           sqa_ind* ind, char* state, void*, void*,
                                           sqa_message* message)
{
    sqafn::strtonum::to_float<sqafn::ebcdik_codes>(text, result, text_ind, type_ind, ind, state,
                                                   message);
}

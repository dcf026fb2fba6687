// STRTONUM to INTEGER on EBCDIK text: digits only, checked on the EBCDIK
// bytes, then sign and body converted into the server's code by the host and
// read from there.
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_i_ebcdik(const sqa_varchar* text, const void*, int32_t* result,
                                           const sqa_ind* text_ind, const sqa_ind* type_ind,
                                           sqa_ind* ind, char* state, void*, void*,
                                           sqa_message* message)
{
    sqafn::strtonum::to_integer<sqafn::ebcdik_codes>(text, result, text_ind, type_ind, ind, state,
                                                     message);
}

// STRTONUM to DECIMAL on EBCDIK text: the steps of the ASCII form on the
// EBCDIK digits, blank, signs and point, read directly without conversion.
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_d_ebcdik(const sqa_varchar* text, const void*,
                                           sqa_decimal* result, const sqa_ind* text_ind,
                                           const sqa_ind* type_ind, sqa_ind* ind, char* state,
                                           void*, void*, sqa_message* message)
{
    sqafn::strtonum::to_decimal<sqafn::ebcdik_codes>(text, result, text_ind, type_ind, ind, state,
                                                     message);
}

// STRTONUM to INTEGER: an ASCII text of digits, blanks and an optional sign
// around it, in the 32-bit range. The body is read in place, so a text of any
// length (leading zeros, say) is accepted.
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_i(const sqa_varchar* text, const void*, int32_t* result,
                                    const sqa_ind* text_ind, const sqa_ind* type_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::strtonum::to_integer<sqafn::ascii_codes>(text, result, text_ind, type_ind, ind, state,
                                                    message);
}

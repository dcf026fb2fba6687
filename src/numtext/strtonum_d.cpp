// STRTONUM to DECIMAL: an ASCII text of digits with at most one point, blanks
// and an optional sign around it, rounded half up to the scale that the
// server set in the result's head.
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_d(const sqa_varchar* text, const void*, sqa_decimal* result,
                                    const sqa_ind* text_ind, const sqa_ind* type_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::strtonum::to_decimal<sqafn::ascii_codes>(text, result, text_ind, type_ind, ind, state,
                                                    message);
}

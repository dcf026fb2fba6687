// STRTONUM to FLOAT: an ASCII decimal text with an optional exponent, blanks
// and an optional sign around it, read as the correctly rounded double. The
// body is read in place, so a text of any length is accepted.
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_f(const sqa_varchar* text, const void*, double* result,
                                    const sqa_ind* text_ind, const sqa_ind* type_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::strtonum::to_float<sqafn::ascii_codes>(text, result, text_ind, type_ind, ind, state,
                                                  message);
}

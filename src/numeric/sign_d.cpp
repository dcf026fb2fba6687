// SIGN on DECIMAL: one packed DECIMAL(1,0) byte, the digit 1 when any digit of
// x is not 0 (else 0) and x's own sign nibble, so a zero may come back as 0x0D.
#include "frame/call_frame.hpp"
#include "frame/packed_decimal.hpp"

SQA_EXPORT void p_f_sqa_fsign_d(const sqa_decimal* x, uint8_t* result, const sqa_ind* x_ind,
                                sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "SIGN");
    if (call.any_null(x_ind)) return;
    sqafn::const_decimal_view v(x);
    unsigned nonzero = 0;
    for (int k = 0; k < v.precision() && !nonzero; ++k) nonzero = v.digit(k) != 0;
    *result = static_cast<uint8_t>((nonzero << 4) | v.sign());
}

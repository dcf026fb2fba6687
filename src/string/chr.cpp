// CHR: the single byte whose code is n; a code outside 0 to 255 gives a null
// result without a message.
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fchr(const int32_t* n, char* result, const sqa_ind* n_ind, sqa_ind* ind,
                             char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "CHR");
    if (call.any_null(n_ind)) return;
    if (*n < 0 || *n > 255) return call.set_null();
    *result = static_cast<char>(static_cast<unsigned char>(*n));
}

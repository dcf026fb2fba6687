// ASCII: the code of the first byte of s, 0 to 255; an empty s gives a null
// result without a message.
#include "string/char_units.hpp"

// A negative actual length, or a defined length of 0, reads as empty.
SQA_EXPORT void p_f_sqa_fascii(const sqa_string* s, int32_t* result, const sqa_ind* s_ind,
                               sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ASCII");
    if (call.any_null(s_ind)) return;
    auto v = sqafn::string_value(s);
    if (v.length == 0) return call.set_null();
    *result = static_cast<unsigned char>(v.data[0]);
}

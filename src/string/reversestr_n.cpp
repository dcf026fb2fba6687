// REVERSESTR on national data: the two-byte characters of s in reverse order,
// each with its bytes in their order.
#include "string/char_units.hpp"

// A lone last byte of an odd-length value is moved as a unit of its own, so
// the result has exactly the length of s.
SQA_EXPORT void p_f_sqa_freversestr_n(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                      sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "REVERSESTR");
    if (call.any_null(s_ind)) return;
    auto v = sqafn::string_value(s);
    char* out = sqafn::result_area(result, v.length);
    if (!out) return call.too_long();
    const sqafn::national_unit unit;
    for (int k = 0; k < v.length;) {
        int len = unit.length(v.data + k, v.end());
        std::memcpy(out + v.length - k - len, v.data + k, static_cast<size_t>(len));
        k += len;
    }
    result->actual_length = static_cast<int16_t>(v.length);
}

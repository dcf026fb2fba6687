// REVERSESTR on multibyte (server character set) and UTF-16 data: the
// characters of s in reverse order, each with its bytes in their order.
#include "string/char_units.hpp"

// A character at byte offset k with L bytes goes to offset A - k - L. The
// host's lengths are clamped to the bytes left, so that offset is never
// negative, also for a character cut short at the end of the value.
static void reversestr_cs(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                          sqa_ind* ind, char* state, void*, void*, sqa_message* message,
                          int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "REVERSESTR");
    if (call.any_null(s_ind)) return;
    auto v = sqafn::string_value(s);
    char* out = sqafn::result_area(result, v.length);
    if (!out) return call.too_long();
    const sqafn::host_unit unit{charset};
    for (int k = 0; k < v.length;) {
        int len = unit.length(v.data + k, v.end());
        std::memcpy(out + v.length - k - len, v.data + k, static_cast<size_t>(len));
        k += len;
    }
    result->actual_length = static_cast<int16_t>(v.length);
}

SQA_EXPORT void p_f_sqa_freversestr_m(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                      sqa_ind* ind, char* state, void* r1, void* r2,
                                      sqa_message* message)
{
    reversestr_cs(s, result, s_ind, ind, state, r1, r2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_freversestr_c_utf16(const sqa_string* s, sqa_string* result,
                                            const sqa_ind* s_ind, sqa_ind* ind, char* state,
                                            void* r1, void* r2, sqa_message* message)
{
    reversestr_cs(s, result, s_ind, ind, state, r1, r2, message, CS_UTF16);
}

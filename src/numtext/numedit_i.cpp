// NUMEDIT on INTEGER: the value's decimal digits laid out by an edit pattern.
#include <charconv>
#include <cstdint>

#include "numtext/numedit_entry.hpp"
#include "numtext/numedit_pipeline.hpp"

namespace sqafn::numedit {

namespace {

// The INTEGER digit source: the decimal digits of the magnitude, taken
// unsigned so that -2147483648 has one. An INTEGER has no fraction digits,
// so the body is only searched for its point; every fault in the fraction
// section is met after the integer section, and a value that does not fit is
// then reported as an overflow rather than as a pattern fault.
struct integer_source {
    using value_type = int32_t;
    const int32_t v;
    const uint32_t magnitude;
    char digits[16];

    explicit integer_source(const int32_t* value) noexcept
        : v(*value), magnitude(v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v))
    {
    }
    bool negative() const noexcept { return v < 0; }

    void exponent_form(call_frame&, const edit_head& head, const exponent_pattern& ep,
                       text_code code, sqa_varchar* result) const noexcept
    {
        // Every 32-bit integer is exact as a double.
        deliver_scientific(static_cast<double>(magnitude), head, ep, code, result);
    }

    static fraction_count check_body(const char* body, int length) noexcept
    {
        const unquoted_match point = find_unquoted(body, length, '.');
        return {point.unbalanced ? -1 : 0, point.position};
    }

    // Zero keeps its one digit "0", which needs a digit position.
    void fixed_digits(int, edit_state& st) noexcept
    {
        st.int_digits = digits;
        st.int_len =
            static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    }

    static constexpr bool fraction_first = false;
};

} // namespace

void numedit_integer(const int32_t* value, const sqa_varchar* pattern, sqa_varchar* result,
                     const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind,
                     char* state, sqa_message* message, text_code code) noexcept
{
    edit<integer_source>(value, pattern, result, value_ind, pattern_ind, ind, state, message, code);
}

} // namespace sqafn::numedit

// Rendering of NUMEDIT values: one section renderer with the pending run for
// the fixed form, the DECIMAL exponent form, and the assembly and delivery of
// the finished text. The DECIMAL, FLOAT and INTEGER entry points share all of
// it and differ only in where their digit texts come from.
#pragma once

#include "frame/call_frame.hpp"
#include "numtext/edit_pattern.hpp"

namespace sqafn::numedit {

inline constexpr int section_capacity = 256;

// The work record of one call. The digit texts are characters "0" to "9",
// most significant first, and lie in storage owned by the digit source.
struct edit_state {
    align_mode align = align_mode::blank;
    int pad = 0;                    // blanks in front of the whole text (right mode)
    char pending[section_capacity]; // "9" and "," held back until a shown digit decides
    int pending_len = 0;
    char out[section_capacity]; // the current section's text, integer section reversed
    int out_len = 0;
    char* int_digits = nullptr; // digits before the point, no leading zeros
    int int_len = 0;
    char* frac_digits = nullptr; // digits after the point
    int frac_len = 0;
    bool fits_no_section =
        false; // an infinite or NaN FLOAT: too many integer digits for any pattern

    void put(char c) noexcept
    {
        if (out_len < section_capacity) out[out_len++] = c;
    }
    // The next section is rendered behind the last one in out, from
    // section_start on; both together hold at most one byte per pattern byte.
    void next_section() noexcept
    {
        section_start = out_len;
        pending_len = 0;
    }
    int section_start = 0;
};

// Reads the alignment mark after the sign slot. Left and right mode drop a
// blank sign slot; right mode counts it as the first front blank.
void read_alignment(const pattern_text& pat, edit_head& head, edit_state& st) noexcept;

// How rendering a section ended.
enum class section_end {
    done = 0,
    pattern_fault = 1, // a byte with no meaning, or a literal not closed in the section
    digits_left = 2,   // integer section: the value has more integer digits than positions
};

// Renders one section into st.out from st.section_start on: d = +1 for the
// integer section (visited from its last byte, written reversed), d = -1 for
// the fraction section.
section_end render_section(const char* section, int length, int d, edit_state& st) noexcept;

// A fixed-form section of the pattern body.
struct section_text {
    const char* data;
    int len;
};

// The split of a fixed-form body at its first "." outside literals.
struct body_split {
    section_text integer;
    section_text fraction; // begins after the "."
    bool has_fraction;
};
inline body_split split_body(const char* body, int length, int point) noexcept
{
    if (point < 0) return {{body, length}, {body + length, 0}, false};
    return {{body, point}, {body + point + 1, length - point - 1}, true};
}

// Writes the fixed-form result: front blanks (right mode), prefix text and
// sign slot, the integer section's text turned round, and the fraction's
// text; for the server code straight into the result, for EBCDIK through the
// host's conversion. The result length is written last.
void deliver_fixed(const edit_head& head, const edit_state& st, const char* int_text, int int_len,
                   const char* frac_text, int frac_len, text_code code,
                   sqa_varchar* result) noexcept;

// Renders both sections and writes the fixed-form result. With the integer
// section first (FLOAT and INTEGER), a fault in it is the pattern's, digits
// left over are an overflow, and a fault in the fraction section is then the
// pattern's. With the fraction section first (DECIMAL), every pattern fault in
// it wins over an overflow of the integer section. A failure is reported
// through call and writes no result.
void render_fixed(bool fraction_first, call_frame& call, const edit_head& head,
                  const body_split& sections, edit_state& st, text_code code,
                  sqa_varchar* result) noexcept;

// DECIMAL exponent form into st.out: a mantissa of n fraction digits rounded
// half up on the magnitude, then the exponent.
void render_exponent(int n, bool upper, edit_state& st) noexcept;
// Adds one unit in the mantissa's last place; 1 when it carried out of the
// first digit (the mantissa then reads 1.00...0).
int round_mantissa(int n, edit_state& st) noexcept;
// The exponent letter, its sign and at least two digits.
void append_exponent(int e, bool upper, edit_state& st) noexcept;

// The FLOAT and INTEGER exponent form: prefix text and sign slot, the finite
// magnitude's scientific text with the pattern's digit count and letter case,
// then the suffix text, delivered as below.
void deliver_scientific(double magnitude, const edit_head& head, const exponent_pattern& ep,
                        text_code code, sqa_varchar* result) noexcept;

// Writes the finished text into the result, converted to EBCDIK by the host
// for the EBCDIK forms, and sets the result length last.
void deliver(const text_area& text, text_code code, sqa_varchar* result) noexcept;

} // namespace sqafn::numedit

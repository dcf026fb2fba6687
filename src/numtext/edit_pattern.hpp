// The NUMEDIT edit-pattern language: literals, the prefix literal and sign
// slot, the exponent part, alignment marks and the fraction positions of a
// fixed-form body. Parsing is kept apart from rendering; every routine works on
// a pattern of at most 250 bytes and never reads past the length it is given.
#pragma once

#include <cstdint>

#include "sqafn.h"

namespace sqafn::numedit {

inline constexpr char quote = '"';
inline constexpr int max_pattern_length = 250;

// Room for any text that a valid pattern produces: a fixed-form result holds
// at most one byte per pattern byte plus the sign slot (251), an exponent-form
// result at most 242 bytes of literal text, the sign slot and a 36-byte number.
inline constexpr int text_capacity = 512;

// A bounded text. The bounds above keep every write inside; put() still
// refuses to step past the end, so no pattern can make it write outside.
struct text_area {
    char data[text_capacity];
    int len = 0;

    void put(char c) noexcept
    {
        if (len < text_capacity) data[len++] = c;
    }
    void put(const char* p, int n) noexcept
    {
        for (int i = 0; i < n; ++i) put(p[i]);
    }
};

// Which code the caller's pattern and result are in. EBCDIK texts are turned
// into the server code by the host before parsing and back after rendering.
enum class text_code { server, ebcdik };

// The pattern in the server code. The EBCDIK form converts into `converted`.
struct pattern_text {
    const char* data = nullptr;
    int len = 0;
    char converted[max_pattern_length];
};

// Applies the length test (1 to 250 bytes, on the length the caller gave) and,
// for EBCDIK, the conversion. False: the pattern is refused.
bool load_pattern(const sqa_varchar* pattern, text_code code, pattern_text& out) noexcept;

// Copies the literal whose opening quotation mark is at text[open] into sink,
// a doubled quotation mark standing for one. Returns the position after the
// closing quotation mark, or -1 when the text ends inside the literal.
int read_literal(const char* text, int length, int open, text_area& sink) noexcept;

// Position of the first ch outside literals, or -1. `unbalanced` is set when
// the search ran into a literal that is never closed; the position is then of
// no use. A text without ch is not examined further.
struct unquoted_match {
    int position;
    bool unbalanced;
};
unquoted_match find_unquoted(const char* text, int length, char ch) noexcept;

// The start of every pattern: the prefix text and the sign slot, and where
// reading goes on.
struct edit_head {
    text_area text; // prefix text, then the sign slot
    int pos = 0;    // read position after the sign mark
    bool blank_sign = false;
};

// Reads the prefix literal and the sign mark. A negative value shows "-" and
// skips a "+"; otherwise "+" shows "+" and no mark a blank. False: an
// unclosed prefix literal.
bool read_head(const pattern_text& pat, bool negative, edit_head& head) noexcept;

inline bool is_exponent_form(const pattern_text& pat, const edit_head& head) noexcept
{
    return head.pos < pat.len && (pat.data[head.pos] == 'E' || pat.data[head.pos] == 'e');
}

// The exponent part: the letter, "." and one or two digits (two only up to
// 29), then optionally one literal that ends the pattern.
struct exponent_pattern {
    int digits = 0;     // mantissa digits after the point, 0 to 29
    bool upper = false; // letter "E" rather than "e"
    text_area suffix;
};
bool read_exponent_pattern(const pattern_text& pat, int pos, exponent_pattern& ep) noexcept;

// Alignment of a fixed-form pattern by its mark: blank, "<" left, ">" right.
enum class align_mode : char { blank = ' ', left = '<', right = '>' };

// The fraction positions F of a body: the number of "9" and "0" after the
// first "." outside literals, and that point's position (-1 without one).
// positions is -1 when the body has an unclosed literal or a second "."
// outside literals.
struct fraction_count {
    int positions;
    int point;
};
fraction_count count_fraction_positions(const char* body, int length) noexcept;

} // namespace sqafn::numedit

// Parsing of NUMEDIT edit patterns.
#include "numtext/edit_pattern.hpp"

#include <cstring>

#include "sqafn_host.h"

namespace sqafn::numedit {

// Splits a NUMEDIT pattern into the parts that rendering needs. load_pattern comes first and
// yields the text in the server code; read_head then consumes the prefix literal and sign mark,
// and leaves in head.pos the place where the exponent part or fixed-form body starts. read_literal
// copies literal text, while the two searches only step over it. Failure comes back as false or a
// negative number.
bool load_pattern(const sqa_varchar* pattern, text_code code, pattern_text& out) noexcept
{
    int length = pattern->length;
    if (length < 1 || length > max_pattern_length) return false;
    if (code == text_code::server) {
        // Nothing is copied here, so out is usable only while the caller's pattern is.
        out.data = pattern->data;
        out.len = length;
        return true;
    }
    // The host reports how much it wrote; it is trusted only up to the
    // capacity it was given.
    int32_t written = max_pattern_length;
    p_f_sqa_pconv_charcode(pattern->data, length, CS_EBCDIK, out.converted, &written, CS_SERVER);
    out.data = out.converted;
    // A negative count becomes an empty pattern that still loads; edit refuses it later, when no
    // body is left.
    out.len = written < 0 ? 0 : (written > max_pattern_length ? max_pattern_length : written);
    return true;
}

int read_literal(const char* text, int length, int open, text_area& sink) noexcept
{
    for (int i = open + 1; i < length; ++i) {
        if (text[i] != quote) {
            sink.put(text[i]);
        } else if (i + 1 < length && text[i + 1] == quote) {
            // With open at 0, "a""b" puts a, one quotation mark and b, and returns 6.
            sink.put(quote);
            ++i;
        } else {
            return i + 1;
        }
    }
    return -1;
}

unquoted_match find_unquoted(const char* text, int length, char ch) noexcept
{
    if (length <= 0 || std::memchr(text, ch, static_cast<size_t>(length)) == nullptr)
        return {-1, false};
    // A doubled quotation mark inside a literal closes and reopens it, which
    // leaves the inside/outside state as the literal rules have it.
    bool inside = false;
    // In "."9.9 the point at 1 is inside the literal, so the search for a point returns 4.
    for (int i = 0; i < length; ++i) {
        if (text[i] == quote)
            inside = !inside;
        else if (!inside && text[i] == ch)
            return {i, false};
    }
    return {-1, inside};
}

bool read_head(const pattern_text& pat, bool negative, edit_head& head) noexcept
{
    int pos = 0;
    if (pat.len > 0 && pat.data[0] == quote) {
        pos = read_literal(pat.data, pat.len, 0, head.text);
        if (pos < 0) return false;
    }
    bool mark = pos < pat.len && pat.data[pos] == '+';
    if (mark) ++pos;
    char sign = negative ? '-' : (mark ? '+' : ' ');
    head.text.put(sign);
    head.blank_sign = sign == ' ';
    head.pos = pos;
    return true;
}

bool read_exponent_pattern(const pattern_text& pat, int pos, exponent_pattern& ep) noexcept
{
    const char* p = pat.data;
    const int end = pat.len;
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };

    // Reads p[pos] unchecked: the caller must have established pos < pat.len, as is_exponent_form
    // does.
    ep.upper = p[pos] == 'E';
    ++pos;
    if (pos + 1 >= end || p[pos] != '.' || !is_digit(p[pos + 1])) return false;
    int d1 = p[pos + 1] - '0';
    pos += 2;
    if (pos < end && is_digit(p[pos])) {
        // E.29 gives 10 * 2 + 9 = 29, while E.30 stops here; a single digit may be anything from 0
        // to 9.
        if (d1 >= 3) return false;
        ep.digits = 10 * d1 + (p[pos] - '0');
        ++pos;
    } else {
        ep.digits = d1;
    }
    if (pos == end) return true;
    if (p[pos] != quote || pos + 1 >= end) return false;
    pos = read_literal(p, end, pos, ep.suffix);
    // An unclosed literal returns -1, which never equals end, so this one test refuses it as well
    // as text after the literal.
    return pos == end;
}

fraction_count count_fraction_positions(const char* body, int length) noexcept
{
    int point = -1, positions = 0;
    // Most bodies have no literal: the point is found by the library's search,
    // and only the bytes after it are counted.
    const size_t n = static_cast<size_t>(length < 0 ? 0 : length);
    if (std::memchr(body, quote, n) == nullptr) {
        const auto* at = static_cast<const char*>(std::memchr(body, '.', n));
        if (at == nullptr) return {0, -1};
        point = static_cast<int>(at - body);
        for (const char* c = at + 1; c < body + length; ++c) {
            if (*c == '.') return {-1, point};
            positions += *c == '9' || *c == '0';
        }
        return {positions, point};
    }
    for (int i = 0; i < length; ++i) {
        char c = body[i];
        if (c == quote) {
            // Skip the literal; a doubled mark inside it is text.
            for (++i;; ++i) {
                if (i >= length) return {-1, point};
                if (body[i] != quote) continue;
                if (i + 1 < length && body[i + 1] == quote)
                    ++i;
                else
                    break;
            }
        } else if (c == '.') {
            if (point >= 0) return {-1, point};
            point = i;
        } else if ((c == '9' || c == '0') && point >= 0) {
            // Positions before the point don't count: 990.90 gives 2 with the point at 3.
            ++positions;
        }
    }
    return {positions, point};
}

} // namespace sqafn::numedit

// The NUMEDIT section renderer, the DECIMAL exponent form and the assembly of
// results.
#include "numtext/numedit_render.hpp"

#include <cstring>

#include "frame/text_views.hpp"
#include "sqafn_host.h"

namespace sqafn::numedit {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

bool last_is_digit(const edit_state& st) noexcept
{
    return st.out_len > 0 && is_digit(st.out[st.out_len - 1]);
}

// A comma or suppressed position that shows nothing: a blank in place (blank
// mode), a blank in front of the whole text (right mode), or nothing (left).
void dispose_as_blank(edit_state& st) noexcept
{
    if (st.align == align_mode::blank) st.put(' ');
    else if (st.align == align_mode::right) ++st.pad;
}

// A shown digit follows the pending run: held "9"s show as "0", and a held
// comma shows only when a digit stands next to it.
void flush_run(edit_state& st) noexcept
{
    for (int i = 0; i < st.pending_len; ++i) {
        if (st.pending[i] == '9') st.put('0');
        else st.put(last_is_digit(st) ? ',' : ' ');
    }
    st.pending_len = 0;
}

// No shown digit follows the pending run. In the integer section the held
// elements are suppressed leading zeros and their commas; in the fraction
// section held "9"s are trailing zeros, which vanish in every mode, and only
// the commas leave blanks. Left mode keeps a fraction run: a later "0" or
// digit past a literal may still show it.
void close_run(edit_state& st, bool integer) noexcept
{
    if (st.align == align_mode::left) {
        if (integer) st.pending_len = 0;
        return;
    }
    int blanks = st.pending_len;
    if (!integer) {
        blanks = 0;
        for (int i = 0; i < st.pending_len; ++i) blanks += st.pending[i] == ',';
    }
    if (st.align == align_mode::right) {
        st.pad += blanks;
    } else {
        for (int i = 0; i < blanks; ++i) st.put(' ');
    }
    st.pending_len = 0;
}

} // namespace

void read_alignment(const pattern_text& pat, edit_head& head, edit_state& st) noexcept
{
    st.align = align_mode::blank;
    if (head.pos >= pat.len) return;
    char c = pat.data[head.pos];
    if (c != '<' && c != '>') return;
    st.align = static_cast<align_mode>(c);
    ++head.pos;
    if (head.blank_sign) {
        --head.text.len;
        if (st.align == align_mode::right) st.pad = 1;
    }
}

section_end render_section(const char* section, int length, int d, edit_state& st) noexcept
{
    const bool integer = d > 0;
    // The digit feed: integer digits from the units leftwards, fraction digits
    // from the first; it moves on at every digit position and nowhere else.
    int feed = integer ? st.int_len - 1 : 0;
    auto feed_digit = [&]() -> char {
        if (integer) return feed >= 0 ? st.int_digits[feed] : 0;
        return feed < st.frac_len ? st.frac_digits[feed] : 0;
    };

    if (!integer) st.put('.');
    bool lit = false;  // the last byte written came from a literal
    const int step = integer ? -1 : 1;
    int i = integer ? length - 1 : 0;
    auto inside = [&](int k) { return k >= 0 && k < length; };

    for (; inside(i); i += step) {
        const char c = section[i];
        if (c == quote) {
            close_run(st, integer);
            for (i += step;; i += step) {
                if (!inside(i)) return section_end::pattern_fault;
                if (section[i] != quote) {
                    st.put(section[i]);
                    lit = true;
                } else if (inside(i + step) && section[i + step] == quote) {
                    st.put(quote);
                    lit = true;
                    i += step;
                } else {
                    break;
                }
            }
        } else if (c == ',') {
            if (st.pending_len == 0) {
                if (last_is_digit(st) && !lit) {
                    st.hold(',');
                } else {
                    lit = false;
                    dispose_as_blank(st);
                }
            } else if (st.pending[st.pending_len - 1] == ',') {
                close_run(st, integer);
                st.hold(',');
            } else {
                st.hold(',');
            }
        } else if (c == '0') {
            lit = false;
            flush_run(st);
            char digit = feed_digit();
            st.put(digit ? digit : '0');
            feed += step;
        } else if (c == '9') {
            lit = false;
            char digit = feed_digit();
            if (digit && digit != '0') {
                flush_run(st);
                st.put(digit);
            } else {
                st.hold('9');
            }
            feed += step;
        } else {
            return section_end::pattern_fault;
        }
    }
    close_run(st, integer);
    if (integer && (feed >= 0 || st.fits_no_section)) return section_end::digits_left;
    return section_end::done;
}

void assemble_fixed(const edit_head& head, const edit_state& st, const char* int_text,
                    int int_len, const char* frac_text, int frac_len, text_area& result) noexcept
{
    if (st.align == align_mode::right)
        for (int i = 0; i < st.pad; ++i) result.put(' ');
    result.put(head.text.data, head.text.len);
    for (int i = int_len - 1; i >= 0; --i) result.put(int_text[i]);
    result.put(frac_text, frac_len);
}

int round_mantissa(int n, edit_state& st) noexcept
{
    for (int i = st.out_len - 1; i >= 0; --i) {
        char& c = st.out[i];
        if (c == '.') continue;
        if (c != '9') {
            ++c;
            return 0;
        }
        c = '0';
    }
    // Every digit was 9: the mantissa is now 0.00...0 and becomes 1.00...0.
    (void)n;
    if (st.out_len > 0) st.out[0] = '1';
    return 1;
}

void append_exponent(int e, bool upper, edit_state& st) noexcept
{
    st.put(upper ? 'E' : 'e');
    st.put(e < 0 ? '-' : '+');
    int a = e < 0 ? -e : e;
    // Precisions above 99 can need a third digit; below 100 there are two.
    if (a >= 100) st.put(static_cast<char>('0' + a / 100));
    st.put(static_cast<char>('0' + a / 10 % 10));
    st.put(static_cast<char>('0' + a % 10));
}

void render_exponent(int n, bool upper, edit_state& st) noexcept
{
    int e = 0, w = 0, next_frac = 0;
    if (st.int_len > 0) {
        st.put(st.int_digits[0]);
        if (n > 0) st.put('.');
        int k = 1;
        for (; w < n && k < st.int_len; ++k, ++w, ++e) st.put(st.int_digits[k]);
        if (w == n && k < st.int_len) {
            if (st.int_digits[k] >= '5') e += round_mantissa(n, st);
            e += st.int_len - k;
            append_exponent(e, upper, st);
            return;
        }
    } else {
        int j = 0;
        while (j < st.frac_len && st.frac_digits[j] == '0') ++j;
        if (j == st.frac_len) {
            st.put('0');
            if (n > 0) st.put('.');
            for (int i = 0; i < n; ++i) st.put('0');
            append_exponent(0, upper, st);
            return;
        }
        e = -(j + 1);
        st.put(st.frac_digits[j]);
        if (n > 0) st.put('.');
        next_frac = j + 1;
    }
    for (; w < n && next_frac < st.frac_len; ++w) st.put(st.frac_digits[next_frac++]);
    if (w == n) {
        if (next_frac < st.frac_len && st.frac_digits[next_frac] >= '5')
            e += round_mantissa(n, st);
    } else {
        for (; w < n; ++w) st.put('0');
    }
    append_exponent(e, upper, st);
}

void deliver(const text_area& text, text_code code, sqa_varchar* result) noexcept
{
    if (code == text_code::server) {
        std::memcpy(result->data, text.data, static_cast<size_t>(text.len));
        set_varchar_length(result, text.len);
        return;
    }
    // The host converts into the result bytes with a capacity of 255; its
    // reported length is trusted only up to that capacity.
    constexpr int32_t capacity = 255;
    int32_t written = capacity;
    p_f_sqa_pconv_charcode(text.data, text.len, CS_SERVER, result->data, &written, CS_EBCDIK);
    set_varchar_length(result, written < 0 ? 0 : (written > capacity ? capacity : written));
}

} // namespace sqafn::numedit

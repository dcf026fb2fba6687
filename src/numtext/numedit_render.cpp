// The NUMEDIT section renderer, the DECIMAL exponent form and the assembly of
// results.
#include "numtext/numedit_render.hpp"

#include <charconv>
#include <cstring>

#include "frame/text_views.hpp"
#include "sqafn_host.h"

namespace sqafn::numedit {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The section being rendered, with the lengths and the pad count held in
// locals while it runs (byte stores could otherwise alias the record's
// counters and force them through memory at every byte).
class section_writer {
public:
    section_writer(edit_state& st, bool integer) noexcept
        : st_(st), integer_(integer), align_(st.align), start_(st.section_start),
          out_len_(st.out_len), pending_len_(st.pending_len), pad_(st.pad)
    {
    }
    ~section_writer()
    {
        st_.out_len = out_len_;
        st_.pending_len = pending_len_;
        st_.pad = pad_;
    }

    void put(char c) noexcept
    {
        if (out_len_ < section_capacity) st_.out[out_len_++] = c;
    }
    void hold(char c) noexcept
    {
        if (pending_len_ < section_capacity) st_.pending[pending_len_++] = c;
    }
    bool run_empty() const noexcept { return pending_len_ == 0; }
    char run_last() const noexcept { return st_.pending[pending_len_ - 1]; }
    bool last_is_digit() const noexcept
    {
        return out_len_ > start_ && is_digit(st_.out[out_len_ - 1]);
    }

    // A comma or suppressed position that shows nothing: a blank in place
    // (blank mode), a blank in front of the whole text (right mode), or
    // nothing (left mode).
    void dispose_as_blank() noexcept
    {
        if (align_ == align_mode::blank)
            put(' ');
        else if (align_ == align_mode::right)
            ++pad_;
    }

    // A shown digit follows the pending run: held "9"s show as "0", and a
    // held comma shows only when a digit stands next to it.
    void flush_run() noexcept
    {
        for (int i = 0; i < pending_len_; ++i) {
            if (st_.pending[i] == '9')
                put('0');
            else
                put(last_is_digit() ? ',' : ' ');
        }
        pending_len_ = 0;
    }

    // No shown digit follows the pending run. In the integer section the held
    // elements are suppressed leading zeros and their commas; in the fraction
    // section held "9"s are trailing zeros, which vanish in every mode, and
    // only the commas leave blanks. Left mode keeps a fraction run: a later
    // "0", or a digit past a literal, may still show it.
    void close_run() noexcept
    {
        if (align_ == align_mode::left) {
            if (integer_) pending_len_ = 0;
            return;
        }
        int blanks = pending_len_;
        if (!integer_) {
            blanks = 0;
            for (int i = 0; i < pending_len_; ++i) blanks += st_.pending[i] == ',';
        }
        if (align_ == align_mode::right) {
            pad_ += blanks;
        } else {
            for (int i = 0; i < blanks; ++i) put(' ');
        }
        pending_len_ = 0;
    }

private:
    edit_state& st_;
    const bool integer_;
    const align_mode align_;
    const int start_;
    int out_len_, pending_len_, pad_;
};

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

// The renderer for one direction; the integer section is visited backwards.
template <bool integer>
static section_end render_in_direction(const char* section, int length, edit_state& st) noexcept
{
    // The digit feed: integer digits from the units leftwards, fraction digits
    // from the first; it moves on at every digit position and nowhere else.
    const char* const digits = integer ? st.int_digits : st.frac_digits;
    const int digit_count = integer ? st.int_len : st.frac_len;
    int feed = integer ? digit_count - 1 : 0;
    auto feed_digit = [&]() -> char {
        return (integer ? feed >= 0 : feed < digit_count) ? digits[feed] : 0;
    };

    section_writer w(st, integer);
    if (!integer) w.put('.');
    bool lit = false; // the last byte written came from a literal
    const int step = integer ? -1 : 1;
    int i = integer ? length - 1 : 0;
    auto inside = [&](int k) { return integer ? k >= 0 : k < length; };

    for (; inside(i); i += step) {
        const char c = section[i];
        // The digit positions first: they are most of a pattern.
        if (c == '9') {
            lit = false;
            char digit = feed_digit();
            if (digit && digit != '0') {
                w.flush_run();
                w.put(digit);
            } else {
                w.hold('9');
            }
            feed += step;
        } else if (c == ',') {
            if (w.run_empty()) {
                if (w.last_is_digit() && !lit) {
                    w.hold(',');
                } else {
                    lit = false;
                    w.dispose_as_blank();
                }
            } else if (w.run_last() == ',') {
                w.close_run();
                w.hold(',');
            } else {
                w.hold(',');
            }
        } else if (c == '0') {
            lit = false;
            w.flush_run();
            char digit = feed_digit();
            w.put(digit ? digit : '0');
            feed += step;
        } else if (c == quote) {
            w.close_run();
            for (i += step;; i += step) {
                if (!inside(i)) return section_end::pattern_fault;
                if (section[i] != quote) {
                    w.put(section[i]);
                    lit = true;
                } else if (inside(i + step) && section[i + step] == quote) {
                    w.put(quote);
                    lit = true;
                    i += step;
                } else {
                    break;
                }
            }
        } else {
            return section_end::pattern_fault;
        }
    }
    w.close_run();
    if (integer && (feed >= 0 || st.fits_no_section)) return section_end::digits_left;
    return section_end::done;
}

section_end render_section(const char* section, int length, int d, edit_state& st) noexcept
{
    return d > 0 ? render_in_direction<true>(section, length, st)
                 : render_in_direction<false>(section, length, st);
}

// Lays the text out at dest and returns its length; at most 251 bytes.
static int assemble_fixed(const edit_head& head, const edit_state& st, const char* int_text,
                          int int_len, const char* frac_text, int frac_len, char* dest) noexcept
{
    // The parts are mostly a few bytes (the sign slot, three fraction digits):
    // copied in place rather than by library calls.
    const int pad = st.align == align_mode::right ? st.pad : 0;
    char* p = dest;
    for (int i = 0; i < pad; ++i) *p++ = ' ';
    for (int i = 0; i < head.text.len; ++i) *p++ = head.text.data[i];
    for (int i = int_len - 1; i >= 0; --i) *p++ = int_text[i];
    for (int i = 0; i < frac_len; ++i) *p++ = frac_text[i];
    return static_cast<int>(p - dest);
}

void deliver_fixed(const edit_head& head, const edit_state& st, const char* int_text, int int_len,
                   const char* frac_text, int frac_len, text_code code,
                   sqa_varchar* result) noexcept
{
    // The parts are bounded by the pattern: every pattern byte yields at most
    // one byte or one front blank, and the sign slot one more.
    if (code == text_code::server) {
        set_varchar_length(
            result, assemble_fixed(head, st, int_text, int_len, frac_text, frac_len, result->data));
        return;
    }
    text_area text;
    text.len = assemble_fixed(head, st, int_text, int_len, frac_text, frac_len, text.data);
    deliver(text, code, result);
}

int round_mantissa(int n, edit_state& st) noexcept
{
    // The mantissa is the first digit, then "." and n digits when n > 0.
    const int mantissa_len = n > 0 ? n + 2 : 1;
    for (int i = (mantissa_len < st.out_len ? mantissa_len : st.out_len) - 1; i >= 0; --i) {
        char& c = st.out[i];
        if (c == '.') continue;
        if (c != '9') {
            ++c;
            return 0;
        }
        c = '0';
    }
    // Every digit was 9 and is now 0: the mantissa becomes 1.00...0.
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
        if (next_frac < st.frac_len && st.frac_digits[next_frac] >= '5') e += round_mantissa(n, st);
    } else {
        for (; w < n; ++w) st.put('0');
    }
    append_exponent(e, upper, st);
}

void deliver_scientific(double magnitude, const edit_head& head, const exponent_pattern& ep,
                        text_code code, sqa_varchar* result) noexcept
{
    // The library's conversion rounds exactly as printf "%.*e" does, without
    // depending on the locale; 48 bytes hold a mantissa of 29 fraction digits
    // and a three-digit exponent.
    char number[48];
    const char* end = std::to_chars(number, number + sizeof number, magnitude,
                                    std::chars_format::scientific, ep.digits)
                          .ptr;
    text_area text;
    text.put(head.text.data, head.text.len);
    for (const char* c = number; c < end; ++c) text.put(*c == 'e' && ep.upper ? 'E' : *c);
    text.put(ep.suffix.data, ep.suffix.len);
    deliver(text, code, result);
}

void deliver(const text_area& text, text_code code, sqa_varchar* result) noexcept
{
    if (code == text_code::server) {
        std::memcpy(result->data, text.data, static_cast<size_t>(text.len));
        set_varchar_length(result, text.len);
        return;
    }
    // The host converts into the result bytes with a capacity of 255 a call;
    // its reported length is trusted only up to that. A text longer than that
    // (an exponent form with long literals) is converted in pieces, so that it
    // arrives whole as in the server code rather than cut at 255 bytes.
    constexpr int32_t capacity = 255;
    int32_t done = 0, out = 0;
    while (done < text.len) {
        int32_t piece = text.len - done < capacity ? text.len - done : capacity;
        int32_t written = capacity;
        p_f_sqa_pconv_charcode(text.data + done, piece, CS_SERVER, result->data + out, &written,
                               CS_EBCDIK);
        written = written < 0 ? 0 : (written > piece ? piece : written);
        out += written;
        done += piece;
        if (written < piece) break; // the host stopped short: keep what it wrote
    }
    set_varchar_length(result, out);
}

// The integer section into st.out (reversed); false when it failed, with
// the failure reported.
static bool render_integer(call_frame& call, const body_split& sections, edit_state& st) noexcept
{
    switch (render_section(sections.integer.data, sections.integer.len, +1, st)) {
    case section_end::pattern_fault: call.invalid_argument(2); return false;
    case section_end::digits_left: call.overflow(); return false;
    case section_end::done: break;
    }
    return true;
}

// The fraction section, if any, into st.out; false on a pattern fault, with
// the failure reported.
static bool render_fraction(call_frame& call, const body_split& sections, edit_state& st) noexcept
{
    if (sections.has_fraction && render_section(sections.fraction.data, sections.fraction.len, -1,
                                                st) != section_end::done) {
        call.invalid_argument(2);
        return false;
    }
    return true;
}

void render_fixed(bool fraction_first, call_frame& call, const edit_head& head,
                  const body_split& sections, edit_state& st, text_code code,
                  sqa_varchar* result) noexcept
{
    const bool first_done =
        fraction_first ? render_fraction(call, sections, st) : render_integer(call, sections, st);
    if (!first_done) return;
    const int first_len = st.out_len;
    st.next_section();
    const bool second_done =
        fraction_first ? render_integer(call, sections, st) : render_fraction(call, sections, st);
    if (!second_done) return;
    const char* const second_text = st.out + first_len;
    const int second_len = st.out_len - first_len;
    if (fraction_first) {
        deliver_fixed(head, st, second_text, second_len, st.out, first_len, code, result);
    } else {
        deliver_fixed(head, st, st.out, first_len, second_text, second_len, code, result);
    }
}

} // namespace sqafn::numedit

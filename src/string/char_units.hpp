// What the string entry points share across their character-set variants.
//
// Interface (all in namespace sqafn, all inline, no state):
//   Reading arguments (from frame/text_views.hpp, repeated here for reference):
//     string_value(s)   the bytes of a sqa_string source; a negative actual length
//                       reads as empty, one above the defined length as the
//                       defined length (never past the area the head describes).
//     varchar_value(v)  the bytes of a sqa_varchar argument; a negative length
//                       reads as empty.
//     defined_length(s) the defined length; a negative one reads as 0.
//   Character units (one policy per suffix; each says how long the character at
//   p is, 1 to e - p bytes, and bounds a position by a defined length):
//     byte_unit         _c and _c_ebcdik: one byte.
//     national_unit     _n: two bytes (a lone last byte of an odd value: one).
//     host_unit{cs}     _m (CS_SERVER) and _c_utf16 (CS_UTF16): as the host's
//                       rq_sfn_mblen reports, clamped to [1, e - p].
//     host_char_length(p, e, cs)  the clamped host length on its own.
//     char_bound(cs, D)           the bound a worker checks: D or D / 2.
//   Blanks (blank_char: up to 8 bytes and a length; matches(p, n)):
//     ascii_blank, ebcdik_blank, utf16_ideographic_space
//     full_width_blank()    by the server character-set code (UTF-8, Shift_JIS, EUC)
//     charset_blank(cs)     the blank of sqa_csinfo for a charset code
//     national_blank()      the host's national blank
//     trims_blanks_m(), trims_blanks_utf16()  the two blanks LTRIMS/RTRIMS remove
//     insert_padding(cs), transl_padding(cs)  the pads of the workers
//   Results:
//     result_writer     appends pieces to a sqa_string or sqa_varchar result with
//                       the capacity check (never a byte past the capacity), then
//                       commit() writes the length.
//     result_area(r, n) the data of a sqa_string result when n bytes fit in its
//                       defined length, else nullptr (for results built in place).
//     copy_result(call, r, p, n)  the n bytes at p as the whole result, or the
//                       result-too-long failure when they do not fit.
//   Walking:
//     skip_chars(unit, p, e, k)   the first byte after k characters from p, or e.
//
// The worker pattern of the _m and _c_utf16 entry points: the _m source file has
// one static worker, e.g. `leftstr_cs`, taking the entry point's parameters and
// then an int32_t charset code; `p_f_sqa_fleftstr_m` calls it with CS_SERVER and
// `p_f_sqa_fleftstr_c_utf16` (in the same file) with CS_UTF16, passing every
// parameter through unchanged and doing nothing else. The worker steps with
// host_unit{charset} and checks positions against char_bound(charset, D).
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/call_frame.hpp"
#include "frame/text_views.hpp"
#include "sqafn_host.h"
#include "sqafn_layouts.h"

namespace sqafn {

// ---- Character units ---------------------------------------------------------

// Byte length of the character at p as the host reports it, read as a 16-bit
// count. The host is trusted for the length only as far as the text reaches: a
// character that would run past e is cut at e, and a report below 1 counts as
// 1, so every walk advances and stays inside [p, e). Requires p < e.
inline int host_char_length(const char* p, const char* e, int32_t charset) noexcept
{
    int left = static_cast<int>(e - p);
    int n = static_cast<uint16_t>(rq_sfn_mblen(p, left, charset));
    if (n < 1) return 1;
    return n < left ? n : left;
}

// Single-byte data (_c, _c_ebcdik): every byte is a character.
struct byte_unit {
    static constexpr int unit = 1;
    int length(const char*, const char*) const noexcept { return 1; }
    int bound(int defined) const noexcept { return defined; }
};

// National data (_n): two bytes a character. A value of odd length ends in a
// lone byte, which is taken as a character of its own so that nothing is read
// or written past the value.
struct national_unit {
    static constexpr int unit = 2;
    int length(const char* p, const char* e) const noexcept { return e - p < 2 ? 1 : 2; }
    int bound(int defined) const noexcept { return defined / 2; }
};

// The bound of a position, count or occurrence number of a source string with
// defined length D: D characters in the server's set (a character has at least
// one byte), D / 2 in UTF-16.
inline int char_bound(int32_t charset, int defined) noexcept
{
    return charset == CS_UTF16 ? defined / 2 : defined;
}

// Multibyte (_m, CS_SERVER) and UTF-16 (_c_utf16, CS_UTF16) data: the host
// measures each character.
struct host_unit {
    int32_t charset;
    int length(const char* p, const char* e) const noexcept
    {
        return host_char_length(p, e, charset);
    }
    int bound(int defined) const noexcept { return char_bound(charset, defined); }
};

// The first byte after k characters from p (k <= 0: p itself), or e when the
// text ends first. The k + 1-th character exists when the answer is below e.
template <class Unit>
inline const char* skip_chars(const Unit& unit, const char* p, const char* e, int k) noexcept
{
    for (; k > 0 && p < e; --k) p += unit.length(p, e);
    return p;
}

// ---- Blanks -------------------------------------------------------------------

// One blank character: its bytes and their count (0 when the host gave none).
struct blank_char {
    char bytes[8];
    int length;

    // True when the n bytes at p are this blank.
    bool matches(const char* p, int n) const noexcept
    {
        return n == length && n > 0 && std::memcmp(p, bytes, static_cast<size_t>(n)) == 0;
    }
};

inline constexpr blank_char ascii_blank{{0x20}, 1};
inline constexpr blank_char ebcdik_blank{{0x40}, 1};
// U+3000 in UTF-16, high byte first; LTRIMS and RTRIMS remove it besides the
// host's UTF-16 blank.
inline constexpr blank_char utf16_ideographic_space{{0x30, 0x00}, 2};

// The full-width blank of the server's multibyte set, chosen by the server
// character-set code in the host configuration block (read afresh each call).
inline blank_char full_width_blank() noexcept
{
    uint16_t code;
    std::memcpy(&code, zr10 + SQA_CONFIG_SERVER_CHARSET, sizeof code);
    if (code == SQA_CHARSET_UTF8) return {{'\xE3', '\x80', '\x80'}, 3};
    if (code == SQA_CHARSET_SJIS) return {{'\x81', '\x40'}, 2};
    return {{'\xA1', '\xA1'}, 2};
}

// The blank that the host's character-set information names for a charset
// code. A reported length outside 0 to 6 (the room of the record) counts as 0:
// no blank, rather than bytes from outside the record.
inline blank_char charset_blank(int32_t charset) noexcept
{
    sqa_csinfo info{};
    unsigned char scratch[24];
    p_f_sqa_pncint_cs(charset, &info, scratch);
    blank_char b{};
    int n = info.blank_len;
    b.length = (n < 0 || n > static_cast<int>(sizeof info.blank)) ? 0 : n;
    std::memcpy(b.bytes, info.blank, static_cast<size_t>(b.length));
    return b;
}

// The host's national blank. A reported length outside 0 to 8 (the area
// handed over) counts as 0.
inline blank_char national_blank() noexcept
{
    blank_char b{};
    int16_t n = 0;
    rq_sfn_get_nchar_space(b.bytes, &n);
    b.length = (n < 0 || n > static_cast<int>(sizeof b.bytes)) ? 0 : n;
    return b;
}

// The two blanks that LTRIMS and RTRIMS remove in the _m and _c_utf16 forms.
struct blank_pair {
    blank_char first, second;
    bool matches(const char* p, int n) const noexcept
    {
        return first.matches(p, n) || second.matches(p, n);
    }
};
inline blank_pair trims_blanks_m() noexcept { return {ascii_blank, full_width_blank()}; }
inline blank_pair trims_blanks_utf16() noexcept
{
    return {charset_blank(CS_UTF16), utf16_ideographic_space};
}

// The pad of INSERTSTR and INSERTSTR_LONG in a worker: the set's own blank.
inline blank_char insert_padding(int32_t charset) noexcept { return charset_blank(charset); }
// The pad of TRANSL's to-string in a worker: 0x20 in the server's set, the
// UTF-16 blank of the host in UTF-16.
inline blank_char transl_padding(int32_t charset) noexcept
{
    return charset == CS_UTF16 ? charset_blank(CS_UTF16) : ascii_blank;
}

// ---- Results ------------------------------------------------------------------

// The data of a sqa_string result when n bytes fit in its defined length (a
// negative defined length holds nothing), else nullptr. For results that are
// built in place, such as a reversal.
inline char* result_area(sqa_string* r, int n) noexcept
{
    return n >= 0 && n <= defined_length(r) ? r->data : nullptr;
}

// Writes the n bytes at p as the whole of a sqa_string result. Functions that
// check no capacity of their own still never write past the defined length: a
// result that does not fit fails with the result-too-long message instead.
inline bool copy_result(call_frame& call, sqa_string* r, const char* p, int n) noexcept
{
    char* out = result_area(r, n);
    if (!out) {
        call.too_long();
        return false;
    }
    std::memmove(out, p, static_cast<size_t>(n));
    r->actual_length = static_cast<int16_t>(n);
    return true;
}

// Builds a character result piece by piece. Before each piece is copied the
// length it would reach is compared with the capacity (a sqa_string result's
// defined length, or the fixed capacity of a varchar result); a piece that
// does not fit is refused whole, so no byte lands past the capacity. commit()
// writes the length reached.
class result_writer {
public:
    explicit result_writer(sqa_string* r) noexcept
        : data_(r->data), capacity_(defined_length(r)), string_(r)
    {
    }
    explicit result_writer(sqa_varchar* r, int capacity = SQA_LONG_RESULT_CAPACITY) noexcept
        : data_(r->data), capacity_(capacity < 0 ? 0 : capacity), varchar_(r)
    {
    }

    int length() const noexcept { return length_; }
    int room() const noexcept { return capacity_ - length_; }

    // Appends n bytes; false (nothing written) when they do not fit. The
    // source may overlap the result area.
    [[nodiscard]] bool append(const char* p, int n) noexcept
    {
        if (n < 0 || n > room()) return false;
        std::memmove(data_ + length_, p, static_cast<size_t>(n));
        length_ += n;
        return true;
    }
    [[nodiscard]] bool append(const blank_char& b) noexcept { return append(b.bytes, b.length); }

    // Writes the length reached into the result's head.
    void commit() noexcept
    {
        if (string_)
            string_->actual_length = static_cast<int16_t>(length_);
        else
            set_varchar_length(varchar_, length_);
    }

private:
    char* data_;
    int capacity_;
    int length_ = 0;
    sqa_string* string_ = nullptr;
    sqa_varchar* varchar_ = nullptr;
};

} // namespace sqafn

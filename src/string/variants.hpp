// The string variants, one traits type per suffix: the character unit, the
// bound of a position or count, the limits of trim sets and search strings,
// the blanks and pads, and the digit test. A string function is written once
// over these; its entry point names the variant. Where variants behave
// differently, the difference is a member here.
//
//   single_byte  _c          1 byte a character, blank 0x20
//   ebcdik       _c_ebcdik   1 byte a character, blank 0x40, digits F0 to F9
//   national     _n          2 bytes a character, the host's national blank
//   multibyte    _m          the host's lengths in the server's set
//   utf16        _c_utf16    the host's lengths in UTF-16
//
// Results: column_result (a sqa_string as long as its defined length) and
// long_result (a sqa_varchar of up to 32000 bytes, the _LONG functions).
#pragma once

#include <cstdint>

#include "frame/text_codes.hpp"
#include "string/char_units.hpp"

namespace sqafn {

// LTRIMS and RTRIMS on single-byte data: runs of one blank byte are passed
// eight bytes at a time, the first word with another byte telling where the
// run ends; the last few bytes one by one.
struct byte_blank {
    char blank;

    const char* leading(const char* p, const char* e) const noexcept
    {
        const uint64_t blanks = 0x0101010101010101ull * static_cast<unsigned char>(blank);
        for (uint64_t w; e - p >= 8; p += 8) {
            std::memcpy(&w, p, sizeof w);
            if (w != blanks) return p + leading_zero_bytes(w ^ blanks);
        }
        while (p < e && *p == blank) ++p;
        return p;
    }
    const char* trailing(const char* p, const char* e) const noexcept
    {
        const uint64_t blanks = 0x0101010101010101ull * static_cast<unsigned char>(blank);
        for (uint64_t w; e - p >= 8; e -= 8) {
            std::memcpy(&w, e - 8, sizeof w);
            if (w != blanks) return e - trailing_zero_bytes(w ^ blanks);
        }
        while (e > p && e[-1] == blank) --e;
        return e;
    }
};

// LTRIMS and RTRIMS on host-measured text: two blanks, removed in any mixture.
template <class Unit>
struct blank_pair {
    blank_char first, second;

    bool matches(const char* p, int n) const noexcept
    {
        return first.matches(p, n) || second.matches(p, n);
    }
    const char* leading(const char* p, const char* e) const noexcept
    {
        return Unit::leading(p, e, [this](const char* c, int n) { return matches(c, n); });
    }
    const char* trailing(const char* p, const char* e) const noexcept
    {
        return Unit::trailing(p, e, [this](const char* c, int n) { return matches(c, n); });
    }
};

// LTRIMS and RTRIMS on national data: leading units of two bytes are compared
// with the first two bytes of the host's blank; trailing ones in units of the
// blank's reported length with all of its bytes. A blank of no bytes (the host
// gave none, or a length outside its area) ends nothing from the back, so the
// walk always moves back or stops.
struct national_blanks {
    blank_char blank;

    const char* leading(const char* p, const char* e) const noexcept
    {
        while (e - p >= 2 && p[0] == blank.bytes[0] && p[1] == blank.bytes[1]) p += 2;
        return p;
    }
    const char* trailing(const char* p, const char* e) const noexcept
    {
        while (e - p >= blank.length && blank.matches(e - blank.length, blank.length))
            e -= blank.length;
        return e;
    }
};

struct single_byte {
    using unit = byte_unit;
    static constexpr bool server_set = false; // multibyte text of the server's set
    static int bound(int defined) noexcept { return defined; }
    // The start of three-argument POSSTR is bounded like every position.
    static int posstr_start_bound(int defined) noexcept { return bound(defined); }
    static constexpr int trim_set_limit = 30;
    static constexpr int replace_limit = 255;
    static byte_blank trims_blanks() noexcept { return {ascii_blank.bytes[0]}; }
    static blank_char insert_pad() noexcept { return ascii_blank; }
    static blank_char transl_pad() noexcept { return ascii_blank; }
    static bool is_digit(const char* p, int) noexcept
    {
        return text_rules::is_digit<ascii_codes>(*p);
    }
};

struct ebcdik : single_byte {
    static byte_blank trims_blanks() noexcept { return {ebcdik_blank.bytes[0]}; }
    static bool is_digit(const char* p, int) noexcept
    {
        return text_rules::is_digit<ebcdik_codes>(*p);
    }
};

struct national {
    using unit = pair_unit;
    static constexpr bool server_set = false;
    static int bound(int defined) noexcept { return defined / 2; }
    // Three-argument POSSTR accepts a start up to the defined length itself,
    // not its half; a start beyond the value then simply finds nothing.
    static int posstr_start_bound(int defined) noexcept { return defined; }
    static constexpr int trim_set_limit = 60;
    static constexpr int replace_limit = 254;
    static national_blanks trims_blanks() noexcept { return {national_blank()}; }
    static blank_char insert_pad() noexcept { return national_blank(); }
    static blank_char transl_pad() noexcept { return national_blank(); }
};

// Multibyte text measured by M: the host's lengths (multibyte), or the
// standard ones of the encoding the host declared (with_multibyte).
template <class M = host_measure<CS_SERVER>>
struct multibyte_in {
    // Every server character set served (UTF-8, Shift_JIS, EUC-JP) has the
    // bytes below 0x80 as characters of one byte.
    using unit = host_unit<CS_SERVER, true, M>;
    static constexpr bool server_set = true;
    static int bound(int defined) noexcept { return defined; }
    static int posstr_start_bound(int defined) noexcept { return bound(defined); }
    static constexpr int trim_set_limit = 30;
    static constexpr int replace_limit = 255;
    static blank_pair<unit> trims_blanks() noexcept { return {ascii_blank, full_width_blank()}; }
    static blank_char insert_pad() noexcept { return charset_blank(CS_SERVER); }
    static blank_char transl_pad() noexcept { return ascii_blank; }
    // A one-byte character is a digit when it is 0x30 to 0x39; a longer one
    // when its second byte is 0x4F to 0x58, the second bytes of the full-width
    // digits 82 4F to 82 58 of Shift_JIS (its other bytes are not looked at).
    static bool is_digit(const char* p, int n) noexcept
    {
        if (n == 1) return text_rules::is_digit<ascii_codes>(*p);
        return static_cast<unsigned char>(static_cast<unsigned char>(p[1]) - 0x4F) <= 0x58 - 0x4F;
    }
};

using multibyte = multibyte_in<>;

template <class M = host_measure<CS_UTF16>>
struct utf16_in {
    using unit = host_unit<CS_UTF16, false, M>;
    static constexpr bool server_set = false;
    static int bound(int defined) noexcept { return defined / 2; }
    static int posstr_start_bound(int defined) noexcept { return bound(defined); }
    static constexpr int trim_set_limit = 60;
    static constexpr int replace_limit = 510;
    static blank_pair<unit> trims_blanks() noexcept
    {
        return {charset_blank(CS_UTF16), utf16_ideographic_space};
    }
    static blank_char insert_pad() noexcept { return charset_blank(CS_UTF16); }
    static blank_char transl_pad() noexcept { return charset_blank(CS_UTF16); }
};

using utf16 = utf16_in<>;

// Runs body.template operator()<V>() with the multibyte variant whose lengths
// are the host's own answers: the standard ones of the encoding the host
// declares now for the server's set, else one call of rq_sfn_mblen a
// character. Asked once per call, never kept.
template <class Body>
inline void with_multibyte(Body&& body) noexcept
{
    switch (declared_lengths(CS_SERVER)) {
    case SQA_MBLEN_UTF8: return body.template operator()<multibyte_in<utf8_measure>>();
    case SQA_MBLEN_SJIS: return body.template operator()<multibyte_in<sjis_measure>>();
    case SQA_MBLEN_EUCJP: return body.template operator()<multibyte_in<eucjp_measure>>();
    default: return body.template operator()<multibyte>();
    }
}

// The same for UTF-16, high byte first.
template <class Body>
inline void with_utf16(Body&& body) noexcept
{
    if (declared_lengths(CS_UTF16) == SQA_MBLEN_UTF16BE)
        return body.template operator()<utf16_in<utf16be_measure>>();
    return body.template operator()<utf16>();
}

// A result as long as the result column's defined length.
struct column_result {
    using type = sqa_string;
    static constexpr bool long_form = false;
    // The byte length that positions of INSERTSTR are bounded by.
    static int position_bytes(const sqa_string* s) noexcept { return defined_length(s); }
};

// A _LONG result: up to 32000 bytes, positions anywhere in it whatever the
// source column holds.
struct long_result {
    using type = sqa_varchar;
    static constexpr bool long_form = true;
    static int position_bytes(const sqa_string*) noexcept { return SQA_LONG_RESULT_CAPACITY; }
};

} // namespace sqafn

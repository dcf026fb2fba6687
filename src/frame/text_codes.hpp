// The code values that the timestamp, blank and number-text routines test, and
// those routines written once over them; global.cpp instantiates them for
// ASCII and global_ebcdik.cpp for EBCDIK, and the families that are written
// over the code values call them directly.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace sqafn {

struct text_codes {
    unsigned char digit_zero; // digits are digit_zero to digit_zero + 9
    unsigned char blank;
    unsigned char hyphen; // also the minus sign
    unsigned char colon;
    unsigned char point;
    unsigned char plus;
    unsigned char exponent_upper;
    unsigned char exponent_lower;
    // A number text in this code is read as it stands; otherwise the host
    // converts it into the server's code first.
    bool read_in_place;
};

inline constexpr text_codes ascii_codes{0x30, 0x20, 0x2D, 0x3A, 0x2E, 0x2B, 0x45, 0x65, true};
inline constexpr text_codes ebcdik_codes{0xF0, 0x40, 0x60, 0x7A, 0x4B, 0x4E, 0xC5, 0x65, false};

namespace text_rules {

template <const text_codes& C>
constexpr bool is_digit(char c) noexcept
{
    return static_cast<unsigned char>(static_cast<unsigned char>(c) - C.digit_zero) <= 9;
}

// The 19 bytes of a timestamp text "YYYY-MM-DD hh:mm:ss" are tested as three
// 8-byte words over bytes 0-7, 8-15 and 11-18 (the last overlaps the middle).
// In both codes a digit is a fixed high nibble (3 or F) with a low nibble 0 to
// 9: a digit byte is masked to its high nibble and compared with the code's,
// and its low nibble plus 6 must not reach bit 4; a separator byte is compared
// whole.
inline constexpr int timestamp_word_start[3] = {0, 8, 11};

struct timestamp_masks {
    uint64_t digit_high[3]; // 0xF0 at each digit byte
    uint64_t digit_low[3];  // 0x0F at each digit byte
    uint64_t separator[3];  // 0xFF at each separator byte
    uint64_t expected[3];   // the digits' high nibble, the separators' codes
};

template <const text_codes& C>
constexpr timestamp_masks timestamp_masks_of() noexcept
{
    static_assert((C.digit_zero & 0x0F) == 0);
    const unsigned char separators[19] = {
        0, 0, 0, 0, C.hyphen, 0, 0, C.hyphen, 0, 0, C.blank, 0, 0, C.colon, 0, 0, C.colon, 0, 0};
    timestamp_masks m{};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 8; ++i) {
            unsigned char sep = separators[timestamp_word_start[k] + i];
            int shift = 8 * i;
            if (sep) {
                m.separator[k] |= uint64_t{0xFF} << shift;
            } else {
                m.digit_high[k] |= uint64_t{0xF0} << shift;
                m.digit_low[k] |= uint64_t{0x0F} << shift;
            }
            m.expected[k] |= uint64_t{sep ? sep : C.digit_zero} << shift;
        }
    }
    return m;
}

// Word k of the text, byte 0 of it in the low byte.
inline uint64_t timestamp_word(const char* t, int k) noexcept
{
    uint64_t w;
    std::memcpy(&w, t + timestamp_word_start[k], sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// Nonzero when a digit position of the 19 bytes holds no digit (with Digits)
// or a separator position another byte (with Separators); both at once test
// the whole form in one pass over the words.
template <const text_codes& C, bool Digits, bool Separators>
inline uint64_t timestamp_faults(const char* t) noexcept
{
    constexpr timestamp_masks m = timestamp_masks_of<C>();
    uint64_t bad = 0;
    for (int k = 0; k < 3; ++k) {
        // The bits compared with the expected ones as they stand.
        const uint64_t exact = (Digits ? m.digit_high[k] : 0) | (Separators ? m.separator[k] : 0);
        const uint64_t w = timestamp_word(t, k);
        bad |= (w & exact) ^ (m.expected[k] & exact);
        if constexpr (Digits)
            bad |= ((w & m.digit_low[k]) + 0x0606060606060606u) & (m.digit_low[k] << 1) &
                   0x1010101010101010u;
    }
    return bad;
}

template <const text_codes& C>
int check_timestamp_digits(const char* t) noexcept
{
    return timestamp_faults<C, true, false>(t) == 0;
}

template <const text_codes& C>
int check_timestamp_separators(const char* t) noexcept
{
    return timestamp_faults<C, false, true>(t) == 0;
}

template <const text_codes& C>
int skip_leading_blanks(const char*& start, const char* end) noexcept
{
    for (; start < end; ++start)
        if (static_cast<unsigned char>(*start) != C.blank) return 1;
    return 0;
}

template <const text_codes& C>
int skip_trailing_blanks(const char* start, const char*& end) noexcept
{
    // Walks back from the last byte; on success end is one past a non-blank.
    // Without one, end stops at start (an empty range) rather than before it,
    // so no pointer ever leaves the text.
    while (end > start) {
        if (static_cast<unsigned char>(end[-1]) != C.blank) return 1;
        --end;
    }
    return 0;
}

template <const text_codes& C>
int check_numeric_text(const char* p, const char* end, int mode) noexcept
{
    bool seen_point = false, seen_exponent = false;
    while (p < end) {
        auto c = static_cast<unsigned char>(*p);
        if (is_digit<C>(*p)) {
            ++p;
            continue;
        }
        if (mode != 2) return 0;
        if (c == C.point) {
            if (seen_point || seen_exponent) return 0;
            seen_point = true;
            ++p;
        } else if (c == C.exponent_upper || c == C.exponent_lower) {
            // One exponent letter, followed by at least one byte, and after an
            // optional sign by at least one more.
            if (seen_exponent || p + 1 >= end) return 0;
            seen_exponent = true;
            ++p;
            auto s = static_cast<unsigned char>(*p);
            if (s == C.plus || s == C.hyphen) {
                if (p + 1 >= end) return 0;
                ++p;
            }
        } else {
            return 0;
        }
    }
    return 1;
}

} // namespace text_rules
} // namespace sqafn

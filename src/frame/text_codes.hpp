// The code values that the timestamp, blank and number-text routines test, and
// those routines written once over them; global.cpp instantiates them for
// ASCII and global_ebcdik.cpp for EBCDIK.
#pragma once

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

template <const text_codes& C>
int check_timestamp_digits(const char* t) noexcept
{
    static constexpr int positions[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int p : positions)
        if (!is_digit<C>(t[p])) return 0;
    return 1;
}

template <const text_codes& C>
int check_timestamp_separators(const char* t) noexcept
{
    auto at = [t](int p) { return static_cast<unsigned char>(t[p]); };
    return at(4) == C.hyphen && at(7) == C.hyphen && at(10) == C.blank && at(13) == C.colon &&
           at(16) == C.colon;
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

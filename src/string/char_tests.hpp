// What ISDIGITS shares across its forms: the length limit and the digit test
// of single bytes.
#pragma once

namespace sqafn::char_tests {

// ISDIGITS refuses an argument longer than this many bytes.
inline constexpr int isdigits_limit = 60;

// The digits 0 to 9 of the default "C" locale, which is what isdigit answers
// there; tested directly so that no locale setting of the process matters.
inline bool is_ascii_digit(char c) noexcept { return static_cast<unsigned char>(c - '0') <= 9; }

inline bool is_ebcdik_digit(char c) noexcept
{
    return static_cast<unsigned char>(static_cast<unsigned char>(c) - 0xF0) <= 9;
}

} // namespace sqafn::char_tests

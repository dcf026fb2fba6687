// Conversions between the values of a SQL engine and the library's layouts that
// every SQL front end needs: decimal text and packed DECIMAL, the interval as a
// signed integer whose decimal digits are the groups yyyymmddhhmmss, and DATE
// and TIME as packed digit pairs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sqafn_sql {

inline std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The sign and the digits before and after the point of [+|-]digits[.digits]
// with blanks around it; false for anything else.
inline bool split_decimal(std::string_view s, bool& negative, std::string_view& integer_part,
                          std::string_view& fraction_part)
{
    s = trimmed(s);
    negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    size_t dot = s.find('.');
    integer_part = s.substr(0, dot);
    fraction_part = dot == std::string_view::npos ? "" : s.substr(dot + 1);
    if (integer_part.empty() && fraction_part.empty()) return false;
    for (char c : integer_part)
        if (c < '0' || c > '9') return false;
    for (char c : fraction_part)
        if (c < '0' || c > '9') return false;
    return true;
}

// A decimal number in plain notation: its digits as written, leading zeros
// included (so '09.5' leaves room for a carry that '9.5' has not), the scale,
// and the sign. The precision is digits.size().
struct decimal_text {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

// Reads [+|-]digits[.digits] with blanks around it; false for anything else.
inline bool parse_decimal(std::string_view s, decimal_text& out)
{
    std::string_view ip, fp;
    if (!split_decimal(s, out.negative, ip, fp)) return false;
    out.digits = std::string(ip) + std::string(fp);
    out.scale = int(fp.size());
    return true;
}

// The same number in a fixed area of at most 38 digits, for callers that must
// not allocate; count is the number of digits as written, which may exceed
// the 38 kept.
struct decimal_digits {
    bool negative = false;
    int count = 0;
    int scale = 0;
    char digits[38] = {};
    std::string_view view() const { return {digits, size_t(count > 38 ? 38 : count)}; }
};

inline bool parse_decimal(std::string_view s, decimal_digits& out)
{
    std::string_view ip, fp;
    if (!split_decimal(s, out.negative, ip, fp)) return false;
    out.count = int(ip.size() + fp.size());
    out.scale = int(fp.size());
    size_t k = 0;
    for (std::string_view part : {ip, fp})
        for (char c : part)
            if (k < sizeof out.digits) out.digits[k++] = c;
    return true;
}

// The packed DECIMAL with head of precision p and scale s into out (2 + p / 2 + 1
// bytes): p / 2 + 1 bytes of digit nibbles (an even precision starts with a
// filler nibble) and the sign nibble. The digits are right-aligned at scale s;
// the caller makes sure that they fit (scale <= s and digits.size() - scale <=
// p - s, p <= 38).
inline void pack_decimal_into(bool negative, std::string_view digits, int scale, int p, int s,
                              unsigned char* out)
{
    out[0] = static_cast<unsigned char>(p);
    out[1] = static_cast<unsigned char>(s);
    int nibbles = 2 * (p / 2) + 2, first = (p & 1) ? 0 : 1;
    // Digit k of the written digits lands at nibble first + k + lead.
    int lead = (p - s) - (int(digits.size()) - scale);
    unsigned nib[40] = {};
    for (int k = 0; k < int(digits.size()); ++k)
        nib[first + lead + k] = unsigned(digits[size_t(k)] - '0');
    nib[nibbles - 1] = negative ? 0xD : 0xC;
    for (int i = 0; i < nibbles; i += 2)
        out[2 + i / 2] = static_cast<unsigned char>((nib[i] << 4) | nib[i + 1]);
}

// The same bytes as a string, for callers that keep them so.
inline std::string pack_decimal(const decimal_text& d, int p, int s)
{
    unsigned char b[2 + 20];
    pack_decimal_into(d.negative, d.digits, d.scale, p, s, b);
    return std::string(reinterpret_cast<const char*>(b), size_t(2 + p / 2 + 1));
}

// Plain decimal text of a packed DECIMAL with head, at its scale ("-12.50",
// "0.00"), into out (room for decimal_text_capacity bytes); returns its length.
// A scale above the precision is read as the precision; a nibble above 9 is
// read as 9, so that any bytes give a number.
inline constexpr int decimal_text_capacity = 1 + 255 + 1 + 1;
inline int decimal_text_into(const unsigned char* d, char* out)
{
    int p = d[0], s = d[1] > d[0] ? d[0] : d[1];
    const unsigned char* q = d + 2;
    int first = (p & 1) ? 0 : 1;
    auto nib = [&](int i) { return unsigned((i & 1) ? (q[i / 2] & 0xF) : (q[i / 2] >> 4)); };
    auto digit = [&](int k) { return char('0' + (nib(first + k) > 9 ? 9 : nib(first + k))); };
    int n = 0;
    if (nib(2 * (p / 2) + 1) == 0xD) out[n++] = '-';
    int k = 0;
    while (k < p - s - 1 && digit(k) == '0') ++k; // leading zeros, but one integer digit
    if (k == p - s) out[n++] = '0';
    for (; k < p - s; ++k) out[n++] = digit(k);
    if (s > 0) out[n++] = '.';
    for (; k < p; ++k) out[n++] = digit(k);
    return n;
}

inline std::string decimal_result_text(const unsigned char* d)
{
    char t[decimal_text_capacity];
    return std::string(t, size_t(decimal_text_into(d, t)));
}

// The value of the one-byte packed DECIMAL(1,0) that SIGN returns on a DECIMAL.
inline int decimal1_value(unsigned char b)
{
    int digit = b >> 4 > 9 ? 9 : b >> 4;
    return (b & 0xF) == 0xD ? -digit : digit;
}

// The 8 packed bytes of an interval DECIMAL(14,0) (a filler nibble, 14 digits,
// the sign nibble) from its integer form; false if it has more than 14 digits.
inline bool pack_interval(long long x, unsigned char out[8])
{
    bool neg = x < 0;
    unsigned long long m =
        neg ? 0ull - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
    if (m > 99999999999999ull) return false;
    unsigned nib[16] = {};
    for (int k = 14; k >= 1; --k) {
        nib[k] = unsigned(m % 10);
        m /= 10;
    }
    nib[15] = neg ? 0xD : 0xC;
    for (int i = 0; i < 16; i += 2)
        out[i / 2] = static_cast<unsigned char>((nib[i] << 4) | nib[i + 1]);
    return true;
}

// The integer form of an interval's 8 packed bytes.
inline long long interval_result(const unsigned char* b)
{
    long long v = 0;
    for (int i = 1; i < 15; ++i) {
        unsigned n = (i & 1) ? (b[i / 2] & 0xF) : (b[i / 2] >> 4);
        v = v * 10 + (n > 9 ? 9 : n);
    }
    return (b[7] & 0xF) == 0xD ? -v : v;
}

// A number 0..99 as one packed byte of two digits, and back (-1 for a byte
// that holds a nibble above 9).
inline unsigned char pack_pair(int v)
{
    return static_cast<unsigned char>(((v / 10 % 10) << 4) | (v % 10));
}
inline int unpack_pair(unsigned char b)
{
    return (b >> 4) > 9 || (b & 0xF) > 9 ? -1 : (b >> 4) * 10 + (b & 0xF);
}

// DATE as packed YYYYMMDD and TIME as packed HHMMSS; the fields are taken as
// given (years 0..9999), the library judges whether the date or time exists.
inline void pack_date(int year, int month, int day, unsigned char out[4])
{
    out[0] = pack_pair(year / 100);
    out[1] = pack_pair(year % 100);
    out[2] = pack_pair(month);
    out[3] = pack_pair(day);
}

inline void pack_time(int hour, int minute, int second, unsigned char out[3])
{
    out[0] = pack_pair(hour);
    out[1] = pack_pair(minute);
    out[2] = pack_pair(second);
}

// Fields of a packed DATE or TIME; false if a nibble is above 9.
inline bool unpack_date(const unsigned char b[4], int& year, int& month, int& day)
{
    int c = unpack_pair(b[0]), y = unpack_pair(b[1]);
    month = unpack_pair(b[2]);
    day = unpack_pair(b[3]);
    year = c * 100 + y;
    return c >= 0 && y >= 0 && month >= 0 && day >= 0;
}

inline bool unpack_time(const unsigned char b[3], int& hour, int& minute, int& second)
{
    hour = unpack_pair(b[0]);
    minute = unpack_pair(b[1]);
    second = unpack_pair(b[2]);
    return hour >= 0 && minute >= 0 && second >= 0;
}

} // namespace sqafn_sql

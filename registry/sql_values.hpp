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
    s = trimmed(s);
    out.negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        out.negative = s[0] == '-';
        s.remove_prefix(1);
    }
    size_t dot = s.find('.');
    std::string_view ip = s.substr(0, dot),
                     fp = dot == std::string_view::npos ? "" : s.substr(dot + 1);
    if (ip.empty() && fp.empty()) return false;
    for (char c : ip)
        if (c < '0' || c > '9') return false;
    for (char c : fp)
        if (c < '0' || c > '9') return false;
    out.digits = std::string(ip) + std::string(fp);
    if (out.digits.empty()) out.digits = "0";
    out.scale = int(fp.size());
    return true;
}

// Bytes of a packed DECIMAL with head: precision p, scale s, then p / 2 + 1
// bytes of digit nibbles (an even precision starts with a filler nibble) and
// the sign nibble. The value is right-aligned at scale s; the caller makes sure
// that it fits (d.scale <= s and d.digits.size() - d.scale <= p - s, p <= 38).
inline std::string pack_decimal(const decimal_text& d, int p, int s)
{
    std::string digits = d.digits + std::string(size_t(s - d.scale), '0');
    digits = std::string(size_t(p) - digits.size(), '0') + digits;
    std::string b{char(p), char(s)};
    int nibbles = 2 * (p / 2) + 2, first = (p & 1) ? 0 : 1;
    unsigned nib[40] = {};
    for (int k = 0; k < p; ++k) nib[first + k] = unsigned(digits[size_t(k)] - '0');
    nib[nibbles - 1] = d.negative ? 0xD : 0xC;
    for (int i = 0; i < nibbles; i += 2) b += char((nib[i] << 4) | nib[i + 1]);
    return b;
}

// Plain decimal text of a packed DECIMAL with head, at its scale ("-12.50",
// "0.00"). A scale above the precision is read as the precision; a nibble
// above 9 is read as 9, so that any bytes give a number.
inline std::string decimal_result_text(const unsigned char* d)
{
    int p = d[0], s = d[1] > d[0] ? d[0] : d[1];
    const unsigned char* q = d + 2;
    int first = (p & 1) ? 0 : 1;
    auto nib = [&](int i) { return unsigned((i & 1) ? (q[i / 2] & 0xF) : (q[i / 2] >> 4)); };
    std::string ip, fp;
    for (int k = 0; k < p; ++k) {
        char c = char('0' + (nib(first + k) > 9 ? 9 : nib(first + k)));
        (k < p - s ? ip : fp) += c;
    }
    size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? "0" : ip.substr(nz);
    std::string out = nib(2 * (p / 2) + 1) == 0xD ? "-" : "";
    out += ip;
    if (s > 0) out += "." + fp;
    return out;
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

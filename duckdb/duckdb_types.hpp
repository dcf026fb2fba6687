// How the library's values appear in DuckDB: the DuckDB types the extension
// gives its arguments and results, and the conversions between DuckDB's
// vector values and the library's layouts (packed DECIMAL, DATE and TIME,
// timestamp texts).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "entry_registry.hpp"
#include "sqafn_codec.h"

namespace sqafn_duckdb {

using sqafn_registry::entry;
using sqafn_registry::variant;
using sqafn_registry::vtype;

// The DuckDB types a value of the library can take. DECIMAL carries its
// precision and scale beside it. ANY is a parameter that takes a value of its
// own type (a DECIMAL of any width, an integer), which a chunk's vector tells.
enum class ddb_type { DOUBLE, FLOAT, INTEGER, BIGINT, DECIMAL, DATE, TIME, TIMESTAMP, VARCHAR, BLOB, ANY };

// A DuckDB type with the precision and scale of a DECIMAL.
struct ddb_value_type {
    ddb_type type = ddb_type::VARCHAR;
    uint8_t precision = 0, scale = 0;
    bool operator==(const ddb_value_type&) const = default;
};

// Single-byte, national, UTF-16 and EBCDIK strings are byte strings (BLOB);
// the multibyte forms and the functions of one form take VARCHAR (UTF-8).
constexpr bool takes_bytes(variant v)
{
    return v == variant::c || v == variant::c_utf16 || v == variant::n ||
           sqafn_registry::is_ebcdik(v);
}

// The national and UTF-16 forms read their character data in 2-byte units.
constexpr bool in_byte_pairs(variant v) { return v == variant::n || v == variant::c_utf16; }

// ---- DECIMAL -------------------------------------------------------------------

// The physical width DuckDB stores a DECIMAL(p, s) in: 2, 4, 8 or 16 bytes.
constexpr int decimal_storage(int precision)
{
    return precision <= 4 ? 2 : precision <= 9 ? 4 : precision <= 18 ? 8 : 16;
}

// The unscaled value of a DuckDB DECIMAL at row i of a vector's data.
inline __int128 load_decimal(const void* data, size_t i, int precision)
{
    switch (decimal_storage(precision)) {
    case 2: return static_cast<const int16_t*>(data)[i];
    case 4: return static_cast<const int32_t*>(data)[i];
    case 8: return static_cast<const int64_t*>(data)[i];
    default: {
        // DuckDB's hugeint: the low 64 bits unsigned, then the high 64 signed.
        const auto* p = static_cast<const unsigned char*>(data) + 16 * i;
        uint64_t low;
        int64_t high;
        std::memcpy(&low, p, 8);
        std::memcpy(&high, p + 8, 8);
        return static_cast<__int128>((static_cast<unsigned __int128>(high) << 64) | low);
    }
    }
}

inline void store_decimal(void* data, size_t i, int precision, __int128 v)
{
    switch (decimal_storage(precision)) {
    case 2: static_cast<int16_t*>(data)[i] = int16_t(v); break;
    case 4: static_cast<int32_t*>(data)[i] = int32_t(v); break;
    case 8: static_cast<int64_t*>(data)[i] = int64_t(v); break;
    default: {
        auto* p = static_cast<unsigned char*>(data) + 16 * i;
        uint64_t low = uint64_t(static_cast<unsigned __int128>(v));
        int64_t high = int64_t(v >> 64);
        std::memcpy(p, &low, 8);
        std::memcpy(p + 8, &high, 8);
        break;
    }
    }
}

// Packed bytes and their values, one load a byte: the packed byte of each
// value 0 to 99, and the value of each byte (0xFF for a nibble above 9).
struct packed_pairs {
    uint8_t byte[100];
    uint8_t value[256];
    constexpr packed_pairs() : byte(), value()
    {
        for (int v = 0; v < 100; ++v) byte[v] = uint8_t((v / 10) << 4 | v % 10);
        for (int b = 0; b < 256; ++b)
            value[b] = (b >> 4) > 9 || (b & 15) > 9 ? 0xFF : uint8_t((b >> 4) * 10 + (b & 15));
    }
};
inline constexpr packed_pairs packed_bytes{};

// 10^k for k = 0 to 38, from a table.
struct powers_of_ten {
    unsigned __int128 of[39];
    constexpr powers_of_ten() : of()
    {
        of[0] = 1;
        for (int k = 1; k < 39; ++k) of[k] = of[k - 1] * 10;
    }
};
inline constexpr powers_of_ten ten_powers{};
inline unsigned __int128 ten_to(int k) { return ten_powers.of[k]; }

// The BCD nibbles of x < 10^16, its first digit in the top nibble: 4 digits
// a 32-bit step, 2 a table load.
inline uint32_t bcd4(uint32_t x)
{
    return uint32_t(packed_bytes.byte[x / 100]) << 8 | packed_bytes.byte[x % 100];
}
inline uint32_t bcd8(uint32_t x) { return bcd4(x / 10000) << 16 | bcd4(x % 10000); }
inline uint64_t bcd16(uint64_t x)
{
    // Most values have 8 digits or fewer.
    if (x < 100000000u) return bcd8(uint32_t(x));
    return uint64_t(bcd8(uint32_t(x / 100000000u))) << 32 | bcd8(uint32_t(x % 100000000u));
}

// The value of 16 BCD nibbles, the first in the top nibble, as the binary
// number they write: bytes, then pairs of them, then halves, each step one
// multiplication of every lane at once. Bad: a nibble above 9.
inline uint64_t binary16(uint64_t x, bool& bad)
{
    constexpr uint64_t low = 0x0F0F0F0F0F0F0F0Fu, six = 0x0606060606060606u, high = 0xF0F0F0F0F0F0F0F0u;
    uint64_t units = x & low, tens = x >> 4 & low;
    bad |= (((units + six) | (tens + six)) & high) != 0;
    x = tens * 10 + units;
    x = (x >> 8 & 0x00FF00FF00FF00FFu) * 100 + (x & 0x00FF00FF00FF00FFu);
    x = (x >> 16 & 0x0000FFFF0000FFFFu) * 10000 + (x & 0x0000FFFF0000FFFFu);
    return (x >> 32) * 100000000u + (x & 0xFFFFFFFFu);
}

inline constexpr uint64_t ten_to_16 = 10000000000000000u;

// A packed DECIMAL(p, s) with head from an unscaled value; false when the value
// has more than p digits, and then nothing is written. The digits before the
// last one are made 16 at a time (bcd16) and stored a byte at a time from
// their words, the last byte first; a 128-bit division only for a value
// beyond 64 bits.
inline bool pack_decimal(__int128 v, int precision, int scale, unsigned char* out)
{
    unsigned __int128 m = v < 0 ? 0 - static_cast<unsigned __int128>(v)
                                : static_cast<unsigned __int128>(v);
    if (m >= ten_to(precision)) return false;
    out[0] = uint8_t(precision);
    out[1] = uint8_t(scale);
    // The last byte holds the last digit and the sign; the p / 2 bytes before
    // it two digits each (the first, of an even precision, the filler 0).
    int last = 2 + precision / 2, bytes = precision / 2;
    unsigned digit;
    uint64_t words[3] = {0, 0, 0}; // the last 16 digits first
    if (m >> 64 == 0) {
        uint64_t x = uint64_t(m);
        digit = unsigned(x % 10);
        x /= 10;
        if (bytes <= 8) {
            words[0] = bcd16(x);
        } else {
            words[0] = bcd16(x % ten_to_16);
            words[1] = bcd16(x / ten_to_16);
        }
    } else {
        digit = unsigned(m % 10);
        m /= 10;
        unsigned __int128 top = m / ten_to_16;
        words[0] = bcd16(uint64_t(m % ten_to_16));
        words[1] = bcd16(uint64_t(top % ten_to_16));
        words[2] = bcd16(uint64_t(top / ten_to_16));
    }
    out[last] = uint8_t(digit << 4 | (v < 0 ? 0xDu : 0xCu));
    unsigned char* b = out + last - 1;
    if (bytes <= 8) {
        // One word, kept in a register.
        uint64_t w = words[0];
        for (int k = 0; k < bytes; ++k, w >>= 8) b[-k] = uint8_t(w);
    } else {
        for (int k = 0; k < bytes; ++k) b[-k] = uint8_t(words[k >> 3] >> (8 * (k & 7)));
    }
    return true;
}

// The unscaled value of a packed DECIMAL; false for a digit above 9 or a
// precision beyond 38. The filler nibble of an even precision is not read.
// The p / 2 bytes before the last are gathered a byte at a time into words
// of 16 digits, each read at once (binary16).
inline bool unpack_decimal(const unsigned char* packed, __int128& v)
{
    int precision = packed[0];
    if (precision > SQA_DECIMAL_MAX_DIGITS) return false;
    int last = 2 + precision / 2, bytes = precision / 2;
    const unsigned char* first = packed + 2;
    bool bad = false;
    unsigned d = precision ? packed[last] >> 4 : 0;
    // The top nibble of the first byte of an even precision is the filler.
    unsigned filler = bytes && !(precision & 1) ? 0x0F : 0xFF;
    unsigned __int128 m;
    if (bytes <= 8) {
        // One word, kept in a register.
        uint64_t w = bytes ? first[0] & filler : 0;
        for (int k = 1; k < bytes; ++k) w = w << 8 | first[k];
        m = uint64_t(binary16(w, bad) * 10 + d);
    } else {
        uint64_t words[3] = {0, 0, 0}; // the last 16 digits first
        const unsigned char* b = packed + last - 1;
        for (int k = 0; k < bytes; ++k) words[k >> 3] |= uint64_t(b[-k]) << (8 * (k & 7));
        int k = bytes - 1;
        words[k >> 3] &= ~(uint64_t(0xFF & ~filler) << (8 * (k & 7)));
        uint64_t low = binary16(words[0], bad);
        uint64_t mid = binary16(words[1], bad);
        uint64_t top = binary16(words[2], bad);
        m = (static_cast<unsigned __int128>(top) * ten_to_16 + mid) * ten_to_16 + low;
        m = m * 10 + d;
    }
    if (bad || d > 9) return false;
    v = (packed[last] & 0xF) == 0xD ? -static_cast<__int128>(m) : static_cast<__int128>(m);
    return true;
}

// A DECIMAL of scale `from` at scale `to`: exact upward; downward rounded half
// away from zero, as DuckDB casts a DECIMAL to a smaller scale. False when the
// value then has more than 38 digits.
inline bool rescale_decimal(__int128 v, int from, int to, __int128& out)
{
    unsigned __int128 m = v < 0 ? 0 - static_cast<unsigned __int128>(v)
                                : static_cast<unsigned __int128>(v);
    if (to >= from) {
        if (m >= ten_to(SQA_DECIMAL_MAX_DIGITS - (to - from))) return false;
        m *= ten_to(to - from);
    } else {
        unsigned __int128 f = ten_to(from - to);
        unsigned __int128 q = m / f;
        if (m % f >= f / 2) ++q;
        m = q;
        if (m >= ten_to(SQA_DECIMAL_MAX_DIGITS)) return false;
    }
    out = v < 0 ? -static_cast<__int128>(m) : static_cast<__int128>(m);
    return true;
}

// ---- DATE, TIME, TIMESTAMP --------------------------------------------------------

// Days since 1970-01-01 to a civil date and back (proleptic Gregorian).
inline void civil_from_days(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

inline int64_t days_from_civil(int year, int month, int day)
{
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yoe = year - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The packed DATE of a DuckDB DATE (days since 1970-01-01) as civil_from_days
// and sqa_date_from_fields give it, and its day of the month; false outside
// the years 0000-9999. The civil date by Neri and Schneider's Euclidean affine
// functions (multiplications and shifts, 32 bits but one 64-bit product), its
// four bytes one table load each, stored in one word.
inline bool packed_date_of_days(int32_t days, unsigned char out[4], uint32_t& day_of_month)
{
    constexpr int32_t first = -719528, last = 2932896; // 0000-01-01, 9999-12-31
    if (days < first || days > last) return false;
    // Days since 0000-03-01 less one 400-year era, so that January and
    // February of the year 0 count from zero too: at least 146037.
    uint32_t n = uint32_t(days + 719468 + 146097);
    uint32_t n1 = 4 * n + 3;
    uint32_t century = n1 / 146097;
    uint32_t n2 = (n1 % 146097) | 3;
    uint64_t p2 = uint64_t(2939745) * n2;
    uint32_t year_of_century = uint32_t(p2 >> 32);
    uint32_t day_of_year = uint32_t(p2) / 2939745 / 4; // from March 1
    uint32_t n3 = 2141 * day_of_year + 197913;
    uint32_t month = n3 >> 16, day = (n3 & 0xFFFF) / 2141 + 1;
    // January and February count into the next year, which may be the next
    // century's first: the year's two halves without a division.
    uint32_t january = day_of_year >= 306;
    uint32_t low = year_of_century + january, carry = low == 100;
    uint32_t high = century - 4 + carry;
    low -= 100 * carry;
    month -= 12 * january;
    uint32_t word = uint32_t(packed_bytes.byte[high]) | uint32_t(packed_bytes.byte[low]) << 8 |
                    uint32_t(packed_bytes.byte[month]) << 16 | uint32_t(packed_bytes.byte[day]) << 24;
    if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap32(word);
    std::memcpy(out, &word, 4);
    day_of_month = day;
    return true;
}
inline bool packed_date_of_days(int32_t days, unsigned char out[4])
{
    uint32_t day_of_month;
    return packed_date_of_days(days, out, day_of_month);
}

// The packed DATE of the day after the one in `packed` (its day of the month
// day_of_month) where that lies in the same month, every month having 28
// days: only the day's byte, the last of the four, changes. False otherwise.
inline bool next_packed_date(unsigned char packed[4], uint32_t& day_of_month)
{
    if (day_of_month >= 28) return false;
    packed[3] = packed_bytes.byte[++day_of_month];
    return true;
}

inline constexpr int64_t micros_per_second = 1000000;
inline constexpr int64_t micros_per_day = 86400 * micros_per_second;

// The fields of a DuckDB TIME (microseconds since midnight), fractions dropped.
inline void time_fields(int64_t micros, int& hour, int& minute, int& second)
{
    int64_t s = micros / micros_per_second;
    hour = int(s / 3600);
    minute = int(s / 60 % 60);
    second = int(s % 60);
}

// 'YYYY-MM-DD hh:mm:ss' of a DuckDB TIMESTAMP (microseconds since the epoch);
// false outside the years 0000-9999.
inline bool timestamp_text(int64_t micros, char out[SQA_TIMESTAMP_LENGTH])
{
    int64_t days = micros / micros_per_day, rest = micros % micros_per_day;
    if (rest < 0) {
        rest += micros_per_day;
        --days;
    }
    int y, m, d, hh, mm, ss;
    civil_from_days(days, y, m, d);
    if (y < 0 || y > 9999) return false;
    time_fields(rest, hh, mm, ss);
    const int fields[] = {y / 100, y % 100, m, d, hh, mm, ss};
    const char* shape = "dddd-dd-dd dd:dd:dd";
    int f = 0;
    for (int i = 0; i < SQA_TIMESTAMP_LENGTH; ++i) {
        if (shape[i] != 'd') {
            out[i] = shape[i];
            continue;
        }
        out[i] = char('0' + fields[f] / 10);
        out[i + 1] = char('0' + fields[f] % 10);
        ++i;
        ++f;
    }
    return true;
}

// A DuckDB TIMESTAMP from 'YYYY-MM-DD hh:mm:ss'; false for another shape.
// Seconds 60 and 61 (leap seconds) count into the next minute.
inline bool timestamp_of_text(const char* t, size_t n, int64_t& micros)
{
    uint8_t p[7];
    if (!sqa_packed_from_shape(t, n, "dddd-dd-dd dd:dd:dd", p)) return false;
    auto v = [&](int i) { return sqa_unpack_pair(p[i]); };
    int64_t days = days_from_civil(v(0) * 100 + v(1), v(2), v(3));
    micros = days * micros_per_day + (int64_t(v(4)) * 3600 + v(5) * 60 + v(6)) * micros_per_second;
    return true;
}

} // namespace sqafn_duckdb

// PostgreSQL numeric values straight to and from packed DECIMAL, without going
// through text: up to 16 digits through a 64-bit integer, wider values digit
// by digit with the library's codec (sqafn_codec.h). A stored numeric is a header (sign, display scale, weight) and
// base-10000 digits, in the short or the long form; the weight is the power of
// 10000 of the first digit. This is the stored format, fixed since
// PostgreSQL 9.1 for the sake of on-disk compatibility.
#pragma once

#include <cstdint>
#include <cstring>

#include "sqafn_codec.h"

namespace sqafn_pg {

struct numeric_parts {
    bool negative = false;
    int weight = 0; // power of 10000 of the first digit
    int dscale = 0; // digits after the decimal point
    int ndigits = 0;
    const unsigned char* digits = nullptr; // int16 base-10000 digits, maybe unaligned

    int digit(int i) const
    {
        int16_t d;
        std::memcpy(&d, digits + 2 * i, 2);
        return d;
    }
};

namespace numeric_format {
constexpr uint16_t sign_mask = 0xC000, negative = 0x4000, short_form = 0x8000, special = 0xC000;
constexpr uint16_t short_sign = 0x2000, short_dscale_mask = 0x1F80, short_weight_sign = 0x0040,
                   short_weight_mask = 0x003F, dscale_mask = 0x3FFF;
constexpr int short_dscale_shift = 7, short_dscale_max = 0x3F, short_weight_max = 63,
              short_weight_min = -64;
constexpr int header_short = 2, header_long = 4; // bytes after the varlena header
} // namespace numeric_format

// Splits the bytes of a numeric (after its varlena header); false for NaN, the
// infinities and anything too short to be a numeric.
inline bool numeric_decode(const unsigned char* p, size_t len, numeric_parts& out)
{
    using namespace numeric_format;
    uint16_t header;
    if (len < 2) return false;
    std::memcpy(&header, p, 2);
    if ((header & sign_mask) == special) return false;
    if (header & short_form) {
        out.negative = (header & short_sign) != 0;
        out.dscale = (header & short_dscale_mask) >> short_dscale_shift;
        out.weight = ((header & short_weight_sign) ? ~int(short_weight_mask) : 0) |
                     (header & short_weight_mask);
        out.digits = p + header_short;
        out.ndigits = int((len - header_short) / 2);
    } else {
        if (len < size_t(header_long)) return false;
        int16_t weight;
        std::memcpy(&weight, p + 2, 2);
        out.negative = (header & sign_mask) == negative;
        out.dscale = header & dscale_mask;
        out.weight = weight;
        out.digits = p + header_long;
        out.ndigits = int((len - header_long) / 2);
    }
    return true;
}

// Writes the header of a stored numeric (after its varlena header) as
// PostgreSQL's own make_result does: the short form where the scale and weight
// allow it, and a zero without digits and sign. Returns its byte count; the
// ndigits base-10000 digits follow it.
inline size_t write_stored_header(bool negative, int weight, int dscale, int ndigits,
                                  unsigned char* out)
{
    using namespace numeric_format;
    if (ndigits <= 0) {
        weight = 0;
        negative = false;
    }
    if (dscale <= short_dscale_max && weight <= short_weight_max && weight >= short_weight_min) {
        uint16_t header = uint16_t(
            (negative ? (short_form | short_sign) : short_form) | (dscale << short_dscale_shift) |
            (weight < 0 ? short_weight_sign : 0) | (weight & short_weight_mask));
        std::memcpy(out, &header, 2);
        return header_short;
    }
    uint16_t header = uint16_t((negative ? numeric_format::negative : 0) | (dscale & dscale_mask));
    int16_t w = int16_t(weight);
    std::memcpy(out, &header, 2);
    std::memcpy(out + 2, &w, 2);
    return header_long;
}

// The whole stored numeric: header and digits. Returns the byte count.
inline size_t write_stored(bool negative, int weight, int dscale, const int16_t* digits,
                           int ndigits, unsigned char* out)
{
    if (ndigits < 0) ndigits = 0;
    size_t len = write_stored_header(negative, weight, dscale, ndigits, out);
    for (int i = 0; i < ndigits; ++i) std::memcpy(out + len + 2 * i, digits + i, 2);
    return len + size_t(ndigits) * 2;
}

// Up to 16 digits the unscaled value, with up to three more digits to align
// the scale to whole base-10000 digits, fits in 64 bits: both directions then
// work on that integer, two decimal digits (one packed byte) at a time.
constexpr int fast_precision = 16;

// Packed decimal (BCD) of every number 0..9999: four digits in 16 bits.
struct bcd_table {
    uint16_t of[10000];
    constexpr bcd_table() : of()
    {
        for (int v = 0; v < 10000; ++v)
            of[v] =
                uint16_t((v / 1000) << 12 | (v / 100 % 10) << 8 | (v / 10 % 10) << 4 | (v % 10));
    }
};
inline constexpr bcd_table bcd4{};

// The value 0..99 of a packed byte of two digits, a nibble above 9 read as 9.
struct packed_pair_table {
    unsigned char value[256];
    constexpr packed_pair_table() : value()
    {
        for (int b = 0; b < 256; ++b) {
            int hi = b >> 4 > 9 ? 9 : b >> 4, lo = (b & 0xF) > 9 ? 9 : b & 0xF;
            value[b] = static_cast<unsigned char>(hi * 10 + lo);
        }
    }
};
inline constexpr packed_pair_table packed_pairs{};

namespace packed {
// Nonzero when a nibble of x is above 9: adding 6 to each carries out of
// exactly those, and the carries show where the sum differs from x + 6.
inline uint64_t any_nibble_above_nine64(uint64_t x)
{
    const unsigned __int128 sum = (unsigned __int128)x + 0x6666666666666666ull;
    return uint64_t((sum ^ x ^ 0x6666666666666666ull) >> 4) & 0x1111111111111111ull;
}
} // namespace packed

inline void store_be64(unsigned char* p, uint64_t x)
{
    x = __builtin_bswap64(x);
    std::memcpy(p, &x, 8);
}

inline int floor_div4(int e) { return e >= 0 ? e / 4 : -((-e + 3) / 4); }

// Number of digits before the decimal point, without leading zeros (0 for a
// value below 1).
inline int integer_digits(const numeric_parts& n)
{
    for (int i = 0; i < n.ndigits && n.weight - i >= 0; ++i) {
        int d = n.digit(i);
        if (d <= 0 || d > 9999) continue;
        int len = d >= 1000 ? 4 : d >= 100 ? 3 : d >= 10 ? 2 : 1;
        return 4 * (n.weight - i) + len;
    }
    return 0;
}

// Writes the value as a packed DECIMAL(p,s) with head into out, which holds
// SQA_DECIMAL_MAX_SIZE (22) bytes: 2 + p / 2 + 1 of them are the value, the
// rest may be overwritten. Digits beyond the scale s are dropped, digits above p are not
// checked here. The base-10000 digits are expanded four decimal digits at a
// time, from the group that holds the first digit position (power of ten
// p - s - 1) to the one that holds the last (power -s).
inline void pack_numeric_parts(const numeric_parts& n, int p, int s, unsigned char* out)
{
    if (p <= fast_precision) {
        // The BCD digits at scale s4 (s rounded up to whole base-10000
        // digits), one table look-up per base-10000 digit, then cut to scale s.
        int s4 = (s + 3) / 4 * 4, last = n.weight + s4 / 4; // index of the units digit at scale s4
        unsigned __int128 digits = 0;
        for (int i = 0; i <= last; ++i) {
            int d = i < n.ndigits ? n.digit(i) : 0;
            digits = digits << 16 | bcd4.of[d < 0 || d > 9999 ? 0 : d];
        }
        uint64_t bcd = uint64_t(digits >> (4 * (s4 - s)));
        // The packed bytes are the BCD digits and the sign nibble, big-endian:
        // all but the last byte in one 8-byte store, zeros behind them.
        int bytes = p / 2 + 1;
        out[0] = static_cast<unsigned char>(p);
        out[1] = static_cast<unsigned char>(s);
        unsigned char* q = out + 2;
        store_be64(q, bytes > 1 ? (bcd >> 4) << (8 * (9 - bytes)) : 0);
        q[bytes - 1] = static_cast<unsigned char>((bcd & 0xF) << 4 | (n.negative ? 0xD : 0xC));
        return;
    }
    unsigned char dec[4 * 12];
    int gmax = floor_div4(p - s - 1), gmin = floor_div4(-s), len = 0;
    for (int g = gmax; g >= gmin; --g) {
        int i = n.weight - g, d = i >= 0 && i < n.ndigits ? n.digit(i) : 0;
        if (d < 0 || d > 9999) d = 0;
        dec[len++] = static_cast<unsigned char>(d / 1000);
        dec[len++] = static_cast<unsigned char>(d / 100 % 10);
        dec[len++] = static_cast<unsigned char>(d / 10 % 10);
        dec[len++] = static_cast<unsigned char>(d % 10);
    }
    // dec[0] is the power 4 * gmax + 3; the digit positions start at p - s - 1.
    const unsigned char* digit = dec + (4 * gmax + 3 - (p - s - 1));
    sqa_decimal_pack(out, p, s, digit, n.negative ? 0xDu : 0xCu);
}

// Lays a numeric out as a packed DECIMAL with head into out: at the declared
// precision and scale (declared_p >= 0) when the value fits them, else at
// those of its text (integer digits, at least one, and the display scale; a
// value of max_p fraction digits keeps no integer digit). Returns false, with
// nothing written, when the value has more than max_p digits.
inline bool pack_numeric_value(const numeric_parts& n, int declared_p, int declared_s, int max_p,
                               unsigned char* out, int& p, int& s)
{
    // Where the declared layout holds even as many integer digits as the
    // weight allows, the digits need not be counted: the value fits it.
    if (declared_p >= 0 && n.dscale <= declared_s &&
        4 * (n.weight < 0 ? 0 : n.weight + 1) <= declared_p - declared_s) {
        p = declared_p;
        s = declared_s;
        pack_numeric_parts(n, p, s, out);
        return true;
    }
    int int_digits = integer_digits(n);
    if (n.dscale > max_p || int_digits + n.dscale > max_p) return false;
    p = int_digits > 1 ? int_digits + n.dscale : 1 + n.dscale;
    if (p > max_p) p = max_p;
    s = n.dscale;
    if (declared_p >= 0 && n.dscale <= declared_s && int_digits <= declared_p - declared_s) {
        p = declared_p;
        s = declared_s;
    }
    pack_numeric_parts(n, p, s, out);
    return true;
}

// Four BCD digits in each 16-bit lane of x as their value 0..9999 in that
// lane: the pairs of nibbles of every byte to 0..99, then the pairs of bytes
// of every lane, each step one multiplication for all lanes at once.
inline uint64_t bcd_lanes_value(uint64_t x)
{
    x = (x & 0x0F0F0F0F0F0F0F0Full) + ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) * 10;
    return (x & 0x00FF00FF00FF00FFull) + ((x >> 8) & 0x00FF00FF00FF00FFull) * 100;
}

inline uint64_t load_be64(const unsigned char* p)
{
    uint64_t x;
    std::memcpy(&x, p, 8);
    return __builtin_bswap64(x);
}

// The stored numeric (after its varlena header) of a packed DECIMAL with head:
// digits, weight and sign as PostgreSQL itself would store the value, with the
// display scale s. A nibble above 9 is read as 9. Returns the byte count
// written into out, which must hold 4 + 2 * 12 bytes. The packed area holds
// SQA_DECIMAL_MAX_SIZE bytes, of which up to 11 are read for a precision of
// 16 or less (the value's bytes and those behind them, which do not count).
inline size_t numeric_from_packed(const unsigned char* packed, unsigned char* out)
{
    using namespace numeric_format;
    int p = packed[0], s = packed[1] > packed[0] ? packed[0] : packed[1];
    const unsigned char* q = packed + 2;
    bool negative = sqa_decimal_sign(packed) == 0xD;
    if (p <= fast_precision) {
        // The p digit nibbles as one BCD number: the value's bytes at the
        // bottom of nine, without the sign nibble and the filler.
        int bytes = p / 2 + 1;
        unsigned __int128 all = (unsigned __int128)load_be64(q) << 8 | q[8];
        uint64_t bcd = uint64_t(all >> (8 * (9 - bytes) + 4));
        if (p < 16) bcd &= (uint64_t(1) << (4 * p)) - 1;
        if (!packed::any_nibble_above_nine64(bcd)) [[likely]] {
            // Shifted by whole digits to a scale of whole base-10000 digits,
            // each 16-bit lane is one of them, the last in the lowest lane.
            int pad = (4 - s % 4) % 4, frac_groups = (s + pad) / 4;
            unsigned __int128 groups_bcd = (unsigned __int128)bcd << (4 * pad);
            uint64_t low = bcd_lanes_value(uint64_t(groups_bcd));
            uint16_t groups[5];
            std::memcpy(groups, &low, 8); // lane k is groups[k]: the byte order is little-endian
            static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
            groups[4] = uint16_t(bcd_lanes_value(uint64_t(groups_bcd >> 64)));
            int n = groups[4] ? 5 : low ? (63 - __builtin_clzll(low)) / 16 + 1 : 0;
            int skip = low ? __builtin_ctzll(low) / 16 : n ? 4 : 0; // zero digits at the end
            size_t len = write_stored_header(negative, n - 1 - frac_groups, s, n - skip, out);
            for (int k = n - 1; k >= skip; --k, len += 2) {
                int16_t d = int16_t(groups[k]);
                std::memcpy(out + len, &d, 2);
            }
            return len;
        }
    }
    // Wider values, and those with a nibble above 9, digit by digit.
    int gmax = floor_div4(p - s - 1), gmin = floor_div4(-s);
    // The digits padded with zeros to whole groups of four.
    unsigned char dec[4 * 12] = {};
    int lead = 4 * gmax + 3 - (p - s - 1);
    auto digit = [](unsigned d) { return static_cast<unsigned char>(d > 9 ? 9 : d); };
    for (int k = 0; k < p; ++k) dec[lead + k] = digit(sqa_decimal_digit(packed, k));
    int ngroups = gmax - gmin + 1;
    int16_t groups[12];
    for (int g = 0; g < ngroups; ++g) {
        const unsigned char* d = dec + 4 * g;
        groups[g] = int16_t(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]);
    }
    int lo = 0, hi = ngroups - 1; // group indices, first to last
    while (lo <= hi && groups[lo] == 0) ++lo;
    while (hi >= lo && groups[hi] == 0) --hi;
    int ndigits = hi - lo + 1, weight = gmax - lo;
    if (ndigits <= 0) {
        ndigits = 0;
        weight = 0;
        negative = false;
    }
    return write_stored(negative, weight, s, groups + lo, ndigits, out);
}

} // namespace sqafn_pg

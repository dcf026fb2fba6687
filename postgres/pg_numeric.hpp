// PostgreSQL numeric values straight to and from packed DECIMAL, without going
// through text. A stored numeric is a header (sign, display scale, weight) and
// base-10000 digits, in the short or the long form; the weight is the power of
// 10000 of the first digit. This is the stored format, fixed since
// PostgreSQL 9.1 for the sake of on-disk compatibility.
#pragma once

#include <cstdint>
#include <cstring>

namespace sqafn_pg {

struct numeric_parts {
    bool negative = false;
    int weight = 0;   // power of 10000 of the first digit
    int dscale = 0;   // digits after the decimal point
    int ndigits = 0;
    const unsigned char* digits = nullptr;  // int16 base-10000 digits, maybe unaligned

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
constexpr int short_dscale_shift = 7, short_dscale_max = 0x3F, short_weight_max = 63, short_weight_min = -64;
constexpr int header_short = 2, header_long = 4;  // bytes after the varlena header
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
        out.weight = ((header & short_weight_sign) ? ~int(short_weight_mask) : 0) | (header & short_weight_mask);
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

// Writes the value as a packed DECIMAL(p,s) with head into out (2 + p / 2 + 1
// bytes); digits beyond the scale s are dropped, digits above p are not
// checked here. The base-10000 digits are expanded four decimal digits at a
// time, from the group that holds the first digit position (power of ten
// p - s - 1) to the one that holds the last (power -s).
inline void pack_numeric_parts(const numeric_parts& n, int p, int s, unsigned char* out)
{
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
    int bytes = p / 2 + 1;
    out[0] = static_cast<unsigned char>(p);
    out[1] = static_cast<unsigned char>(s);
    unsigned char* q = out + 2;
    int k = 0, b = 0;
    if (!(p & 1)) q[b++] = digit[k++];  // the filler nibble, then the first digit
    for (; b < bytes - 1; ++b, k += 2) q[b] = static_cast<unsigned char>(digit[k] << 4 | digit[k + 1]);
    q[bytes - 1] = static_cast<unsigned char>(digit[k] << 4 | (n.negative ? 0xD : 0xC));
}

// The stored numeric (after its varlena header) of a packed DECIMAL with head:
// digits, weight and sign as PostgreSQL itself would store the value, with the
// display scale s. A nibble above 9 is read as 9. Returns the byte count
// written into out, which must hold 4 + 2 * 12 bytes.
inline size_t numeric_from_packed(const unsigned char* packed, unsigned char* out)
{
    using namespace numeric_format;
    int p = packed[0], s = packed[1] > packed[0] ? packed[0] : packed[1];
    const unsigned char* q = packed + 2;
    bool negative = (q[p / 2] & 0xF) == 0xD;
    int gmax = floor_div4(p - s - 1), gmin = floor_div4(-s);
    // The digits padded with zeros to whole groups of four.
    unsigned char dec[4 * 12] = {};
    int lead = 4 * gmax + 3 - (p - s - 1);
    auto digit = [](unsigned d) { return static_cast<unsigned char>(d > 9 ? 9 : d); };
    unsigned char* w = dec + lead;
    int bytes = p / 2 + 1, b = 0;
    if (!(p & 1)) *w++ = digit(q[b++] & 0xF);  // behind the filler nibble
    for (; b < bytes - 1; ++b) {
        *w++ = digit(q[b] >> 4);
        *w++ = digit(q[b] & 0xF);
    }
    *w = digit(q[bytes - 1] >> 4);
    int ngroups = gmax - gmin + 1;
    int16_t groups[12];
    for (int g = 0; g < ngroups; ++g) {
        const unsigned char* d = dec + 4 * g;
        groups[g] = int16_t(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]);
    }
    int lo = 0, hi = ngroups - 1;  // group indices, first to last
    while (lo <= hi && groups[lo] == 0) ++lo;
    while (hi >= lo && groups[hi] == 0) --hi;
    int ndigits = hi - lo + 1, weight = gmax - lo;
    if (ndigits <= 0) {
        ndigits = 0;
        weight = 0;
        negative = false;
    }
    size_t len;
    if (s <= short_dscale_max && weight <= short_weight_max && weight >= short_weight_min) {
        uint16_t header = uint16_t((negative ? (short_form | short_sign) : short_form) | (s << short_dscale_shift) |
                                   (weight < 0 ? short_weight_sign : 0) | (weight & short_weight_mask));
        std::memcpy(out, &header, 2);
        len = header_short;
    } else {
        uint16_t header = uint16_t((negative ? numeric_format::negative : 0) | (s & dscale_mask));
        int16_t w = int16_t(weight);
        std::memcpy(out, &header, 2);
        std::memcpy(out + 2, &w, 2);
        len = header_long;
    }
    if (ndigits > 0) std::memcpy(out + len, groups + lo, size_t(ndigits) * 2);
    return len + size_t(ndigits) * 2;
}

} // namespace sqafn_pg

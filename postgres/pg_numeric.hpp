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

inline constexpr int pow10_small[4] = {1, 10, 100, 1000};

inline int floor_div4(int e) { return e >= 0 ? e / 4 : -((-e + 3) / 4); }

// The decimal digit of the value at the power of ten e.
inline int decimal_digit(const numeric_parts& n, int e)
{
    int g = floor_div4(e), i = n.weight - g;
    if (i < 0 || i >= n.ndigits) return 0;
    int d = n.digit(i);
    return d < 0 || d > 9999 ? 0 : d / pow10_small[e - 4 * g] % 10;
}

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
// checked here.
inline void pack_numeric_parts(const numeric_parts& n, int p, int s, unsigned char* out)
{
    int bytes = p / 2 + 1, first = (p & 1) ? 0 : 1;
    out[0] = static_cast<unsigned char>(p);
    out[1] = static_cast<unsigned char>(s);
    unsigned char* q = out + 2;
    std::memset(q, 0, size_t(bytes));
    for (int k = 0; k < p; ++k) {
        int nib = first + k;
        unsigned d = unsigned(decimal_digit(n, p - s - 1 - k));
        q[nib / 2] = static_cast<unsigned char>(q[nib / 2] | ((nib & 1) ? d : d << 4));
    }
    q[bytes - 1] = static_cast<unsigned char>(q[bytes - 1] | (n.negative ? 0xD : 0xC));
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
    int first = (p & 1) ? 0 : 1;
    bool negative = (q[p / 2] & 0xF) == 0xD;
    int gmax = floor_div4(p - s - 1), gmin = floor_div4(-s);
    int16_t groups[12] = {};
    for (int k = 0; k < p; ++k) {
        int nib = first + k, e = p - s - 1 - k, g = floor_div4(e);
        int d = (nib & 1) ? (q[nib / 2] & 0xF) : (q[nib / 2] >> 4);
        groups[gmax - g] = int16_t(groups[gmax - g] + (d > 9 ? 9 : d) * pow10_small[e - 4 * g]);
    }
    int lo = 0, hi = gmax - gmin;  // group indices, first to last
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

// The PostgreSQL extension's conversion between stored numerics and packed
// DECIMAL, without a server: fixed encodings as PostgreSQL stores them, a
// seeded random round trip checked against the decimal text of both sides, and
// the direct path checked against the library's codec across its 64-bit fast
// path (up to 16 digits) and the digit-by-digit one.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../postgres/pg_numeric.hpp"
#include "sqafn_codec.h"

namespace {

using sqafn_pg::numeric_parts;

std::vector<unsigned char> stored(uint16_t header, std::initializer_list<int16_t> digits,
                                  bool long_form = false, int16_t weight = 0)
{
    std::vector<unsigned char> b(2);
    std::memcpy(b.data(), &header, 2);
    if (long_form) {
        b.resize(4);
        std::memcpy(b.data() + 2, &weight, 2);
    }
    for (int16_t d : digits) {
        b.resize(b.size() + 2);
        std::memcpy(b.data() + b.size() - 2, &d, 2);
    }
    return b;
}

// Plain decimal text of decoded parts at their display scale, the simple way:
// every base-10000 digit as four decimal digits around the point.
std::string parts_text(const numeric_parts& n)
{
    std::string int_part, frac_part;
    for (int g = std::max(n.weight, 0); g >= -((n.dscale + 3) / 4); --g) {
        int i = n.weight - g, d = i >= 0 && i < n.ndigits ? n.digit(i) : 0;
        char four[8];
        std::snprintf(four, sizeof four, "%04d", d);
        (g >= 0 ? int_part : frac_part) += four;
    }
    size_t nz = int_part.find_first_not_of('0');
    int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
    frac_part = frac_part.substr(0, size_t(n.dscale));
    bool zero = int_part == "0" && frac_part.find_first_not_of('0') == std::string::npos;
    std::string out = n.negative && !zero ? "-" : "";
    out += int_part;
    if (n.dscale > 0) out += "." + frac_part;
    return out;
}

std::string hex(const unsigned char* p, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

// ---- The direct path checked against the library's codec ----------------------

std::string text_of(const unsigned char* packed)
{
    char t[SQA_DECIMAL_TEXT_MAX];
    return std::string(t, sqa_decimal_to_text(packed, t, sizeof t));
}

// The stored numeric of a packed DECIMAL, decoded.
sqafn_pg::numeric_parts stored_parts(const unsigned char* packed,
                                     unsigned char (&stored)[4 + 2 * 12])
{
    size_t n = sqafn_pg::numeric_from_packed(packed, stored);
    sqafn_pg::numeric_parts parts;
    EXPECT_TRUE(sqafn_pg::numeric_decode(stored, n, parts));
    return parts;
}

// Random decimal text of every precision and scale: the codec's packing, made
// a stored numeric and packed again by the direct path at the same precision
// and scale, gives the codec's bytes (a zero without sign, as PostgreSQL has
// no negative zero) and so its text.
TEST(pg_numeric_codec, direct_path_agrees_with_the_codec)
{
    std::mt19937 rng(20261223);
    for (int round = 0; round < 200000; ++round) {
        int p = int(rng() % 38) + 1, s = int(rng() % unsigned(p + 1));
        std::string text = rng() % 2 ? "-" : "";
        int lead = int(rng() % unsigned(p + 1)); // leading zeros, all of them for a zero
        std::string digits(size_t(p), '0');
        for (int k = lead; k < p; ++k) digits[size_t(k)] = char('0' + rng() % 10);
        text += digits.substr(0, size_t(p - s));
        if (text.empty() || text == "-") text += "0";
        if (s > 0) text += "." + digits.substr(size_t(p - s));
        bool zero = digits.find_first_not_of('0') == std::string::npos;

        unsigned char codec[SQA_DECIMAL_MAX_SIZE] = {};
        ASSERT_EQ(sqa_decimal_from_text(text.data(), text.size(), p, s, codec), SQA_CODEC_OK)
            << text;
        if (zero) codec[sqa_decimal_size(p) - 1] = (codec[sqa_decimal_size(p) - 1] & 0xF0) | 0xC;

        unsigned char stored[4 + 2 * 12];
        sqafn_pg::numeric_parts parts = stored_parts(codec, stored);
        unsigned char direct[SQA_DECIMAL_MAX_SIZE];
        int dp = 0, ds = 0;
        ASSERT_TRUE(
            sqafn_pg::pack_numeric_value(parts, p, s, SQA_DECIMAL_MAX_DIGITS, direct, dp, ds));
        ASSERT_EQ(dp, p);
        ASSERT_EQ(ds, s);
        ASSERT_EQ(hex(direct, sqa_decimal_size(p)), hex(codec, sqa_decimal_size(p)))
            << text << " as DECIMAL(" << p << "," << s << ")";
        ASSERT_EQ(text_of(direct), text_of(codec)) << text;
    }
}

// A digit nibble above 9 is read as 9, on both paths; the filler nibble of an
// even precision is not read at all.
TEST(pg_numeric_codec, reads_a_digit_above_nine_as_nine)
{
    struct row {
        int p, s;
        const char* bytes_hex;   // the packed bytes behind the head
        const char* as_if_nines; // the same with such digits 9
    } rows[] = {
        {3, 1, "1A3C", "193C"},                              // fast path
        {2, 0, "F12C", "012C"},                              // the filler is not a digit
        {15, 2, "0000000000000FFC", "000000000000099C"},     // fast path, last digits
        {16, 0, "0B000000000000001C", "09000000000000001C"}, // its first digit
        {17, 3, "E0000000000000001D", "90000000000000001D"}, // digit by digit
        {30, 10, "000000000000000000000000000000AD", "0000000000000000000000000000009D"},
    };
    auto packed = [](int p, int s, const char* h) {
        std::string b = {char(p), char(s)};
        for (size_t i = 0; h[i] && h[i + 1]; i += 2)
            b += char(std::stoi(std::string(h + i, 2), nullptr, 16));
        b.resize(SQA_DECIMAL_MAX_SIZE);
        return b;
    };
    for (const row& r : rows) {
        std::string bad = packed(r.p, r.s, r.bytes_hex), good = packed(r.p, r.s, r.as_if_nines);
        unsigned char a[4 + 2 * 12], b[4 + 2 * 12];
        size_t na =
            sqafn_pg::numeric_from_packed(reinterpret_cast<const unsigned char*>(bad.data()), a);
        size_t nb =
            sqafn_pg::numeric_from_packed(reinterpret_cast<const unsigned char*>(good.data()), b);
        EXPECT_EQ(hex(a, na), hex(b, nb)) << r.bytes_hex;
    }
}

} // namespace

TEST(pg_numeric, decodes_the_short_and_the_long_form)
{
    struct row {
        std::vector<unsigned char> bytes;
        int p, s;
        const char* packed; // head and digits as hex
    };
    const row rows[] = {
        // 123.45: short form, scale 2, weight 0, digits 123 and 4500.
        {stored(0x8100, {123, 4500}), 5, 2,
         "0502"
         "12345C"},
        // -0.001: short form with the sign bit, scale 3, weight -1, digit 10.
        {stored(0xA1FF, {10}), 4, 3,
         "0403"
         "00001D"},
        // 12.34 in the long form: scale 2 in the sign-and-scale word, weight 0.
        {stored(0x0002, {12, 3400}, true, 0), 4, 2,
         "0402"
         "01234C"},
        // -12.34 in the long form, laid out at DECIMAL(7,3).
        {stored(0x4002, {12, 3400}, true, 0), 7, 3,
         "0703"
         "0012340D"},
        // Zero: no digits at all.
        {stored(0x8000, {}), 1, 0,
         "0100"
         "0C"},
    };
    for (const row& r : rows) {
        numeric_parts n;
        ASSERT_TRUE(sqafn_pg::numeric_decode(r.bytes.data(), r.bytes.size(), n)) << r.packed;
        unsigned char out[2 + 20];
        sqafn_pg::pack_numeric_parts(n, r.p, r.s, out);
        EXPECT_EQ(hex(out, size_t(2 + r.p / 2 + 1)), r.packed);
    }
    EXPECT_EQ(sqafn_pg::integer_digits([] {
                  numeric_parts n;
                  static const auto b = stored(0x8100, {123, 4500});
                  sqafn_pg::numeric_decode(b.data(), b.size(), n);
                  return n;
              }()),
              3);
}

TEST(pg_numeric, refuses_special_values_and_short_bytes)
{
    numeric_parts n;
    auto nan = stored(0xC000, {});
    auto infinity = stored(0xD000, {});
    EXPECT_FALSE(sqafn_pg::numeric_decode(nan.data(), nan.size(), n));
    EXPECT_FALSE(sqafn_pg::numeric_decode(infinity.data(), infinity.size(), n));
    EXPECT_FALSE(sqafn_pg::numeric_decode(nan.data(), 1, n));
    auto long_head = stored(0x0002, {}, true, 0);
    EXPECT_FALSE(sqafn_pg::numeric_decode(long_head.data(), 3, n));
}

// A packed DECIMAL(p,s) of the p digits given, with the scale s.
std::string packed_of(bool negative, const std::string& digits, int s)
{
    int p = int(digits.size());
    std::string text = std::string(negative ? "-" : "") +
                       (p > s ? digits.substr(0, size_t(p - s)) : "0") +
                       (s > 0 ? "." + digits.substr(size_t(p - s)) : "");
    std::string packed(sqa_decimal_size(p), '\0');
    EXPECT_EQ(sqa_decimal_from_text(text.data(), text.size(), p, s, packed.data()), SQA_CODEC_OK);
    return packed;
}

TEST(pg_numeric, writes_what_postgresql_stores)
{
    struct row {
        bool negative;
        const char* digits; // all p digits
        int s;
        std::vector<unsigned char> expected;
    };
    const row rows[] = {
        {false, "12345", 2, stored(0x8100, {123, 4500})},   // 123.45
        {true, "0001", 3, stored(0xA1FF, {10})},            // -0.001
        {false, "00", 2, stored(0x8100, {})},               // zero keeps its scale, has no digits
        {true, "00", 2, stored(0x8100, {})},                // and no sign
        {false, "100000000", 0, stored(0x8002, {1})},       // trailing zero digits are not stored
        {false, "00125000", 4, stored(0x8200, {12, 5000})}, // leading zeros neither
    };
    for (const row& r : rows) {
        std::string packed = packed_of(r.negative, r.digits, r.s);
        unsigned char out[4 + 2 * 12];
        size_t n = sqafn_pg::numeric_from_packed(
            reinterpret_cast<const unsigned char*>(packed.data()), out);
        EXPECT_EQ(hex(out, n), hex(r.expected.data(), r.expected.size()))
            << r.digits << " scale " << r.s;
    }
}

// Random DECIMAL(p,s) values of every precision and scale: packed -> stored
// numeric gives the same decimal text, and stored numeric -> packed gives the
// same bytes back.
TEST(pg_numeric, random_round_trip)
{
    std::mt19937 rng(20261222);
    for (int round = 0; round < 200000; ++round) {
        int p = int(rng() % 38) + 1, s = int(rng() % unsigned(p + 1));
        std::string digits(size_t(p), '0');
        int leading_zeros = int(rng() % unsigned(p + 1));
        for (int k = leading_zeros; k < p; ++k) digits[size_t(k)] = char('0' + rng() % 10);
        bool negative = rng() & 1;
        bool zero = digits.find_first_not_of('0') == std::string::npos;
        std::string packed = packed_of(negative, digits, s);

        unsigned char stored_bytes[4 + 2 * 12];
        size_t n = sqafn_pg::numeric_from_packed(
            reinterpret_cast<const unsigned char*>(packed.data()), stored_bytes);
        numeric_parts parts;
        ASSERT_TRUE(sqafn_pg::numeric_decode(stored_bytes, n, parts));
        char text[SQA_DECIMAL_TEXT_MAX];
        std::string expected(text, sqa_decimal_to_text(packed.data(), text, sizeof text));
        if (zero && expected[0] == '-') expected.erase(0, 1);
        ASSERT_EQ(parts_text(parts), expected) << "p " << p << " s " << s;
        ASSERT_EQ(parts.dscale, s);
        ASSERT_LE(sqafn_pg::integer_digits(parts), p - s);

        unsigned char back[2 + 20];
        sqafn_pg::pack_numeric_parts(parts, p, s, back);
        std::string want = packed;
        if (zero) want.back() = char((want.back() & 0xF0) | 0xC); // a zero has no sign
        ASSERT_EQ(hex(back, size_t(2 + p / 2 + 1)),
                  hex(reinterpret_cast<const unsigned char*>(want.data()), want.size()))
            << digits << " p " << p << " s " << s;
    }
}

// The layout a numeric argument gets: declared precision and scale when the
// value fits them, else the digits of its text.
TEST(pg_numeric, chooses_the_layout_of_an_argument)
{
    auto layout = [](const std::vector<unsigned char>& b, int dp, int ds) {
        numeric_parts n;
        EXPECT_TRUE(sqafn_pg::numeric_decode(b.data(), b.size(), n));
        unsigned char out[2 + 20];
        int p = 0, s = 0;
        if (!sqafn_pg::pack_numeric_value(n, dp, ds, 38, out, p, s)) return std::string("refused");
        return hex(out, size_t(2 + p / 2 + 1));
    };
    const auto half = stored(0x817F, {5000});        // 0.50: scale 2, weight -1
    const auto value = stored(0x8080, {1234, 5000}); // 1234.5: scale 1, weight 0
    EXPECT_EQ(layout(half, -1, 0), "0302"
                                   "050C"); // its text has an integer digit
    EXPECT_EQ(layout(value, -1, 0), "0501"
                                    "12345C");
    EXPECT_EQ(layout(value, 7, 2), "0702"
                                   "0123450C"); // fits numeric(7,2)
    EXPECT_EQ(layout(value, 4, 1), "0501"
                                   "12345C"); // numeric(4,1) cannot hold it
    EXPECT_EQ(layout(value, 6, 0), "0501"
                                   "12345C"); // nor a smaller scale
    // At the edge of the layout: as many integer digits as the weight allows,
    // fewer than it allows, and none.
    EXPECT_EQ(layout(value, 5, 1), "0501"
                                   "12345C");
    EXPECT_EQ(layout(stored(0x8080, {12, 5000}), 3, 1), "0301"
                                                        "125C"); // 12.5 in numeric(3,1)
    EXPECT_EQ(layout(stored(0x8080, {12, 5000}), 2, 1), "0301"
                                                        "125C"); // not in numeric(2,1)
    EXPECT_EQ(layout(half, 2, 2), "0202"
                                  "050C");
    // 1e-38 has 38 fraction digits and keeps no integer digit; 10^40 is refused.
    const auto tiny = stored(uint16_t(0x8000 | (38 << 7) | 0x40 | (-10 & 0x3F)), {100});
    EXPECT_EQ(layout(tiny, -1, 0),
              "2626" + std::string(38, '0') + "1C"); // filler, 37 zeros, the 1, the sign
    EXPECT_EQ(layout(stored(0x800A, {1}), -1, 0), "refused");
}

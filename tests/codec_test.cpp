// The packed layouts' codec: DECIMAL from and to text, DATE, TIME, the
// interval and the character heads, from C++ and (for a sample) from C.
#include "sqafn_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "harness.hpp"

// Declared by hand with C linkage so that these calls reach the unmangled functions of the C
// build. The parameter lists must be kept in step with the C definitions, since the linker doesn't
// compare them.
extern "C" int codec_c_decimal_round_trip(const char* text, size_t length, char* out,
                                          size_t capacity, size_t* out_length);
extern "C" long long codec_c_interval_round_trip(long long x);

using sqatest::bytes;
using sqatest::hex;

namespace {

// Packs text and returns the head and digits as bytes, or an empty vector when the codec refuses.
// The empty vector prints as the empty hex string that the refused rows expect.
bytes decimal_of(std::string_view text, int p, int s, int* rc)
{
    uint8_t d[SQA_DECIMAL_MAX_SIZE];
    // The filler makes a byte the codec leaves unwritten show up as EE in the hex comparison
    // instead of as a random value.
    std::memset(d, 0xEE, sizeof d);
    *rc = sqa_decimal_from_text(text.data(), text.size(), p, s, d);
    if (*rc != SQA_CODEC_OK) return {};
    // The length comes from the precision in d[0]: precision 4 takes two head bytes and three
    // bytes of digits and sign, five in all.
    return bytes(d, d + sqa_decimal_size(d[0]));
}

// Builds the string from the returned length, so no terminating zero is relied on.
std::string text_of(const bytes& d)
{
    char out[SQA_DECIMAL_TEXT_MAX];
    size_t n = sqa_decimal_to_text(d.data(), out, sizeof out);
    return std::string(out, n);
}

} // namespace

TEST(codec, decimal_from_text)
{
    struct row {
        const char* text;
        // A p of -1 takes precision and scale from the text itself: "-12.50" has four digits, two
        // of them after the point, which gives the head 04 02. The four digits and the sign D make
        // five nibbles, so a zero nibble goes in front: 01 25 0D.
        int p, s;
        int rc;
        const char* packed; // hex, head included
    } rows[] = {
        // Precision and scale from the text, leading zeros kept.
        {"-12.50", -1, 0, SQA_CODEC_OK, "04 02 01 25 0D"},
        {"  +7  ", -1, 0, SQA_CODEC_OK, "01 00 7C"},
        {"09.5", -1, 0, SQA_CODEC_OK, "03 01 09 5C"},
        {".5", -1, 0, SQA_CODEC_OK, "01 01 5C"},
        {"5.", -1, 0, SQA_CODEC_OK, "01 00 5C"},
        {"-0", -1, 0, SQA_CODEC_OK, "01 00 0D"},
        {"12345678901234567890123456789012345678", -1, 0, SQA_CODEC_OK,
         "26 00 01 23 45 67 89 01 23 45 67 89 01 23 45 67 89 01 23 45 67 8C"},
        // Placed at a given precision and scale.
        {"12.5", 5, 2, SQA_CODEC_OK, "05 02 01 25 0C"},
        {"0012.5", 4, 1, SQA_CODEC_OK, "04 01 00 12 5C"},
        {"1.50", 2, 1, SQA_CODEC_OK, "02 01 01 5C"},
        {"-0.001", 3, 3, SQA_CODEC_OK, "03 03 00 1D"},
        // What does not fit, or is no decimal text.
        {"123", 4, 2, SQA_CODEC_TOO_LONG, ""},
        {"1.234", 5, 2, SQA_CODEC_TOO_LONG, ""},
        {"123456789012345678901234567890123456789", -1, 0, SQA_CODEC_TOO_LONG, ""},
        {"1", 39, 0, SQA_CODEC_BAD_LAYOUT, ""},
        {"1", 3, 4, SQA_CODEC_BAD_LAYOUT, ""},
        {"1", 0, 0, SQA_CODEC_BAD_LAYOUT, ""},
        {"1", 3, -1, SQA_CODEC_BAD_LAYOUT, ""},
        {"", -1, 0, SQA_CODEC_MALFORMED, ""},
        {".", -1, 0, SQA_CODEC_MALFORMED, ""},
        {"-", -1, 0, SQA_CODEC_MALFORMED, ""},
        {"1.2.3", -1, 0, SQA_CODEC_MALFORMED, ""},
        {"1 2", -1, 0, SQA_CODEC_MALFORMED, ""},
        {"--1", -1, 0, SQA_CODEC_MALFORMED, ""},
        {"1e5", -1, 0, SQA_CODEC_MALFORMED, ""},
        {"\t1", -1, 0, SQA_CODEC_MALFORMED, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " as (" + std::to_string(r.p) + "," +
                     std::to_string(r.s) + ")");
        int rc = -1;
        bytes d = decimal_of(r.text, r.p, r.s, &rc);
        EXPECT_EQ(rc, r.rc);
        EXPECT_EQ(hex(d), r.packed);
    }
}

TEST(codec, decimal_to_text)
{
    // Packed values are written by hand here, so they can hold heads and nibbles that packing from
    // text would not produce.
    struct row {
        bytes packed;
        const char* text;
    } rows[] = {
        {{4, 2, 0x01, 0x25, 0x0D}, "-12.50"},
        {{3, 3, 0x00, 0x5C}, "0.005"},
        {{3, 0, 0x00, 0x0C}, "0"},
        {{3, 0, 0x00, 0x0D}, "-0"},
        {{2, 2, 0x00, 0x0F}, "0.00"},
        {{3, 1, 0x0A, 0x1C}, "9.1"}, // a digit above 9 reads as 9
        {{1, 5, 0x7C}, "0.7"},       // a scale above the precision reads as the precision
        {{0, 0, 0x0C}, "0"},         // no digits at all
        {{2, 0, 0x01, 0x2B}, "12"},  // any sign nibble but 0xD is positive
        {{5, 1, 0x00, 0x01, 0x0C}, "1.0"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(hex(r.packed));
        EXPECT_EQ(text_of(r.packed), r.text);
    }
    // Too small an area: nothing written, 0 returned.
    bytes d{4, 2, 0x01, 0x25, 0x0D};
    // "-12.50" is exactly six characters. An area of 5 is one short and must stay untouched, while
    // 6 is enough because no terminator is counted.
    char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(sqa_decimal_to_text(d.data(), out, 5), 0u);
    EXPECT_EQ(std::string(out, 6), "xxxxxx");
    EXPECT_EQ(sqa_decimal_to_text(d.data(), out, 6), 6u);
}

TEST(codec, decimal_round_trip_of_random_text_in_cpp_and_c)
{
    // The fixed seed gives the same texts on every run, so a failing case can be repeated.
    std::mt19937 rng(1312);
    for (int k = 0; k < 3000; ++k) {
        // At most 19 whole and 18 fraction digits, 37 together, which stays below the 38-digit
        // limit, so no text here may be refused as too long.
        int whole = int(rng() % 20), frac = int(rng() % 19);
        // Without this a text could have no digit at all, which the codec reports as malformed.
        if (whole + frac == 0) whole = 1;
        std::string t = rng() % 2 ? "-" : "";
        bool lead = true;
        std::string canonical_whole;
        for (int i = 0; i < whole; ++i) {
            char c = char('0' + rng() % 10);
            t += c;
            // Leading zeros stay in t but are left out of the expected text. The last whole digit
            // is kept even when it is zero: "007" expects "7" and "000" expects "0".
            if (lead && c == '0' && i + 1 < whole) continue;
            lead = false;
            canonical_whole += c;
        }
        // With no whole digits, as in ".25", the codec still writes a zero before the point:
        // "0.25".
        if (canonical_whole.empty()) canonical_whole = "0";
        std::string fraction;
        for (int i = 0; i < frac; ++i) fraction += char('0' + rng() % 10);
        if (frac) t += "." + fraction;
        // The sign is kept for a zero value too, so "-0" comes back as "-0".
        std::string expected = (t[0] == '-' ? "-" : "") + canonical_whole;
        if (frac) expected += "." + fraction;
        SCOPED_TRACE(t);
        int rc = -1;
        bytes d = decimal_of(t, -1, 0, &rc);
        ASSERT_EQ(rc, SQA_CODEC_OK);
        // Leading zeros count towards the precision: "007.5" gives precision 4 and scale 1.
        EXPECT_EQ(d[0], whole + frac);
        EXPECT_EQ(d[1], frac);
        EXPECT_EQ(text_of(d), expected);
        char out[SQA_DECIMAL_TEXT_MAX];
        size_t n = 0;
        // The C helper sets n and fills out after a successful parse, so the assertion has to stop
        // the test before they are read.
        ASSERT_EQ(codec_c_decimal_round_trip(t.data(), t.size(), out, sizeof out, &n),
                  SQA_CODEC_OK);
        EXPECT_EQ(std::string(out, n), expected);
    }
}

TEST(codec, digits_and_sign_of_a_packed_decimal)
{
    // The A is no decimal digit. Packing and sqa_decimal_digit pass it through unchanged, unlike
    // the conversion to text, which reads it as 9.
    uint8_t digits[4] = {1, 0xA, 3, 9};
    uint8_t d[SQA_DECIMAL_MAX_SIZE];
    sqa_decimal_pack(d, 4, 1, digits, 0xF);
    EXPECT_EQ(hex(bytes(d, d + sqa_decimal_size(4))), "04 01 01 A3 9F");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(sqa_decimal_digit(d, k), digits[k]);
    EXPECT_EQ(sqa_decimal_sign(d), 0xFu);
    // An odd precision needs no padding: three digits and the sign fill two bytes, 1A 3D. The
    // fourth digit is not used.
    sqa_decimal_pack(d, 3, 0, digits, 0xD);
    EXPECT_EQ(hex(bytes(d, d + sqa_decimal_size(3))), "03 00 1A 3D");
    EXPECT_EQ(sqa_decimal1_value(0x7D), -7);
    EXPECT_EQ(sqa_decimal1_value(0x7C), 7);
    // The digit B is read as 9, and the sign nibble C makes it positive.
    EXPECT_EQ(sqa_decimal1_value(0xBC), 9);
}

TEST(codec, date_and_time)
{
    sqa_date d;
    sqa_date_from_fields(2024, 3, 9, &d);
    EXPECT_EQ(hex(bytes(d.bytes, d.bytes + 4)), "20 24 03 09");
    int y = 0, m = 0, day = 0;
    EXPECT_TRUE(sqa_date_to_fields(&d, &y, &m, &day));
    EXPECT_EQ(y * 10000 + m * 100 + day, 20240309);
    char text[10];
    sqa_date_to_text(&d, text);
    EXPECT_EQ(std::string(text, 10), "2024-03-09");
    // The low nibble B is no digit, so reading the fields fails, yet the text form still shows the
    // nibble as it is.
    d.bytes[2] = 0x1B;
    EXPECT_FALSE(sqa_date_to_fields(&d, &y, &m, &day));
    sqa_date_to_text(&d, text);
    EXPECT_EQ(std::string(text, 10), "2024-1B-09");

    sqa_time t;
    sqa_time_from_fields(23, 59, 7, &t);
    EXPECT_EQ(hex(bytes(t.bytes, t.bytes + 3)), "23 59 07");
    char ttext[8];
    sqa_time_to_text(&t, ttext);
    EXPECT_EQ(std::string(ttext, 8), "23:59:07");

    struct shape_row {
        const char* text;
        bool is_date, ok;
        const char* packed;
    } rows[] = {
        {"2024-13-45", true, true, "20 24 13 45"}, // shape only: the library judges the value
        {"0001-01-01", true, true, "00 01 01 01"},
        {"2024-3-09", true, false, ""},
        {"2024/03/09", true, false, ""},
        {"2024-03-09 ", true, false, ""},
        {"23:59:61", false, true, "23 59 61"},
        {"23:59", false, false, ""},
        {"2a:59:00", false, false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // Four bytes serve both layouts; a time fills the first three.
        uint8_t b[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        size_t n = std::strlen(r.text);
        int ok = r.is_date ? sqa_date_from_text(r.text, n, reinterpret_cast<sqa_date*>(b))
                           : sqa_time_from_text(r.text, n, reinterpret_cast<sqa_time*>(b));
        EXPECT_EQ(ok != 0, r.ok);
        if (r.ok) {
            EXPECT_EQ(hex(bytes(b, b + (r.is_date ? 4 : 3))), r.packed);
        }
    }
}

TEST(codec, interval)
{
    // Eight bytes hold fifteen digit nibbles and a sign, but the range ends at fourteen digits, so
    // the top nibble stays 0 and 100000000000000 is refused. INT64_MIN has no positive counterpart
    // in 64 bits, so a range check must not simply negate it.
    struct row {
        long long value;
        bool fits;
        const char* packed;
    } rows[] = {
        {0, true, "00 00 00 00 00 00 00 0C"},
        {-1, true, "00 00 00 00 00 00 00 1D"},
        {20240309123456, true, "02 02 40 30 91 23 45 6C"},
        {99999999999999, true, "09 99 99 99 99 99 99 9C"},
        {-99999999999999, true, "09 99 99 99 99 99 99 9D"},
        {100000000000000, false, ""},
        {INT64_MIN, false, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        sqa_interval v;
        ASSERT_EQ(sqa_interval_from_int64(r.value, &v) != 0, r.fits);
        EXPECT_EQ(codec_c_interval_round_trip(r.value), r.fits ? r.value : -1);
        // A refused value leaves nothing in v to compare.
        if (!r.fits) continue;
        EXPECT_EQ(hex(bytes(v.bytes, v.bytes + 8)), r.packed);
        EXPECT_EQ(sqa_interval_to_int64(&v), r.value);
    }
}

TEST(codec, character_heads)
{
    // One byte of offset, four of head and eight of data. The alignment guarantees that area + 1
    // is an odd address.
    alignas(8) unsigned char area[1 + 4 + 8];
    std::memset(area, 0xEE, sizeof area);
    // Unaligned on purpose: the heads are read and written byte-wise.
    sqa_string_put(area + 1, 8, "abc", 3);
    // Both lengths are stored low byte first, defined before actual. The last EE shows that the
    // put copies three bytes and does not pad up to the defined length of 8.
    EXPECT_EQ(hex(bytes(area, area + 9)), "EE 08 00 03 00 61 62 63 EE");
    EXPECT_EQ(sqa_string_defined(area + 1), 8);
    EXPECT_EQ(sqa_string_actual(area + 1), 3);
    EXPECT_EQ(std::string(sqa_string_data(area + 1), 3), "abc");

    std::memset(area, 0xEE, sizeof area);
    sqa_varchar_put(area + 1, "xy", 2);
    EXPECT_EQ(hex(bytes(area, area + 6)), "EE 02 00 78 79 EE");
    EXPECT_EQ(sqa_varchar_argument_length(area + 1), 2);
    // The length bytes are now 02 80, that is 0x8002: 32770 unsigned, or 32770 - 65536 = -32766
    // signed.
    area[2] = 0x80; // 32770: negative as an argument, unsigned as a result
    EXPECT_EQ(sqa_varchar_argument_length(area + 1), -32766);
    EXPECT_EQ(sqa_varchar_result_length(area + 1), 32770);
    // The data begins right after the two-byte head, whatever length it holds.
    EXPECT_EQ(std::string(sqa_varchar_data(area + 1), 2), "xy");
}

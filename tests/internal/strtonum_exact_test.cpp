// STRTONUM's exact reading of short decimal texts against the general
// conversion (from_chars after the full syntax check), which stays the
// reference: every text the exact path takes must give the same double bit
// for bit, and STRTONUM to FLOAT and INTEGER must answer every text (result,
// indicator, SQLSTATE, message) as the check and the general conversion do.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numtext/short_decimal.hpp"
#include "numtext/strtonum_text.hpp"
#include "sqafn.h"
#include "sqafn_codec.h"

namespace {

using namespace sqafn::strtonum;

uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// What a call answers.
struct answer {
    uint64_t value_bits = 0;
    sqa_ind ind = 0;
    std::string state, message;
    bool operator==(const answer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const answer& a)
{
    return os << "ind " << a.ind << " state " << a.state << " bits " << std::hex << a.value_bits
              << std::dec << " '" << a.message << "'";
}

struct text_arg {
    alignas(2) unsigned char bytes[2 + 400];
    explicit text_arg(const std::string& s)
    {
        sqa_varchar_put(bytes, s.data(), uint16_t(s.size()));
    }
    const sqa_varchar* get() const { return reinterpret_cast<const sqa_varchar*>(bytes); }
};

// A STRTONUM entry point's answer for a text; the result's bits count only
// with indicator 0.
template <class T, class Entry>
answer call_strtonum(Entry entry, const std::string& s)
{
    text_arg a(s);
    T v{};
    sqa_ind z = 0, ind = 7;
    char state[5];
    sqa_message m{};
    entry(a.get(), nullptr, &v, &z, &z, &ind, state, nullptr, nullptr, &m);
    uint64_t b = 0;
    if constexpr (sizeof(T) == 8)
        b = bits(v);
    else
        b = uint32_t(v);
    return {ind == 0 ? b : 0, ind, std::string(state, 5), std::string(m.text, m.length)};
}

answer strtonum_float(const std::string& s)
{
    return call_strtonum<double>(p_f_sqa_fstrtonum_f, s);
}
answer strtonum_integer(const std::string& s)
{
    return call_strtonum<int32_t>(p_f_sqa_fstrtonum_i, s);
}

// The general path alone: the syntax checks, then from_chars on the body.
answer reference_float(const std::string& s)
{
    signed_text t;
    sqafn::byte_span text{s.data(), int(s.size())};
    if (!split_signed_text<sqafn::ascii_codes>(text, t) || !float_body<sqafn::ascii_codes>(t))
        return {0, 0, "38000", "Invalid value of 1st argument for function STRTONUM with FLOAT"};
    double v = leading_magnitude(t.body, t.end);
    if (t.negative_sign(sqafn::ascii_codes)) v = -v;
    if (std::isinf(v)) return {0, -1, "38000", "Overflow error in function STRTONUM"};
    return {bits(v), 0, "00000", ""};
}

answer reference_integer(const std::string& s)
{
    signed_text t;
    sqafn::byte_span text{s.data(), int(s.size())};
    if (!read_integer_text<sqafn::ascii_codes>(text, t))
        return {0, 0, "38000", "Invalid value of 1st argument for function STRTONUM with INTEGER"};
    double v = leading_magnitude(t.body, t.end);
    if (t.negative_sign(sqafn::ascii_codes)) v = -v;
    int32_t i;
    if (!integer_from_double(v, i)) return {0, -1, "38000", "Overflow error in function STRTONUM"};
    return {uint64_t(uint32_t(i)), 0, "00000", ""};
}

// The exact path either declines or gives the reference's double.
void expect_exact_or_declined(const std::string& body)
{
    double v = -1.0;
    if (!exact_short_decimal(body.data(), body.data() + body.size(), v)) return;
    EXPECT_EQ(bits(v), bits(leading_magnitude(body.data(), body.data() + body.size()))) << body;
}

TEST(StrtonumExact, EdgeTexts)
{
    const char* texts[] = {
        // exact: up to 2^53, exponents to 22 either way
        "0", "0.0", "000", ".5", "5.", "5.e3", "0.000123", "1e22", "9007199254740992", "123456.789",
        "999999.999", "1e-22", "4503599627370497.5e0", "0000000000000000000000001",
        "0.0000000000000000000001", "1.2e+3", "1.2E-3",
        // declined: too many digits, a mantissa above 2^53, exponents beyond 22
        "9007199254740993", "9007199254740995", "18014398509481985", "1e23", "1e-23",
        "12345678901234567890", "0.30000000000000004",
        "1.00000000000000011102230246251565404236316680908203125", "123456789012345678901234567890",
        "2.2250738585072011e-308", "4.9e-324", "2e-324", "1.7976931348623157e308",
        "1.7976931348623159e308", "1e309", "1e400", "0e400", "0e-400", "1e99999999999",
        "0.000000000000000000000000000000000000001e40",
        // no number at all, or more after it
        "", ".", "e5", ".e5", "1e", "1e+", "1e-", "1.2.3", "1e5.", "1ee5", "+1", "1 ", "0x10",
        "inf", "nan", "1e5x", "--1"};
    for (const char* body : texts) expect_exact_or_declined(body);
    for (const char* body : texts)
        for (std::string s : {std::string(body), "-" + std::string(body),
                              "  + " + std::string(body) + "  ", " -" + std::string(body)}) {
            EXPECT_EQ(strtonum_float(s), reference_float(s)) << "'" << s << "'";
            EXPECT_EQ(strtonum_integer(s), reference_integer(s)) << "'" << s << "'";
        }
}

// Where the sign may stand and what it gives, written out rather than taken
// from the reference, which splits the sign the same way as the library.
TEST(StrtonumExact, SignsAndTheBlanksAroundThem)
{
    const answer invalid{0, 0, "38000",
                         "Invalid value of 1st argument for function STRTONUM with FLOAT"};
    auto value = [](double v) { return answer{bits(v), 0, "00000", ""}; };
    const std::pair<const char*, answer> cases[] = {
        {"-5", value(-5.0)},     {"+5", value(5.0)},
        {"-  5", value(-5.0)},   {" - 5 ", value(-5.0)},
        {"+ 12.5", value(12.5)}, {"-0", value(-0.0)},
        {"+0", value(0.0)},      {"-123456.789", value(-123456.789)},
        {"-", invalid},          {"+", invalid},
        {" - ", invalid},        {"5-", invalid},
        {"-+5", invalid},        {"+-5", invalid},
        {"--5", invalid},        {"- -5", invalid},
        {" ", invalid},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(strtonum_float(text), expected) << "'" << text << "'";
}

// Texts whose double is a rounding of the decimal value, some close to
// halfway between two doubles: the one division must round as the general
// conversion does.
TEST(StrtonumExact, RoundsAsTheGeneralConversion)
{
    for (const char* body :
         {"0.1", "0.2", "0.3", "2.675", "1.005", "8.5", "9007199254740.991", "4503599627370495.5",
          "4503599627370496.5", "0.0000000000000000000009"})
        expect_exact_or_declined(body);
}

// Seeded random texts near the exact path's bounds: digit counts around 15 to
// 20, exponents around 22, leading and trailing zeros, signs and blanks, and
// now and then a stray byte.
TEST(StrtonumExact, RandomTextsMatchTheReference)
{
    std::mt19937 rng(2027);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char stray[] = "+-.eE x9";
    int taken = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string body(size_t(pick(3) == 0 ? pick(4) : 0), '0');
        const int digits = pick(4) == 0 ? 1 + pick(24) : 1 + pick(17);
        for (int i = 0; i < digits; ++i) body += char('0' + pick(10));
        if (pick(3) != 0) body.insert(size_t(pick(int(body.size()) + 1)), ".");
        if (pick(3) == 0) body.append(size_t(pick(6)), '0');
        if (pick(2) == 0) {
            body += pick(2) ? 'e' : 'E';
            if (pick(2)) body += pick(2) ? '-' : '+';
            body += std::to_string(pick(4) == 0 ? pick(400) : pick(30));
        }
        if (pick(20) == 0) body[size_t(pick(int(body.size())))] = stray[pick(8)];
        double v;
        taken += exact_short_decimal(body.data(), body.data() + body.size(), v);
        expect_exact_or_declined(body);
        std::string s = (pick(4) == 0 ? "-" : pick(8) == 0 ? "+" : "") + body;
        if (pick(8) == 0) s = " " + s + "  ";
        ASSERT_EQ(strtonum_float(s), reference_float(s)) << "'" << s << "'";
        if (body.find_first_not_of("0123456789") == std::string::npos) {
            ASSERT_EQ(strtonum_integer(s), reference_integer(s)) << "'" << s << "'";
        }
    }
    // Both paths are exercised: the exact one for most texts, the general one
    // for the rest.
    EXPECT_GT(taken, 50000);
    EXPECT_LT(taken, 190000);
}

// The double from_chars makes of m * 10^q written out as "me<q>".
uint64_t reference_scaled(uint64_t m, int q)
{
    const std::string s = std::to_string(m) + "e" + std::to_string(q);
    double v = -1.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return bits(v);
}

void expect_scaled(uint64_t m, int q)
{
    double v = -1.0;
    ASSERT_TRUE(exact_scaled(m, q, v)) << m << "e" << q;
    ASSERT_EQ(bits(v), reference_scaled(m, q)) << m << "e" << q;
}

// The division by a power of five through its reciprocal against the
// division of 128-bit integers: dividends a whole quotient times the divisor
// plus no remainder, one, or the divisor less one (where the corrections
// after the multiplications act), and seeded random ones, for every power.
TEST(StrtonumExact, DivisionByAPowerOfFiveMatchesIntegerDivision)
{
    std::mt19937_64 rng(27);
    for (int k = 1; k <= 27; ++k) {
        const uint64_t d = powers_of_five[k] << std::countl_zero(powers_of_five[k]);
        auto check = [&](unsigned __int128 n) {
            bool remainder;
            const uint64_t q = divide_by_five_power(static_cast<uint64_t>(n >> 64),
                                                    static_cast<uint64_t>(n), k, remainder);
            ASSERT_EQ(q, static_cast<uint64_t>(n / d)) << k;
            ASSERT_EQ(remainder, n % d != 0) << k;
        };
        for (int round = 0; round < 20000; ++round) {
            const uint64_t quotient =
                round < 4 ? (round < 2 ? round : ~uint64_t{0} - round + 2) : rng();
            for (uint64_t r : {uint64_t{0}, uint64_t{1}, d - 1, rng() % d})
                check(static_cast<unsigned __int128>(quotient) * d + r);
            check((static_cast<unsigned __int128>(rng() % d) << 64) | rng());
        }
    }
}

// The rounding in integers, for mantissas beyond 2^53 and exponents beyond
// 22: values exactly halfway between two doubles and their neighbours one
// unit of the last digit away on either side (where a lost remainder or a
// tie sent the wrong way shows), the ends of the mantissa's range, and
// seeded random mantissas at every exponent. Beyond 27 either way it declines.
TEST(StrtonumExact, IntegerRoundingMatchesTheGeneralConversion)
{
    std::mt19937_64 rng(1954);
    // Halfway: an odd 54-bit X times 2^s. A quotient m / 10^k is one for
    // m = X * 5^k * 2^(k + s), k up to 4 with m below 2^64; a product
    // m * 10^q is one for m = X / 5^q times a power of two.
    for (int round = 0; round < 4000; ++round) {
        const uint64_t x = (uint64_t{1} << 53) | rng() >> 11 | 1;
        for (int k = 1; k <= 4; ++k) {
            const unsigned __int128 base = static_cast<unsigned __int128>(x) * powers_of_five[k];
            for (int s = -k; s < 12; ++s) {
                const unsigned __int128 m = base << (k + s);
                if (m >> 64) break;
                for (int delta : {-1, 0, 1}) expect_scaled(static_cast<uint64_t>(m) + delta, -k);
            }
        }
        const int q = 1 + int(rng() % 23);
        // y * 5^q is odd and next to x, so of 54 bits but at the ends.
        const uint64_t y = (x / powers_of_five[q]) | 1;
        for (uint64_t m = y; !(m >> 63); m <<= 1)
            for (int delta : {-1, 0, 1}) expect_scaled(m + delta, q);
    }
    const uint64_t ends[] = {0,
                             1,
                             (uint64_t{1} << 53) + 1,
                             (uint64_t{1} << 53) + 3,
                             (uint64_t{1} << 54) - 1,
                             uint64_t{1} << 63,
                             9999999999999999999u,
                             10000000000000000000u,
                             18446744073709551615u,
                             18446744073709549568u, // 2^64 - 2^11: a double
                             18446744073709550592u, // 2^64 - 2^10: halfway
                             9007199254740993u * 5};
    for (uint64_t m : ends)
        for (int q = -27; q <= 27; ++q) expect_scaled(m, q);
    for (int round = 0; round < 200000; ++round) {
        const int length = 1 + int(rng() % 64);
        const uint64_t m = length == 64 ? rng() : rng() >> (64 - length);
        expect_scaled(m, int(rng() % 55) - 27);
    }
    double v = -1.0;
    for (int q : {-28, 28, -1000, 1000}) {
        EXPECT_FALSE(exact_scaled(12345678901234567890u, q, v)) << q;
        EXPECT_FALSE(exact_scaled(5, q, v)) << q;
    }
    EXPECT_EQ(v, -1.0);
}

// A whole STRTONUM text read in one go (sign, digits and one point, up to 32
// bytes) against the reference, and the unsigned reading of a body against
// from_chars: texts of every length around 16 and 32 bytes, 15 to 21
// significant digits behind leading zeros, the point anywhere, 27 and 28
// digits after it, and now and then a stray byte (a blank, a second point or
// sign, an exponent letter) anywhere.
TEST(StrtonumExact, WholeTextReadingMatchesTheReference)
{
    const char* texts[] = {
        "18446744073709551615",
        "18446744073709551616",
        "-18446744073709551615",
        "1844674407370955161.5",
        "+0.18446744073709551615",
        "99999999999999999999",
        "-9999999999999999999",
        "9007199254740993",
        "-9007199254740993.0",
        "123456.1234567890123",
        "-123456.1234567890123",
        "+999999.9999999999999",
        "0.000000000000000000000000001",
        "0.0000000000000000000000000001",
        "-.000000000000000000000000005",
        "00000000000000000000000000000001",
        "000000000000000000000000000000001",
        "1234567890123456.",
        ".1234567890123456",
        "12345678901234567.",
        "-.12345678901234567",
        "4503599627370496.5",
        "4503599627370497.5",
        "-4503599627370496.50000000000000",
        "22517998136852482.5",
        "2.2517998136852482500000001",
        "5",
        "-5",
        "+5",
        "-",
        "+",
        ".",
        "-.",
        "+.",
        "..",
        "-5.",
        "-.5",
        "5-",
        "+-5",
        "- 5",
        "5 ",
        " 5",
        "1.2.3",
        "1e5",
        "-1e5",
        "1.5E-3",
        "12345678901234567890123456789012",
        "-1234567890123456789012345678901",
        "1234567890123456789012345678901.",
        "0.000000000000000000000000000001",
        "-0",
        "+0.0",
        "-0.000000000000000000000000000000",
    };
    auto check = [](const std::string& s) {
        ASSERT_EQ(strtonum_float(s), reference_float(s)) << "'" << s << "'";
        double v = -1.0;
        if (exact_signed_decimal(s.data(), s.data() + s.size(), v)) {
            const answer exact{bits(v), 0, "00000", ""};
            ASSERT_EQ(exact, reference_float(s)) << "'" << s << "'";
        }
        // A body without a sign: the unsigned reading gives from_chars' bits.
        if (!s.empty() && s[0] != '-' && s[0] != '+' &&
            exact_short_decimal(s.data(), s.data() + s.size(), v)) {
            ASSERT_EQ(bits(v), bits(leading_magnitude(s.data(), s.data() + s.size())))
                << "'" << s << "'";
        }
    };
    for (const char* t : texts) check(t);
    std::mt19937 rng(3217);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char stray[] = " .+-eE/:";
    for (int round = 0; round < 300000; ++round) {
        std::string s = pick(3) == 0 ? "-" : pick(6) == 0 ? "+" : "";
        s.append(size_t(pick(4) == 0 ? pick(14) : 0), '0');
        const int digits = pick(3) == 0 ? 1 + pick(32) : 15 + pick(7);
        for (int i = 0; i < digits; ++i) s += char('0' + pick(10));
        if (pick(5) != 0) s.insert(s.size() - size_t(pick(std::min(digits + 1, 29))), ".");
        if (pick(12) == 0) s[size_t(pick(int(s.size())))] = stray[pick(8)];
        check(s);
    }
}

// The vector reading of texts of up to 16 bytes against the byte walk
// and the general conversion: it takes every text the walk takes, and what it
// takes has the general conversion's bits. Texts
// of every length around the word sizes, a lone or a second point, bytes
// next to the digits ('/', ':', 0x30 + 0x80, 0xB9) anywhere, signs and
// exponents, 2^53 and its neighbours, and all-zero texts.
TEST(StrtonumExact, ShortReadingMatchesTheWalk)
{
    auto same = [](const std::string& body) {
        double a = -1.0, b = -1.0;
        const char* p = body.data();
        const bool fast = exact_short_decimal(p, p + body.size(), a);
        const bool walk = exact_decimal_walk(p, p + body.size(), b);
        // The walk also declines some short texts it could take; the general
        // conversion is the reference for those.
        if (walk) {
            EXPECT_TRUE(fast) << "'" << body << "'";
            EXPECT_EQ(bits(a), bits(b)) << "'" << body << "'";
        }
        if (fast) {
            EXPECT_EQ(bits(a), bits(leading_magnitude(p, p + body.size()))) << body;
        }
    };
    for (const char* body : {".",
                             "..",
                             "5.",
                             ".5",
                             "00",
                             "0.",
                             ".0",
                             "1.5.",
                             "12345678",
                             "1234567.",
                             ".1234567",
                             "123456789",
                             "12345678.9",
                             "1234567890123456",
                             "123456789012345.",
                             ".123456789012345",
                             "9007199254740992",
                             "9007199254740993",
                             "9007199254740991",
                             "900719925474099.3",
                             "9007199254740.993",
                             "0000000000000000",
                             "000000000000000.",
                             "0000000000000001",
                             "12345678901234567",
                             "1e5",
                             "1E+5",
                             "+5",
                             "-5",
                             "5-",
                             " 5",
                             "5 ",
                             "1,5",
                             "-734512.345",
                             "734512.345",
                             "1234.56"})
        same(body);
    std::mt19937 rng(16);
    const unsigned char neighbours[] = {'/', ':', 0xB0, 0xB9, '.', 'e', 0, 0x80};
    for (int round = 0; round < 200000; ++round) {
        const int n = 1 + int(rng() % 17);
        std::string body;
        for (int i = 0; i < n; ++i) body += char('0' + rng() % 10);
        if (rng() % 4 != 0) body[rng() % unsigned(n)] = '.';
        if (rng() % 4 == 0) body[rng() % unsigned(n)] = char(neighbours[rng() % 8]);
        same(body);
    }
}

} // namespace

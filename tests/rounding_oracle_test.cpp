// DECIMAL CEIL, FLOOR, ROUND (all three forms) and TRUNC against exact integer
// arithmetic on the scaled value: random values of precision 1 to 38 (which an
// unsigned __int128 holds), every scale, valid and invalid places and
// thresholds, with digit patterns that favour long carries. FLOAT ROUND and
// TRUNC against the same arithmetic on the decimal that the double was read
// from, and to the last bit against decimal digit strings of the shortest text
// of random doubles. Seeded and repeatable.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "harness.hpp"

using namespace sqatest;

namespace {

using u128 = unsigned __int128;

u128 power_of_ten(int k)
{
    u128 v = 1;
    while (k-- > 0) v *= 10;
    return v;
}

// p digits of v with the point before the last s of them, as dec_text shows a value.
std::string decimal_text(u128 v, int p, int s, bool negative)
{
    std::string digits(size_t(p), '0');
    for (int i = p - 1; i >= 0; --i, v /= 10) digits[size_t(i)] = char('0' + int(v % 10));
    digits.insert(size_t(p - s), ".");
    if (s == 0) digits.pop_back();
    return (negative ? "-" : "") + digits;
}

enum class form { ceil, floor, round0, round, round2, trunc0, trunc };

struct expectation {
    std::string failure; // empty: a value
    std::string value;
    bool overflow = false;
};

// What the exact arithmetic says: the magnitude V is cut to a multiple of 10^k
// and raised by one such unit when the form's rule says so; a raised value of
// p + 1 digits does not fit.
expectation oracle(form f, u128 v, int p, int s, bool negative, int n, int m)
{
    const char* name = f == form::ceil                           ? "CEIL"
                       : f == form::floor                        ? "FLOOR"
                       : (f == form::trunc || f == form::trunc0) ? "TRUNC"
                                                                 : "ROUND";
    expectation e;
    int k = s;
    if (f != form::ceil && f != form::floor) {
        if (f == form::round0 || f == form::trunc0) n = 0;
        if (n < s - p + 1 || n > s) {
            e.failure = std::string("Invalid value of 2nd argument for function ") + name;
            return e;
        }
        if (f == form::round2 && (m < 1 || m > 9)) {
            e.failure = "Invalid value of 3rd argument for function ROUND";
            return e;
        }
        k = s - n;
    }
    u128 unit = power_of_ten(k);
    u128 kept = v / unit, dropped = v % unit;
    bool up = false;
    switch (f) {
    case form::ceil: up = !negative && dropped != 0; break;
    case form::floor: up = negative && dropped != 0; break;
    case form::trunc:
    case form::trunc0: up = false; break;
    default: {
        int threshold = f == form::round2 ? m : 5;
        int first_dropped = k > 0 ? int(dropped / power_of_ten(k - 1)) : 0;
        up = first_dropped >= threshold;
    }
    }
    u128 w = (kept + (up ? 1 : 0)) * unit;
    if (w >= power_of_ten(p)) {
        e.overflow = true;
        e.failure = std::string("Overflow error in function ") + name;
        return e;
    }
    e.value = decimal_text(w, p, s, negative);
    return e;
}

outcome run(form f, area& x, int32_t n, int32_t m, area& res)
{
    area an = i32(n), am = i32(m);
    switch (f) {
    case form::ceil: return call(p_f_sqa_fceil_d, {&x}, res);
    case form::floor: return call(p_f_sqa_ffloor_d, {&x}, res);
    case form::round0: return call(p_f_sqa_fround0_d, {&x}, res);
    case form::round: return call(p_f_sqa_fround_d, {&x, &an}, res);
    case form::round2: return call(p_f_sqa_fround2_d, {&x, &an, &am}, res);
    case form::trunc0: return call(p_f_sqa_ftrunc0_d, {&x}, res);
    case form::trunc: return call(p_f_sqa_ftrunc_d, {&x, &an}, res);
    }
    return {};
}

class rounding_oracle : public host_test {};

} // namespace

TEST_F(rounding_oracle, decimal_forms_agree_with_exact_integer_arithmetic)
{
    std::mt19937_64 rng(20261222);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const unsigned signs[] = {0xC, 0xD, 0xF, 0xA, 0xD, 0xB};
    int failures = 0, overflows = 0, values = 0;
    for (int iteration = 0; iteration < 100000 && failures < 20; ++iteration) {
        int p = uniform(1, 38), s = uniform(0, p);
        // Leading zeros, then digits that are all nines, mostly nines, or any.
        int leading = uniform(0, p);
        int style = uniform(0, 2);
        std::string digits;
        u128 v = 0;
        for (int i = 0; i < p; ++i) {
            int d = i < leading  ? 0
                    : style == 0 ? 9
                    : style == 1 ? (uniform(0, 3) ? 9 : uniform(0, 9))
                                 : uniform(0, 9);
            digits += char('0' + d);
            v = v * 10 + u128(d);
        }
        unsigned sign = signs[uniform(0, 5)];
        bool negative = sign == 0xD;
        std::string text = digits;
        text.insert(size_t(p - s), ".");
        form f = form(uniform(0, 6));
        // Places mostly in range, sometimes just outside it; thresholds likewise.
        int n = uniform(s - p, s + 1);
        int m = uniform(0, 10);

        expectation e = oracle(f, v, p, s, negative, n, m);
        bool null_policy = e.overflow && uniform(0, 1) == 0;
        sqa_host_set_overflow_error(null_policy ? 0 : 1);

        area x = dec(text, p, s, int(sign)), res = dec_result(p, s);
        outcome o = run(f, x, n, m, res);
        ::testing::AssertionResult ok = ::testing::AssertionSuccess();
        if (null_policy) {
            ok = is_null(o, SQA_IND_OVERFLOW_NULL);
            ++overflows;
        } else if (!e.failure.empty()) {
            ok = is_failure(o, e.failure, SQA_IND_VALUE);
            overflows += e.overflow;
        } else {
            ok = is_value(o);
            if (ok && (dec_text(res) != e.value || dec_sign(res.data()) != sign))
                ok = ::testing::AssertionFailure()
                     << "gave " << dec_text(res) << " sign " << dec_sign(res.data())
                     << ", expected " << e.value << " sign " << sign;
            ++values;
        }
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "form " << int(f) << " of " << text << " as (" << p << "," << s
                          << ") sign " << sign << ", n " << n << ", m " << m << ": "
                          << ok.message();
        }
    }
    // The generator must reach both outcomes, or the comparison proves little.
    EXPECT_GT(overflows, 1000);
    EXPECT_GT(values, 20000);
}

// FLOAT: a decimal of up to 10 significant digits and up to 8 fraction digits is
// read as the nearest double and cut at most 2 places after its last digit;
// ROUND and TRUNC of that double must be within a few units in the last place
// of the decimal result: dropped digits decide as written in decimal, not as
// their binary value happens to fall.
TEST_F(rounding_oracle, float_forms_round_the_decimal_that_was_read)
{
    std::mt19937_64 rng(1222);
    auto uniform = [&](int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    int failures = 0;
    for (int iteration = 0; iteration < 100000 && failures < 20; ++iteration) {
        int digits = int(uniform(1, 10)), e = int(uniform(0, 8));
        int64_t mantissa = uniform(0, int64_t(power_of_ten(digits)) - 1);
        // Half the values end in a run of nines or on a half, where rounding decides.
        if (uniform(0, 1)) {
            int tail = int(uniform(1, digits));
            int64_t t = int64_t(power_of_ten(tail));
            mantissa = mantissa / t * t + (uniform(0, 1) ? t - 1 : t / 2);
        }
        bool negative = uniform(0, 1);
        int which = int(uniform(0, 2)); // ROUND, ROUND with threshold, TRUNC
        int n = int(uniform(-3, e + 2));
        int m = which == 1 ? int(uniform(1, 9)) : 5;

        std::string x_text =
            (negative ? "-" : "") + std::to_string(mantissa) + "e-" + std::to_string(e);
        double x = std::strtod(x_text.c_str(), nullptr);
        int k = e - n; // decimal digits dropped (none when k <= 0)
        int64_t kept = mantissa;
        if (k > 0) {
            if (k > 18) {
                kept = 0;
            } else {
                int64_t unit = int64_t(power_of_ten(k));
                int64_t dropped = mantissa % unit;
                kept = mantissa / unit;
                int first = int(dropped / (unit / 10));
                if (which != 2 && first >= m) ++kept;
                kept *= unit;
            }
        }
        std::string expected_text =
            (negative ? "-" : "") + std::to_string(kept) + "e-" + std::to_string(e);
        double expected = std::strtod(expected_text.c_str(), nullptr);

        area ax = flt(x), an = i32(n), am = i32(m), res(8);
        outcome o = which == 0   ? call(p_f_sqa_fround_f, {&ax, &an}, res)
                    : which == 1 ? call(p_f_sqa_fround2_f, {&ax, &an, &am}, res)
                                 : call(p_f_sqa_ftrunc_f, {&ax, &an}, res);
        double r = as_double(res);
        double tolerance =
            4 * (std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected));
        bool ok =
            is_value(o) && (expected == 0.0 ? r == 0.0 : std::fabs(r - expected) <= tolerance);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << (which == 0   ? "ROUND("
                              : which == 1 ? "ROUND3("
                                           : "TRUNC(")
                          << x_text << ", " << n << ", " << m << ") gave " << r << " (" << o
                          << "), expected " << expected_text;
        }
    }
}

namespace {

uint64_t bits_of(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// |x| = digits x 10^exponent, with digits a text without leading zeros.
struct decimal_digits {
    std::string digits;
    int exponent;
};

std::string as_text(const std::string& digits, int exponent)
{
    return digits + "e" + std::to_string(exponent);
}

// Adds one to a decimal digit text, growing it by a digit on a carry out.
std::string plus_one(std::string digits)
{
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) return "1" + digits;
    ++digits[i - 1];
    return digits;
}

std::string minus_one(std::string digits)
{
    size_t i = digits.size();
    while (digits[i - 1] == '0') digits[--i] = '9';
    --digits[i - 1];
    if (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    return digits;
}

// The decimal that a finite nonzero |x| reads as: the fewest significant digits
// that read back as x, and of those the nearest to x. printf gives the nearest
// decimal of p digits; when it does not read back, only its neighbour on the
// other side of x can.
decimal_digits shortest_digits(double ax)
{
    for (int p = 1;; ++p) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*e", p - 1, ax);
        std::string digits;
        const char* c = text;
        for (; *c != 'e'; ++c)
            if (*c != '.') digits += *c;
        int exponent = std::atoi(c + 1) - (p - 1);
        double nearest = std::strtod(as_text(digits, exponent).c_str(), nullptr);
        if (nearest == ax) return {digits, exponent};
        std::string other = nearest < ax ? plus_one(digits) : minus_one(digits);
        if (std::strtod(as_text(other, exponent).c_str(), nullptr) == ax) return {other, exponent};
    }
}

// Random doubles of four kinds: values as people store them (at most 12
// significant digits, often ending in nines or a half), values of 17
// significant digits, values of extreme exponents (subnormal or near the
// largest double) from random bits, and values of 13 to 16 significant digits,
// on both sides of the 15 digits that no two decimals reading as one double
// can share.
double random_double(std::mt19937_64& rng, int kind)
{
    auto uniform = [&](int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    double sign = uniform(0, 1) ? -1.0 : 1.0;
    if (kind == 0 || kind == 3) {
        int digits = kind == 0 ? int(uniform(1, 12)) : int(uniform(13, 16));
        int64_t mantissa = uniform(1, int64_t(power_of_ten(digits)) - 1);
        if (uniform(0, 1)) {
            int64_t t = int64_t(power_of_ten(int(uniform(1, digits))));
            mantissa = mantissa / t * t + (uniform(0, 1) ? t - 1 : t / 2);
        }
        std::string text = std::to_string(mantissa) + "e" +
                           std::to_string(kind == 0 ? uniform(-14, 6) : uniform(-24, 12));
        return sign * std::strtod(text.c_str(), nullptr);
    }
    if (kind == 1) {
        std::string text = std::to_string(uniform(10000000000000000, 99999999999999999)) + "e" +
                           std::to_string(uniform(-36, 8));
        return sign * std::strtod(text.c_str(), nullptr);
    }
    uint64_t biased = uint64_t(uniform(0, 1) ? uniform(0, 40) : uniform(2000, 2046));
    uint64_t b = biased << 52 | (rng() & ((uint64_t{1} << 52) - 1));
    if (b == 0) b = 1;
    double v;
    std::memcpy(&v, &b, sizeof v);
    return sign * v;
}

} // namespace

TEST_F(rounding_oracle, float_forms_give_the_double_nearest_the_rounded_decimal)
{
    std::mt19937_64 rng(20261223);
    sqa_host_set_overflow_error(1);
    const char* overflow = "Overflow error in function ROUND";
    int failures = 0;
    for (int kind = 0; kind < 4; ++kind) {
        for (int iteration = 0; iteration < 600 && failures < 20; ++iteration) {
            double x = random_double(rng, kind);
            decimal_digits d = shortest_digits(std::fabs(x));
            int count = int(d.digits.size());
            // Every place from -20 to 20, and for extreme values also the places
            // of their own digits (within the valid range).
            std::vector<int> places;
            for (int n = -20; n <= 20; ++n) places.push_back(n);
            if (kind == 2) {
                int leading = d.exponent + count - 1;
                for (int n = -leading - 1; n <= -leading + 18; ++n)
                    if (n >= -307 && n <= 323 && (n < -20 || n > 20)) places.push_back(n);
            }
            for (int n : places) {
                // The digits of the decimal after place n are dropped: all when
                // place n lies before the first digit, none when it lies after
                // the last.
                int dropped = -d.exponent - n;
                std::string kept = "0";
                int first = 0;
                if (dropped > 0 && dropped <= count) {
                    kept = d.digits.substr(0, size_t(count - dropped));
                    if (kept.empty()) kept = "0";
                    first = d.digits[size_t(count - dropped)] - '0';
                }
                const std::string sign = x < 0 ? "-" : "";
                auto value_of = [&](const std::string& digits) {
                    if (digits.find_first_not_of('0') == std::string::npos) return 0.0;
                    return std::strtod((sign + as_text(digits, -n)).c_str(), nullptr);
                };
                double cut = value_of(kept), raised = value_of(plus_one(kept));
                // Form -1 is TRUNC, 0 is ROUND, 1 to 9 ROUND with that threshold;
                // the one-argument forms join at the units place.
                for (int m = -1; m <= 9; ++m) {
                    bool up = m != -1 && first >= (m == 0 ? 5 : m);
                    double expected = dropped <= 0 ? x : up ? raised : cut;
                    area ax = flt(x), an = i32(n), am = i32(m), res(8);
                    outcome o = m == -1  ? call(p_f_sqa_ftrunc_f, {&ax, &an}, res)
                                : m == 0 ? call(p_f_sqa_fround_f, {&ax, &an}, res)
                                         : call(p_f_sqa_fround2_f, {&ax, &an, &am}, res);
                    ::testing::AssertionResult ok =
                        std::isinf(expected) ? is_failure(o, overflow, SQA_IND_NULL) : is_value(o);
                    if (ok && bits_of(as_double(res)) != bits_of(expected))
                        ok = ::testing::AssertionFailure() << "gave " << as_double(res);
                    if (ok && n == 0 && m <= 0) {
                        area one(8);
                        outcome o1 = m == -1 ? call(p_f_sqa_ftrunc0_f, {&ax}, one)
                                             : call(p_f_sqa_fround0_f, {&ax}, one);
                        if (o1.ind != o.ind || o1.state != o.state || o1.message != o.message ||
                            bits_of(as_double(one)) != bits_of(as_double(res)))
                            ok = ::testing::AssertionFailure()
                                 << "the one-argument form gave " << as_double(one);
                    }
                    if (!ok) {
                        ++failures;
                        char shown[32];
                        std::snprintf(shown, sizeof shown, "%.17g", x);
                        ADD_FAILURE() << (m == -1 ? "TRUNC(" : "ROUND(") << shown << ", " << n
                                      << (m > 0 ? ", " + std::to_string(m) : "") << "), read as "
                                      << as_text(d.digits, d.exponent) << ": expected " << expected
                                      << "; " << ok.message();
                    }
                }
            }
        }
    }
}

// ROUND, TRUNC and CEIL on DECIMAL(31,6) and DECIMAL(15,2) through the entry
// points, side by side with what a C or C++ program would otherwise use: an
// IEEE _Decimal128 quantized by libdfp's quantized128 under the matching
// rounding mode, on the same values already in that format. The comparison is
// built when libdfp is found and the compiler has decimal floating point.
//
// ROUND and TRUNC on FLOAT at two places through the entry points, side by side
// with rounding in binary by a power of ten and fmod, and with the round trip
// through snprintf("%.*f") and strtod, on values as people store them, as
// arithmetic leaves them and on ties; ROUND without places beside the C
// library's round.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sqafn.h"
#include "sqahost_control.h"

namespace {

constexpr size_t value_count = 1024; // a power of two: the index wraps by mask

// Random values of p digits with s after the point, half of them negative,
// some ending in a run of nines so that carries occur.
std::vector<std::string> value_texts(int p, int s)
{
    std::mt19937_64 rng(31 * p + s);
    std::vector<std::string> texts;
    for (size_t i = 0; i < value_count; ++i) {
        std::string digits;
        int nines = int(rng() % 4 == 0 ? rng() % unsigned(p) : 0);
        for (int k = 0; k < p; ++k) digits += char('0' + (k >= p - nines ? 9 : int(rng() % 10)));
        std::string text = rng() & 1 ? "-" : "";
        text += digits.substr(0, size_t(p - s));
        text += '.';
        text += digits.substr(size_t(p - s));
        texts.push_back(text);
    }
    return texts;
}

// Packed sqa_decimal bytes (head included) of a text "-ddd.dd" of p digits.
std::vector<uint8_t> packed(const std::string& text, int p, int s)
{
    bool negative = text[0] == '-';
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    std::vector<uint8_t> out(size_t(2 + p / 2 + 1), 0);
    out[0] = uint8_t(p);
    out[1] = uint8_t(s);
    int first = p % 2 ? 0 : 1;
    for (int k = 0; k < p; ++k) {
        int nibble = first + k;
        unsigned d = unsigned(digits[size_t(k)] - '0');
        out[size_t(2 + nibble / 2)] |= uint8_t(nibble % 2 ? d : d << 4);
    }
    out.back() |= negative ? 0x0D : 0x0C;
    return out;
}

struct decimal_set {
    int p, s;
    std::vector<std::vector<uint8_t>> values;
    decimal_set(int p_, int s_) : p(p_), s(s_)
    {
        for (const auto& t : value_texts(p, s)) values.push_back(packed(t, p, s));
    }
};

using decimal2 = void (*)(const sqa_decimal*, const int32_t*, sqa_decimal*, const sqa_ind*,
                          const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using decimal1 = void (*)(const sqa_decimal*, sqa_decimal*, const sqa_ind*, sqa_ind*, char*, void*,
                          void*, sqa_message*);

const sqa_decimal* as_decimal(const std::vector<uint8_t>& v)
{
    return reinterpret_cast<const sqa_decimal*>(v.data());
}

// ROUND or TRUNC at one fraction digit.
void entry_at_place(benchmark::State& state, decimal2 fn, int p, int s)
{
    decimal_set set(p, s);
    std::vector<uint8_t> result(size_t(2 + p / 2 + 1));
    result[0] = uint8_t(p);
    result[1] = uint8_t(s);
    auto* r = reinterpret_cast<sqa_decimal*>(result.data());
    const int32_t n = 1;
    sqa_ind x_ind = 0, n_ind = 0, ind;
    char sqlstate[5];
    sqa_message message;
    sqa_host_set_overflow_error(0);
    size_t i = 0;
    for (auto _ : state) {
        fn(as_decimal(set.values[i]), &n, r, &x_ind, &n_ind, &ind, sqlstate, nullptr, nullptr,
           &message);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
        i = (i + 1) & (value_count - 1);
    }
}

void entry_integral(benchmark::State& state, decimal1 fn, int p, int s)
{
    decimal_set set(p, s);
    std::vector<uint8_t> result(size_t(2 + p / 2 + 1));
    result[0] = uint8_t(p);
    result[1] = uint8_t(s);
    auto* r = reinterpret_cast<sqa_decimal*>(result.data());
    sqa_ind x_ind = 0, ind;
    char sqlstate[5];
    sqa_message message;
    sqa_host_set_overflow_error(0);
    size_t i = 0;
    for (auto _ : state) {
        fn(as_decimal(set.values[i]), r, &x_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
        i = (i + 1) & (value_count - 1);
    }
}

BENCHMARK_CAPTURE(entry_at_place, round_31_6, p_f_sqa_fround_d, 31, 6);
BENCHMARK_CAPTURE(entry_at_place, trunc_31_6, p_f_sqa_ftrunc_d, 31, 6);
BENCHMARK_CAPTURE(entry_integral, ceil_31_6, p_f_sqa_fceil_d, 31, 6);
BENCHMARK_CAPTURE(entry_at_place, round_15_2, p_f_sqa_fround_d, 15, 2);
BENCHMARK_CAPTURE(entry_at_place, trunc_15_2, p_f_sqa_ftrunc_d, 15, 2);
BENCHMARK_CAPTURE(entry_integral, ceil_15_2, p_f_sqa_fceil_d, 15, 2);

// FLOAT values as people store them: 1 to 12 significant digits with 0 to 6
// of them after the point (prices, measures, rates), half of them negative.
std::vector<double> stored_doubles()
{
    std::mt19937_64 rng(2026);
    std::vector<double> values;
    for (size_t i = 0; i < value_count; ++i) {
        int digits = int(rng() % 12) + 1, fraction = int(rng() % 7);
        uint64_t mantissa = rng() % uint64_t(std::pow(10.0, digits)) + 1;
        std::string text =
            (rng() & 1 ? "-" : "") + std::to_string(mantissa) + "e-" + std::to_string(fraction);
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    return values;
}

// FLOAT values as arithmetic leaves them: quotients of those values, mostly
// of 16 or 17 significant digits.
std::vector<double> computed_doubles()
{
    std::vector<double> values = stored_doubles();
    for (size_t i = 0; i < value_count; ++i) values[i] /= double(i % 7 + 3);
    return values;
}

// FLOAT values that are ties at two places as people store them: 2 to 12
// significant digits ending in 5 at the third place, half of them negative.
std::vector<double> tied_doubles()
{
    std::mt19937_64 rng(2027);
    std::vector<double> values;
    for (size_t i = 0; i < value_count; ++i) {
        int digits = int(rng() % 11) + 1;
        uint64_t mantissa = (rng() % uint64_t(std::pow(10.0, digits))) * 10 + 5;
        std::string text = (rng() & 1 ? "-" : "") + std::to_string(mantissa) + "e-3";
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    return values;
}

constexpr int32_t float_place = 2;

using float2 = void (*)(const double*, const int32_t*, double*, const sqa_ind*, const sqa_ind*,
                        sqa_ind*, char*, void*, void*, sqa_message*);

void float_entry(benchmark::State& state, float2 fn,
                 std::vector<double> (*value_set)() = stored_doubles)
{
    std::vector<double> values = value_set();
    const int32_t n = float_place;
    sqa_ind x_ind = 0, n_ind = 0, ind;
    char sqlstate[5];
    sqa_message message;
    double result;
    size_t i = 0;
    for (auto _ : state) {
        fn(&values[i], &n, &result, &x_ind, &n_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (value_count - 1);
    }
}

// The reference in binary: u = 10^-n, the kept part x - fmod(x, u), one unit
// added when the dropped part reaches half of it, corrected by the first
// dropped decimal digit for n > 0 (the order of operations the library used
// before it rounded the decimal digits of x).
double first_dropped_digit(double x, double sgn, double rem, double u)
{
    double allowance = std::fabs(x) * 10.0 / u * 0x1p-50 + 0x1p-40;
    if (!(allowance < 0.1)) allowance = 0.1;
    return std::trunc(sgn * rem * 10.0 / u + allowance);
}

double binary_round(double x, int32_t n)
{
    if (x == 0.0) return 0.0;
    double sgn = x < 0.0 ? -1.0 : 1.0;
    double u = std::pow(10.0, -static_cast<double>(n));
    double rem = std::fmod(x, u);
    double t = x - rem;
    double thr = 5.0 * u / 10.0 * sgn;
    if (n > 0 && first_dropped_digit(x, sgn, rem, u) >= 5.0) rem = thr;
    bool away = sgn > 0.0 ? rem >= thr : rem <= thr;
    return away ? t + sgn * u : t;
}

double binary_trunc(double x, int32_t n)
{
    if (x == 0.0) return 0.0;
    double sgn = x < 0.0 ? -1.0 : 1.0;
    double u = std::pow(10.0, -static_cast<double>(n));
    double rem = std::fmod(x, u);
    double full = u * 10.0 / 10.0 * sgn;
    if (n > 0 && first_dropped_digit(x, sgn, rem, u) >= 10.0) rem = full;
    bool whole = sgn > 0.0 ? rem >= full : rem <= full;
    return whole ? x : x - rem;
}

// The text round trip: printf rounds the binary value at n places, or, for
// TRUNC, writes 20 places that are then cut at n; strtod reads the text back.
double text_round(double x, int32_t n)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", n, x);
    return std::strtod(text, nullptr);
}

double text_trunc(double x, int32_t n)
{
    char text[400];
    int length = std::snprintf(text, sizeof text, "%.*f", 20, x);
    text[length - 20 + n] = '\0';
    return std::strtod(text, nullptr);
}

void float_reference(benchmark::State& state, double (*fn)(double, int32_t),
                     std::vector<double> (*value_set)() = stored_doubles)
{
    std::vector<double> values = value_set();
    int32_t n = float_place;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(n);
        double result = fn(values[i], n);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (value_count - 1);
    }
}

// ROUND on FLOAT without places, beside the C library's round (half away from
// zero in binary, the same values).
using float1 = void (*)(const double*, double*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                        sqa_message*);

void float_entry_units(benchmark::State& state, float1 fn,
                       std::vector<double> (*value_set)() = stored_doubles)
{
    std::vector<double> values = value_set();
    sqa_ind x_ind = 0, ind;
    char sqlstate[5];
    sqa_message message;
    double result;
    size_t i = 0;
    for (auto _ : state) {
        fn(&values[i], &result, &x_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (value_count - 1);
    }
}

void float_reference_units(benchmark::State& state,
                           std::vector<double> (*value_set)() = stored_doubles)
{
    std::vector<double> values = value_set();
    size_t i = 0;
    for (auto _ : state) {
        double x = values[i];
        benchmark::DoNotOptimize(x);
        double result = std::round(x);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (value_count - 1);
    }
}

BENCHMARK_CAPTURE(float_entry_units, round0_f, p_f_sqa_fround0_f);
BENCHMARK_CAPTURE(float_reference_units, round0_std_round, stored_doubles);
BENCHMARK_CAPTURE(float_entry_units, round0_f_computed, p_f_sqa_fround0_f, computed_doubles);
BENCHMARK_CAPTURE(float_reference_units, round0_std_round_computed, computed_doubles);
BENCHMARK_CAPTURE(float_entry, round_f, p_f_sqa_fround_f);
BENCHMARK_CAPTURE(float_reference, round_binary, binary_round);
BENCHMARK_CAPTURE(float_reference, round_snprintf_strtod, text_round);
BENCHMARK_CAPTURE(float_entry, trunc_f, p_f_sqa_ftrunc_f);
BENCHMARK_CAPTURE(float_reference, trunc_binary, binary_trunc);
BENCHMARK_CAPTURE(float_reference, trunc_snprintf_strtod, text_trunc);
BENCHMARK_CAPTURE(float_entry, round_f_computed, p_f_sqa_fround_f, computed_doubles);
BENCHMARK_CAPTURE(float_reference, round_binary_computed, binary_round, computed_doubles);
BENCHMARK_CAPTURE(float_reference, round_snprintf_strtod_computed, text_round, computed_doubles);
BENCHMARK_CAPTURE(float_entry, round_f_ties, p_f_sqa_fround_f, tied_doubles);
BENCHMARK_CAPTURE(float_reference, round_binary_ties, binary_round, tied_doubles);
BENCHMARK_CAPTURE(float_entry, trunc_f_computed, p_f_sqa_ftrunc_f, computed_doubles);

} // namespace

#if defined(SQAFN_HAVE_LIBDFP)

// GCC's decimal floating point type in C++, as <decimal/decimal> declares it,
// and the few libdfp functions the comparison needs (C linkage).
typedef float dec128 __attribute__((mode(TD)));
extern "C" dec128 strtod128(const char* text, char** end);
extern "C" dec128 quantized128(dec128 x, dec128 quantum);
extern "C" int fe_dec_setround(int mode);

namespace {

// libdfp's rounding directions.
enum { dfp_toward_zero = 1, dfp_upward = 2, dfp_nearest_from_zero = 4 };

void dfp_quantize(benchmark::State& state, int mode, const char* quantum_text, int p, int s)
{
    std::vector<dec128> values;
    for (const auto& t : value_texts(p, s)) values.push_back(strtod128(t.c_str(), nullptr));
    dec128 quantum = strtod128(quantum_text, nullptr);
    fe_dec_setround(mode);
    size_t i = 0;
    for (auto _ : state) {
        dec128 r = quantized128(values[i], quantum);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (value_count - 1);
    }
    fe_dec_setround(0);
}

BENCHMARK_CAPTURE(dfp_quantize, round_31_6, dfp_nearest_from_zero, "0.1", 31, 6);
BENCHMARK_CAPTURE(dfp_quantize, trunc_31_6, dfp_toward_zero, "0.1", 31, 6);
BENCHMARK_CAPTURE(dfp_quantize, ceil_31_6, dfp_upward, "1", 31, 6);
BENCHMARK_CAPTURE(dfp_quantize, round_15_2, dfp_nearest_from_zero, "0.1", 15, 2);
BENCHMARK_CAPTURE(dfp_quantize, trunc_15_2, dfp_toward_zero, "0.1", 15, 2);
BENCHMARK_CAPTURE(dfp_quantize, ceil_15_2, dfp_upward, "1", 15, 2);

} // namespace

#endif

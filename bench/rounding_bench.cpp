// ROUND, TRUNC and CEIL on DECIMAL(31,6) and DECIMAL(15,2) through the entry
// points, side by side with what a C or C++ program would otherwise use: an
// IEEE _Decimal128 quantized by libdfp's quantized128 under the matching
// rounding mode, on the same values already in that format. The comparison is
// built when libdfp is found and the compiler has decimal floating point.
#include <benchmark/benchmark.h>

#include <cstdint>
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

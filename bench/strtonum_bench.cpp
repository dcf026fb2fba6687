// STRTONUM per call against the standard conversions of the same texts:
// FLOAT against strtod (texts of 12 to 20 characters, and the short "%.3f"
// and long "%.13f" texts of the SQLite benchmark; goal: at least as fast)
// and DECIMAL(15,2) against libdfp's strtod128 followed by quantized128 to two
// places, where libdfp is installed and the compiler has decimal floating
// point (goal: at least 3 times faster). The entry points include the call
// frame and the full syntax check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sqafn.h"
#include "sqafn_codec.h"
#include "sqahost_control.h"

#if defined(SQAFN_HAVE_LIBDFP)
typedef float sqa_bench_decimal128 __attribute__((mode(TD)));
extern "C" sqa_bench_decimal128 strtod128(const char*, char**);
extern "C" sqa_bench_decimal128 quantized128(sqa_bench_decimal128, sqa_bench_decimal128);
#endif

namespace {

// One text as a sqa_varchar argument and as a NUL-terminated string.
struct text_arg {
    alignas(2) unsigned char bytes[2 + 32];
    std::string c_text;
    const sqa_varchar* get() const { return reinterpret_cast<const sqa_varchar*>(bytes); }
};

text_arg make_arg(const std::string& s)
{
    text_arg a{};
    sqa_varchar_put(a.bytes, s.data(), uint16_t(s.size()));
    a.c_text = s;
    return a;
}

std::string digits(std::mt19937& rng, int n)
{
    std::string d;
    for (int i = 0; i < n; ++i) d += char('0' + rng() % 10);
    if (d.size() > 1 && d[0] == '0') d[0] = '1';
    return d;
}

// FLOAT texts of 12 to 20 characters: a sign now and then, a point, and an
// exponent in a third of them.
const std::vector<text_arg>& float_texts()
{
    static const std::vector<text_arg> v = [] {
        std::mt19937 rng(777);
        std::vector<text_arg> out;
        while (out.size() < 1024) {
            std::string s = (rng() % 4 == 0 ? "-" : "") + digits(rng, 1 + int(rng() % 8)) + "." +
                            digits(rng, 3 + int(rng() % 10));
            if (rng() % 3 == 0)
                s += "e" + std::string(rng() % 2 ? "-" : "") + std::to_string(rng() % 300);
            if (s.size() >= 12 && s.size() <= 20) out.push_back(make_arg(s));
        }
        return out;
    }();
    return v;
}

// Short FLOAT texts as the SQLite benchmark stores them: "%.3f" of values
// between -10^6 and 10^6, which the exact short-decimal path reads.
const std::vector<text_arg>& short_float_texts()
{
    static const std::vector<text_arg> v = [] {
        std::mt19937 rng(779);
        std::uniform_real_distribution<double> x(-1e6, 1e6);
        std::vector<text_arg> out;
        while (out.size() < 1024) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", x(rng));
            out.push_back(make_arg(text));
        }
        return out;
    }();
    return v;
}

// Long FLOAT texts as the SQLite benchmark stores them: "%.13f" of values
// between -10^6 and -10^5 or 10^5 and 10^6, 19 significant digits, beyond 2^53.
const std::vector<text_arg>& long_float_texts()
{
    static const std::vector<text_arg> v = [] {
        std::mt19937 rng(780);
        std::uniform_real_distribution<double> x(1e5, 1e6);
        std::vector<text_arg> out;
        while (out.size() < 1024) {
            char text[40];
            std::snprintf(text, sizeof text, "%.13f", rng() % 2 ? -x(rng) : x(rng));
            out.push_back(make_arg(text));
        }
        return out;
    }();
    return v;
}

using text_set = const std::vector<text_arg>& (*)();

// DECIMAL(15,2) texts: up to 13 integer digits and 1 to 4 fraction digits, so
// that half of them round.
const std::vector<text_arg>& decimal_texts()
{
    static const std::vector<text_arg> v = [] {
        std::mt19937 rng(778);
        std::vector<text_arg> out;
        while (out.size() < 1024) {
            std::string s = (rng() % 4 == 0 ? "-" : "") + digits(rng, 1 + int(rng() % 13)) + "." +
                            digits(rng, 1 + int(rng() % 4));
            out.push_back(make_arg(s));
        }
        return out;
    }();
    return v;
}

void strtonum_float_entry(benchmark::State& state, text_set texts)
{
    const auto& v = texts();
    double result;
    sqa_ind ind, arg_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        p_f_sqa_fstrtonum_f(v[i].get(), nullptr, &result, &arg_ind, &arg_ind, &ind, sqlstate,
                            nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void strtod_same_texts(benchmark::State& state, text_set texts)
{
    const auto& v = texts();
    size_t i = 0;
    for (auto _ : state) {
        double result = std::strtod(v[i].c_text.c_str(), nullptr);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void strtonum_decimal_15_2_entry(benchmark::State& state)
{
    const auto& v = decimal_texts();
    alignas(2) unsigned char result[2 + 8] = {15, 2};
    sqa_ind ind, arg_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        p_f_sqa_fstrtonum_d(v[i].get(), nullptr, reinterpret_cast<sqa_decimal*>(result), &arg_ind,
                            &arg_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

#if defined(SQAFN_HAVE_LIBDFP)
void libdfp_strtod128_quantized(benchmark::State& state)
{
    const auto& v = decimal_texts();
    const sqa_bench_decimal128 hundredth = strtod128("0.01", nullptr);
    size_t i = 0;
    for (auto _ : state) {
        sqa_bench_decimal128 result =
            quantized128(strtod128(v[i].c_text.c_str(), nullptr), hundredth);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}
BENCHMARK(libdfp_strtod128_quantized);
#endif

} // namespace

BENCHMARK_CAPTURE(strtonum_float_entry, texts_12_to_20, float_texts);
BENCHMARK_CAPTURE(strtod_same_texts, texts_12_to_20, float_texts);
BENCHMARK_CAPTURE(strtonum_float_entry, short_fixed_3, short_float_texts);
BENCHMARK_CAPTURE(strtod_same_texts, short_fixed_3, short_float_texts);
BENCHMARK_CAPTURE(strtonum_float_entry, long_fixed_13, long_float_texts);
BENCHMARK_CAPTURE(strtod_same_texts, long_fixed_13, long_float_texts);
BENCHMARK(strtonum_decimal_15_2_entry);

// Each FLOAT math entry point against a direct call of the libm function it
// wraps, on the same inputs. The entry point pays for the call frame, the
// domain test and the overflow test; the goal is to stay close to libm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "sqafn.h"
#include "sqahost_control.h"

namespace {

using entry1 = void (*)(const double*, double*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                        sqa_message*);
using entry2 = void (*)(const double*, const double*, double*, const sqa_ind*, const sqa_ind*,
                        sqa_ind*, char*, void*, void*, sqa_message*);

std::vector<double> inputs(double lo, double hi)
{
    std::vector<double> v(1024);
    for (size_t i = 0; i < v.size(); ++i) v[i] = lo + (hi - lo) * double(i) / double(v.size());
    return v;
}

void entry_point(benchmark::State& state, entry1 fn, double lo, double hi)
{
    auto xs = inputs(lo, hi);
    double result;
    sqa_ind ind, x_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        fn(&xs[i], &result, &x_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void direct(benchmark::State& state, double (*fn)(double), double lo, double hi)
{
    auto xs = inputs(lo, hi);
    size_t i = 0;
    for (auto _ : state) {
        double r = fn(xs[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & 1023;
    }
}

void entry_point2(benchmark::State& state, entry2 fn, double lo, double hi, double y)
{
    auto xs = inputs(lo, hi);
    double result;
    sqa_ind ind, x_ind = 0, y_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        fn(&xs[i], &y, &result, &x_ind, &y_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void direct2(benchmark::State& state, double (*fn)(double, double), double lo, double hi, double y)
{
    auto xs = inputs(lo, hi);
    size_t i = 0;
    for (auto _ : state) {
        double r = fn(xs[i], y);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & 1023;
    }
}

// Pointers keep the compiler from folding or inlining the direct calls.
double (*volatile libm_exp)(double) = std::exp;
double (*volatile libm_sin)(double) = std::sin;
double (*volatile libm_log)(double) = std::log;
double (*volatile libm_pow)(double, double) = std::pow;
double (*volatile libm_acos)(double) = std::acos;
double (*volatile libm_cosh)(double) = std::cosh;
double (*volatile libm_sqrt)(double) = std::sqrt;
double (*volatile libm_tan)(double) = std::tan;
double (*volatile libm_ceil)(double) = std::ceil;
// SIGN has no libm function; the same three-way choice, called the same way.
double sign_of(double x) { return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0; }
double (*volatile plain_sign)(double) = sign_of;

} // namespace

BENCHMARK_CAPTURE(entry_point, EXP, p_f_sqa_fexp, -10.0, 10.0);
BENCHMARK_CAPTURE(direct, exp, libm_exp, -10.0, 10.0);
BENCHMARK_CAPTURE(entry_point, SIN, p_f_sqa_fsin, -10.0, 10.0);
BENCHMARK_CAPTURE(direct, sin, libm_sin, -10.0, 10.0);
BENCHMARK_CAPTURE(entry_point, LOG, p_f_sqa_flog, 0.001, 1000.0);
BENCHMARK_CAPTURE(direct, log, libm_log, 0.001, 1000.0);
BENCHMARK_CAPTURE(entry_point2, POWER, p_f_sqa_fpower_f, 0.5, 20.0, 2.7);
BENCHMARK_CAPTURE(direct2, pow, libm_pow, 0.5, 20.0, 2.7);
BENCHMARK_CAPTURE(entry_point, ACOS, p_f_sqa_facos, -1.0, 1.0);
BENCHMARK_CAPTURE(direct, acos, libm_acos, -1.0, 1.0);
BENCHMARK_CAPTURE(entry_point, COSH, p_f_sqa_fcosh, -10.0, 10.0);
BENCHMARK_CAPTURE(direct, cosh, libm_cosh, -10.0, 10.0);
BENCHMARK_CAPTURE(entry_point, SQRT, p_f_sqa_fsqrt, 0.0, 1000.0);
BENCHMARK_CAPTURE(direct, sqrt, libm_sqrt, 0.0, 1000.0);
BENCHMARK_CAPTURE(entry_point, TAN, p_f_sqa_ftan, -1.5, 1.5);
BENCHMARK_CAPTURE(direct, tan, libm_tan, -1.5, 1.5);
// The values of the SQLite benchmark's rows, where the entry point does
// almost no work of its own: the cost is the call frame's.
BENCHMARK_CAPTURE(entry_point, CEIL, p_f_sqa_fceil_f, -1e6, 1e6);
BENCHMARK_CAPTURE(direct, ceil, libm_ceil, -1e6, 1e6);
BENCHMARK_CAPTURE(entry_point, SIGN, p_f_sqa_fsign_f, -1e6, 1e6);
BENCHMARK_CAPTURE(direct, sign, plain_sign, -1e6, 1e6);

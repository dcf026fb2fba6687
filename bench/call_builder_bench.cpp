// A call laid out by the call builder against the same call with its areas
// and pointers written by hand, on the same inputs: what a front end pays for
// the builder's layout by the list's columns. The goal is a few nanoseconds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "call_builder.hpp"
#include "sqahost_control.h"

namespace {

using namespace sqafn_registry;

// A linear search by stem, called before the timing loops so that its cost is not measured. An
// unknown stem ends the program.
const entry& entry_of(std::string_view stem)
{
    for (const entry& e : entries)
        if (e.stem == stem) return e;
    std::abort();
}

std::vector<double> floats()
{
    // The values run from 1.0 to 1024.0, so the square root never gets a negative argument.
    std::vector<double> v(1024);
    for (size_t i = 0; i < v.size(); ++i) v[i] = 1.0 + double(i);
    return v;
}

std::vector<std::string> decimal_texts()
{
    std::vector<std::string> v;
    for (int i = 0; i < 1024; ++i)
        v.push_back(std::to_string(i * 7919 % 100000) + "." + std::to_string(100 + i % 900));
    return v;
}

std::vector<std::string> words()
{
    std::vector<std::string> v;
    // Lengths run from 8 to 31, so taking the leftmost 5 characters shortens each word.
    for (int i = 0; i < 1024; ++i) v.push_back(std::string(size_t(8 + i % 24), char('a' + i % 26)));
    return v;
}

void sqrt_by_hand(benchmark::State& state)
{
    auto xs = floats();
    double result;
    sqa_ind ind, x_ind = 0;
    char sqlstate[5];
    sqa_message message;
    const entry& e = entry_of("sqrt");
    size_t i = 0;
    for (auto _ : state) {
        // The order is arguments, result, argument indicators, result indicator, state, two null
        // pointers and message: 2n + 6 slots for n arguments. The array is filled inside the loop
        // because this layout is part of what is being compared.
        void* p[8] = {&xs[i], &result, &x_ind, &ind, sqlstate, nullptr, nullptr, &message};
        // Both forms go through the registry entry's invoke, so the indirect call weighs on each
        // and the difference lies in the layout.
        e.invoke(reinterpret_cast<void*>(&p_f_sqa_fsqrt), p);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void sqrt_by_builder(benchmark::State& state)
{
    auto xs = floats();
    const entry& e = entry_of("sqrt");
    void* fn = reinterpret_cast<void*>(&p_f_sqa_fsqrt);
    size_t i = 0;
    for (auto _ : state) {
        // A new call object for each round, so its construction and destruction are timed along
        // with the setters.
        call c(e, fn);
        c.set_float(0, xs[i]);
        c.invoke();
        benchmark::DoNotOptimize(c.result_float());
        i = (i + 1) & 1023;
    }
}

void round_d_by_hand(benchmark::State& state)
{
    // The decimal texts packed by the front end itself, head and result head by hand.
    auto texts = decimal_texts();
    const entry& e = entry_of("round_d");
    uint8_t arg[SQA_DECIMAL_MAX_SIZE], result[SQA_DECIMAL_MAX_SIZE];
    int32_t places = 1;
    sqa_ind inds[2] = {0, 0}, ind;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        const std::string& t = texts[i];
        // Packing stays inside the loop because the builder form also starts from the text in each
        // round.
        sqa_decimal_from_text(t.data(), t.size(), -1, 0, arg);
        // The first two bytes of a packed decimal are its precision and scale. The result area
        // needs them before the call, and here it takes those of the argument.
        result[0] = arg[0];
        result[1] = arg[1];
        void* p[10] = {arg,  &places,  result,  &inds[0], &inds[1],
                       &ind, sqlstate, nullptr, nullptr,  &message};
        e.invoke(reinterpret_cast<void*>(&p_f_sqa_fround_d), p);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void round_d_by_builder(benchmark::State& state)
{
    auto texts = decimal_texts();
    const entry& e = entry_of("round_d");
    void* fn = reinterpret_cast<void*>(&p_f_sqa_fround_d);
    size_t i = 0;
    for (auto _ : state) {
        call c(e, fn);
        c.set_decimal_text(0, texts[i]);
        c.set_integer(1, 1);
        c.invoke();
        benchmark::DoNotOptimize(c.result());
        i = (i + 1) & 1023;
    }
}

void leftstr_by_hand(benchmark::State& state)
{
    // Areas of the widest layout, reused; only head and bytes written per call.
    auto ws = words();
    // Static, so the areas are neither on the stack nor set up again per call.
    static call_workspace areas;
    int32_t n = 5;
    sqa_ind inds[2] = {0, 0}, ind;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    const entry& e = entry_of("leftstr_c");
    for (auto _ : state) {
        const std::string& w = ws[i];
        sqa_string_put(areas.args[0].bytes, int16_t(string_capacity), w.data(), int16_t(w.size()));
        // The result gets only its defined length before the call, which tells the function how
        // much room it has.
        sqa_store16(areas.result.bytes, int16_t(string_capacity));
        void* p[10] = {areas.args[0].bytes,
                       &n,
                       areas.result.bytes,
                       &inds[0],
                       &inds[1],
                       &ind,
                       sqlstate,
                       nullptr,
                       nullptr,
                       &message};
        e.invoke(reinterpret_cast<void*>(&p_f_sqa_fleftstr_c), p);
        // Byte 4 is the first character, after the two 2-byte lengths.
        benchmark::DoNotOptimize(areas.result.bytes[4]);
        i = (i + 1) & 1023;
    }
}

void leftstr_by_builder(benchmark::State& state)
{
    auto ws = words();
    static call_workspace workspace;
    const entry& e = entry_of("leftstr_c");
    void* fn = reinterpret_cast<void*>(&p_f_sqa_fleftstr_c);
    size_t i = 0;
    for (auto _ : state) {
        // Passing the static workspace matches the reused areas of the by-hand form, so neither
        // side sets up large areas per call.
        call c(e, fn, &workspace);
        c.set_string(0, ws[i]);
        // Argument positions count from 0, so position 1 is the length, with the same 5 as n in
        // the by-hand form.
        c.set_integer(1, 5);
        c.invoke();
        benchmark::DoNotOptimize(c.result_bytes());
        i = (i + 1) & 1023;
    }
}

} // namespace

BENCHMARK(sqrt_by_hand);
BENCHMARK(sqrt_by_builder);
BENCHMARK(round_d_by_hand);
BENCHMARK(round_d_by_builder);
BENCHMARK(leftstr_by_hand);
BENCHMARK(leftstr_by_builder);

// LTRIMS and RTRIMS on single-byte data: 256-byte values with 64 blanks at the
// trimmed end, through the entry point and as a hand-written loop that skips
// the blanks and copies the rest into a result of the same shape. The entry
// point pays for the call frame, the head checks and the capacity check. Short
// values like the SQLite benchmark's show the cost per call on typical rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sqafn.h"
#include "sqafn_codec.h"

namespace {

constexpr int value_length = 256;
constexpr int blank_count = 64;

struct string_area {
    alignas(8) unsigned char bytes[4 + value_length];
    sqa_string* get() { return reinterpret_cast<sqa_string*>(bytes); }
};

void make_value(string_area& a, bool leading)
{
    sqa_string* s = a.get();
    s->defined_length = value_length;
    s->actual_length = value_length;
    for (int i = 0; i < value_length; ++i) s->data[i] = char('a' + i % 26);
    std::memset(leading ? s->data : s->data + value_length - blank_count, ' ', blank_count);
}

using trims_fn = void (*)(const sqa_string*, sqa_string*, const sqa_ind*, sqa_ind*, char*, void*,
                          void*, sqa_message*);

void entry_point(benchmark::State& state, trims_fn fn, bool leading)
{
    string_area src, dst;
    make_value(src, leading);
    dst.get()->defined_length = value_length;
    sqa_ind s_ind = 0, ind;
    char sqlstate[5];
    sqa_message message;
    for (auto _ : state) {
        fn(src.get(), dst.get(), &s_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(dst.bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * value_length);
}

// The same work without the frame: skip the blanks, copy the rest, set the length.
void hand_written(benchmark::State& state, bool leading)
{
    string_area src, dst;
    make_value(src, leading);
    dst.get()->defined_length = value_length;
    for (auto _ : state) {
        benchmark::DoNotOptimize(src.bytes);
        const sqa_string* s = src.get();
        sqa_string* r = dst.get();
        const char* p = s->data;
        const char* e = s->data + s->actual_length;
        if (leading)
            while (p < e && *p == ' ') ++p;
        else
            while (e > p && e[-1] == ' ') --e;
        std::memcpy(r->data, p, size_t(e - p));
        r->actual_length = int16_t(e - p);
        benchmark::DoNotOptimize(dst.bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * value_length);
}

// Short values as the SQLite benchmark stores them: 0 to 3 blanks, then 20 to
// 59 lower-case letters; 1024 of them in turn.
void short_values(benchmark::State& state, trims_fn fn)
{
    std::vector<string_area> values(1024);
    std::mt19937 rng(42);
    for (auto& a : values) {
        std::string s(size_t(rng() % 4), ' ');
        for (int k = 0, len = 20 + int(rng() % 40); k < len; ++k) s += char('a' + rng() % 26);
        sqa_string_put(a.bytes, int16_t(s.size()), s.data(), int16_t(s.size()));
    }
    string_area dst;
    dst.get()->defined_length = value_length;
    sqa_ind s_ind = 0, ind;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        fn(values[i].get(), dst.get(), &s_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(dst.bytes);
        benchmark::ClobberMemory();
        i = (i + 1) & 1023;
    }
}

BENCHMARK_CAPTURE(entry_point, ltrims_c, p_f_sqa_fltrims_c, true);
BENCHMARK_CAPTURE(hand_written, ltrims_c, true);
BENCHMARK_CAPTURE(entry_point, rtrims_c, p_f_sqa_frtrims_c, false);
BENCHMARK_CAPTURE(hand_written, rtrims_c, false);
BENCHMARK_CAPTURE(short_values, ltrims_c, p_f_sqa_fltrims_c);
BENCHMARK_CAPTURE(short_values, ltrims_m, p_f_sqa_fltrims_m);
BENCHMARK_CAPTURE(short_values, rtrims_m, p_f_sqa_frtrims_m);

} // namespace

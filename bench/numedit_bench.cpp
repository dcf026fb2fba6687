// NUMEDIT with the pattern 9,999,999,999.99 on DECIMAL(15,2) and FLOAT values,
// against snprintf "%'.2f" (grouped by the locale) of the same values; and
// FLOAT with the shorter pattern of the SQLite benchmark's rows.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "sqafn.h"
#include "sqafn_codec.h"
#include "sqahost_control.h"

namespace {

constexpr int value_count = 1024;
const char pattern_text[] = "9,999,999,999.99";

// Values below 10^10 with two fraction digits, so every one fits the pattern.
std::vector<long long> cents()
{
    std::mt19937_64 rng(7);
    std::vector<long long> v(value_count);
    for (auto& c : v) {
        int digits = 1 + int(rng() % 12);
        long long limit = 1;
        while (digits-- > 0) limit *= 10;
        c = (long long)(rng() % (unsigned long long)limit);
        if (rng() % 4 == 0) c = -c;
    }
    return v;
}

// DECIMAL(15,2) as head and 8 packed bytes.
struct decimal15 {
    uint8_t bytes[2 + 8];
};

decimal15 pack(long long c)
{
    decimal15 d{};
    unsigned long long m = c < 0 ? (unsigned long long)(-c) : (unsigned long long)c;
    uint8_t digits[15];
    for (int k = 14; k >= 0; --k) {
        digits[k] = uint8_t(m % 10);
        m /= 10;
    }
    sqa_decimal_pack(d.bytes, 15, 2, digits, c < 0 ? 0xD : 0xC);
    return d;
}

struct varchar_area {
    int16_t length;
    char data[300];
};

varchar_area pattern(const char* text)
{
    varchar_area p{};
    sqa_varchar_put(&p, text, uint16_t(std::strlen(text)));
    return p;
}

// Grouping needs a locale with a thousands separator; without one installed
// snprintf prints the digits ungrouped, which only makes it faster.
bool grouping_locale()
{
    for (const char* name : {"en_US.UTF-8", "en_US.utf8", "de_DE.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) return true;
    return false;
}

void label(benchmark::State& state, bool grouped)
{
    state.SetLabel(grouped ? "grouped" : "no grouping locale: ungrouped");
}

void numedit_decimal(benchmark::State& state)
{
    std::vector<decimal15> values;
    for (long long c : cents()) values.push_back(pack(c));
    varchar_area pat = pattern(pattern_text), result{};
    sqa_ind ind = 0, rind;
    char sqlstate[5];
    sqa_message msg;
    size_t i = 0;
    for (auto _ : state) {
        p_f_sqa_fnumedit_d(reinterpret_cast<const sqa_decimal*>(values[i].bytes),
                           reinterpret_cast<const sqa_varchar*>(&pat),
                           reinterpret_cast<sqa_varchar*>(&result), &ind, &ind, &rind, sqlstate,
                           nullptr, nullptr, &msg);
        benchmark::DoNotOptimize(result);
        i = (i + 1) % values.size();
    }
}

// NUMEDIT on FLOAT over the values in turn with one pattern.
void run_float(benchmark::State& state, const std::vector<double>& values, const char* text)
{
    varchar_area pat = pattern(text), result{};
    sqa_ind ind = 0, rind;
    char sqlstate[5];
    sqa_message msg;
    size_t i = 0;
    for (auto _ : state) {
        p_f_sqa_fnumedit_f(&values[i], reinterpret_cast<const sqa_varchar*>(&pat),
                           reinterpret_cast<sqa_varchar*>(&result), &ind, &ind, &rind, sqlstate,
                           nullptr, nullptr, &msg);
        benchmark::DoNotOptimize(result);
        i = (i + 1) % values.size();
    }
}

void numedit_float(benchmark::State& state)
{
    std::vector<double> values;
    for (long long c : cents()) values.push_back(double(c) / 100);
    run_float(state, values, pattern_text);
}

// The rows of the SQLite benchmark: doubles between -10^6 and 10^6 with the
// pattern 9,999,999.99.
void numedit_float_short_pattern(benchmark::State& state)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> x(-1e6, 1e6);
    std::vector<double> values(value_count);
    for (auto& v : values) v = x(rng);
    run_float(state, values, "9,999,999.99");
}

void snprintf_grouped(benchmark::State& state)
{
    bool grouped = grouping_locale();
    std::vector<double> values;
    for (long long c : cents()) values.push_back(double(c) / 100);
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%'.2f", values[i]));
        benchmark::DoNotOptimize(buf);
        i = (i + 1) % values.size();
    }
    label(state, grouped);
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace

BENCHMARK(numedit_decimal);
BENCHMARK(numedit_float);
BENCHMARK(numedit_float_short_pattern);
BENCHMARK(snprintf_grouped);

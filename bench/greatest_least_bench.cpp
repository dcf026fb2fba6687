// Three-argument GREATEST and LEAST per call: on INTEGER beside a plain
// std::max / std::min of three values called through a function pointer (and
// beside the same work behind the entry points' calling shape), and on
// DECIMAL(15,2) and DECIMAL(31,6) values of mixed signs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "sqafn.h"
#include "sqafn_codec.h"

namespace {

constexpr size_t value_count = 1024; // a power of two, cycled through

std::vector<int32_t> random_integers()
{
    std::mt19937 rng(7);
    std::vector<int32_t> v(value_count + 2);
    for (auto& x : v) x = static_cast<int32_t>(rng());
    return v;
}

// The comparison baseline: what a program would write by hand.
int32_t max3(int32_t a, int32_t b, int32_t c) { return std::max(std::max(a, b), c); }
int32_t min3(int32_t a, int32_t b, int32_t c) { return std::min(std::min(a, b), c); }

// The same work behind the entry points' twelve-pointer calling shape, with no
// null test: the floor that the calling convention itself sets.
void max3_entry_shape(const int32_t* a, const int32_t* b, const int32_t* c, int32_t* r,
                      const sqa_ind*, const sqa_ind*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                      sqa_message*)
{
    *r = std::max(std::max(*a, *b), *c);
}

using plain3 = int32_t (*)(int32_t, int32_t, int32_t);
using entry3_i = decltype(&p_f_sqa_fgreatest2_i);
using entry3_d = decltype(&p_f_sqa_fgreatest2_d);

void plain_integer(benchmark::State& state, plain3 chosen)
{
    // Read through a volatile so that the call cannot be inlined away.
    plain3 volatile fn = chosen;
    auto v = random_integers();
    size_t i = 0;
    for (auto _ : state) {
        int32_t r = fn(v[i], v[i + 1], v[i + 2]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (value_count - 1);
    }
}

void entry_integer(benchmark::State& state, entry3_i chosen)
{
    entry3_i volatile fn = chosen;
    auto v = random_integers();
    sqa_ind ai = 0, bi = 0, ci = 0, ind;
    char sqlstate[5];
    sqa_message message;
    int32_t r;
    size_t i = 0;
    for (auto _ : state) {
        fn(&v[i], &v[i + 1], &v[i + 2], &r, &ai, &bi, &ci, &ind, sqlstate, nullptr, nullptr,
           &message);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(ind);
        i = (i + 1) & (value_count - 1);
    }
}

// Random DECIMAL(p,s) values with about half of them negative, each in a
// slot of fixed size.
struct decimal_set {
    static constexpr size_t slot = 2 + 38 / 2 + 1;
    std::vector<uint8_t> bytes;
    const sqa_decimal* at(size_t i) const
    {
        return reinterpret_cast<const sqa_decimal*>(bytes.data() + i * slot);
    }
};

decimal_set random_decimals(int p, int s)
{
    std::mt19937 rng(11);
    decimal_set set;
    set.bytes.assign((value_count + 2) * decimal_set::slot, 0);
    for (size_t i = 0; i < value_count + 2; ++i) {
        uint8_t* d = set.bytes.data() + i * decimal_set::slot;
        uint8_t digits[SQA_DECIMAL_MAX_DIGITS];
        for (int k = 0; k < p; ++k) digits[k] = uint8_t(rng() % 10);
        sqa_decimal_pack(d, p, s, digits, (rng() & 1) ? 0xD : 0xC);
    }
    return set;
}

// Arguments DECIMAL(p,s) into a result DECIMAL(rp,rs): the same layout is
// copied as it is, a wider one is rewritten digit by digit.
void entry_decimal(benchmark::State& state, entry3_d chosen, int p, int s, int rp, int rs)
{
    entry3_d volatile fn = chosen;
    decimal_set v = random_decimals(p, s);
    alignas(8) uint8_t result_area[decimal_set::slot] = {static_cast<uint8_t>(rp),
                                                         static_cast<uint8_t>(rs)};
    auto* result = reinterpret_cast<sqa_decimal*>(result_area);
    sqa_ind ai = 0, bi = 0, ci = 0, ind;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        fn(v.at(i), v.at(i + 1), v.at(i + 2), result, &ai, &bi, &ci, &ind, sqlstate, nullptr,
           nullptr, &message);
        benchmark::DoNotOptimize(result_area);
        i = (i + 1) & (value_count - 1);
    }
}

} // namespace

BENCHMARK_CAPTURE(plain_integer, std_max_of_three, max3);
BENCHMARK_CAPTURE(entry_integer, max_in_entry_shape, max3_entry_shape);
BENCHMARK_CAPTURE(entry_integer, greatest2_i, p_f_sqa_fgreatest2_i);
BENCHMARK_CAPTURE(plain_integer, std_min_of_three, min3);
BENCHMARK_CAPTURE(entry_integer, least2_i, p_f_sqa_fleast2_i);
BENCHMARK_CAPTURE(entry_decimal, greatest2_d_15_2, p_f_sqa_fgreatest2_d, 15, 2, 15, 2);
BENCHMARK_CAPTURE(entry_decimal, least2_d_15_2, p_f_sqa_fleast2_d, 15, 2, 15, 2);
BENCHMARK_CAPTURE(entry_decimal, greatest2_d_31_6, p_f_sqa_fgreatest2_d, 31, 6, 31, 6);
BENCHMARK_CAPTURE(entry_decimal, least2_d_31_6, p_f_sqa_fleast2_d, 31, 6, 31, 6);
BENCHMARK_CAPTURE(entry_decimal, greatest2_d_15_2_into_31_6, p_f_sqa_fgreatest2_d, 15, 2, 31, 6);

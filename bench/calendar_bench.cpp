// DAYOFWEEK, DAYOFYEAR, WEEK, LAST_DAY and NEXT_DAY per call against the same answer
// computed with <chrono> from year, month and day that are already decoded.
// The entry points also pay for the call frame, decoding the packed date and
// validating it; the goal is to stay within 1.5 times of <chrono>.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "sqafn.h"
#include "sqafn_codec.h"
#include "sqahost_control.h"

namespace {

using namespace std::chrono;

struct sample {
    sqa_date packed;
    int year, month, day;
};

// Built on the first call and shared by the benchmarks that take dates, so an entry point and its
// chrono counterpart run over the same dates. The fixed seed repeats them from run to run.
const std::vector<sample>& samples()
{
    static const std::vector<sample> v = [] {
        std::mt19937 rng(1234);
        // Day offsets from 0001-01-01: 0 is that day itself and 3652058 is 9999-12-31, so the
        // years stay within four digits.
        std::uniform_int_distribution<int> any(0, 3652058);
        // The size must stay a power of two and match the mask 1023 in the timing loops, where
        // index 1023 wraps to 0.
        std::vector<sample> out(1024);
        for (auto& s : out) {
            year_month_day ymd{sys_days{year{1} / 1 / 1} + days{any(rng)}};
            s.year = int(ymd.year());
            s.month = int(unsigned(ymd.month()));
            s.day = int(unsigned(ymd.day()));
            sqa_date_from_fields(s.year, s.month, s.day, &s.packed);
        }
        return out;
    }();
    return v;
}

template <class Result>
using date_entry = void (*)(const sqa_date*, Result*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                            sqa_message*);

// Times an entry point that takes one date. The indicators, state and message areas are set up
// once outside the loop, so only the call and the index step are measured.
template <class Result>
void entry_point(benchmark::State& state, date_entry<Result> fn)
{
    const auto& v = samples();
    Result result;
    sqa_ind ind, date_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        fn(&v[i].packed, &result, &date_ind, &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

template <class F>
void with_chrono(benchmark::State& state, F answer)
{
    const auto& v = samples();
    size_t i = 0;
    for (auto _ : state) {
        const sample& s = v[i];
        // Makes the compiler take the fields from memory in each round instead of carrying over
        // what it knows about them.
        benchmark::DoNotOptimize(s);
        auto r = answer(year{s.year} / month(unsigned(s.month)) / day(unsigned(s.day)));
        benchmark::DoNotOptimize(r);
        i = (i + 1) & 1023;
    }
}

void BM_dayofweek_entry(benchmark::State& s) { entry_point<int32_t>(s, p_f_sqa_fdayofweek); }
void BM_dayofweek_chrono(benchmark::State& s)
{
    // c_encoding() counts from Sunday as 0, so adding 1 gives Sunday 1 through Saturday 7.
    with_chrono(s, [](year_month_day ymd) { return weekday{sys_days{ymd}}.c_encoding() + 1; });
}

void BM_dayofyear_entry(benchmark::State& s) { entry_point<int32_t>(s, p_f_sqa_fdayofyear); }
void BM_dayofyear_chrono(benchmark::State& s)
{
    with_chrono(s, [](year_month_day ymd) {
        // January 1 is 0 days from itself, hence the 1 added. March 1 of a leap year is 60 days on
        // and gives 61.
        return (sys_days{ymd} - sys_days{ymd.year() / January / 1}).count() + 1;
    });
}

void BM_week_entry(benchmark::State& s) { entry_point<int32_t>(s, p_f_sqa_fweek); }
void BM_week_chrono(benchmark::State& s)
{
    with_chrono(s, [](year_month_day ymd) {
        sys_days jan1{ymd.year() / January / 1};
        auto n = (sys_days{ymd} - jan1).count();
        // Week 1 holds January 1 and a new week starts on each Sunday. If January 1 is a Saturday
        // (6), it gives 6 / 7 + 1 = 1 and January 2 gives 7 / 7 + 1 = 2.
        return (weekday{jan1}.c_encoding() + n) / 7 + 1;
    });
}

void BM_lastday_entry(benchmark::State& s) { entry_point<sqa_date>(s, p_f_sqa_flastday); }
void BM_lastday_chrono(benchmark::State& s)
{
    with_chrono(s, [](year_month_day ymd) {
        return unsigned(year_month_day_last{ymd.year(), month_day_last{ymd.month()}}.day());
    });
}

// NEXT_DAY to a Tuesday, from dates of every weekday: about one call in seven
// steps into the next month.
void BM_nextday_entry(benchmark::State& state)
{
    // The weekday argument and its indicator do not fit date_entry, so this loop is written out
    // instead of using entry_point.
    const auto& v = samples();
    const int32_t tuesday = 3;
    sqa_date result;
    sqa_ind ind, date_ind = 0, weekday_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        p_f_sqa_fnextday(&v[i].packed, &tuesday, &result, &date_ind, &weekday_ind, &ind, sqlstate,
                         nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}
void BM_nextday_chrono(benchmark::State& s)
{
    with_chrono(s, [](year_month_day ymd) {
        sys_days d{ymd};
        // Subtracting weekdays gives 0 to 6 days, so the search starts at the day after d to keep
        // the result later than d. From a Monday it adds 0 + 1 days, from a Tuesday 6 + 1 = 7.
        return year_month_day{d + (Tuesday - weekday{d + days{1}}) + days{1}};
    });
}

// The frame, decoding and validation alone: CENTURY computes next to nothing.
void BM_century_entry(benchmark::State& s) { entry_point<int32_t>(s, p_f_sqa_fcentury); }

} // namespace

BENCHMARK(BM_century_entry);
BENCHMARK(BM_dayofweek_entry);
BENCHMARK(BM_dayofweek_chrono);
BENCHMARK(BM_dayofyear_entry);
BENCHMARK(BM_dayofyear_chrono);
BENCHMARK(BM_week_entry);
BENCHMARK(BM_week_chrono);
BENCHMARK(BM_lastday_entry);
BENCHMARK(BM_lastday_chrono);
BENCHMARK(BM_nextday_entry);
BENCHMARK(BM_nextday_chrono);

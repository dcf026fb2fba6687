// Every entry point called from 16 threads at once, each with its own inputs
// and its own overflow policy, under changing server character sets and
// leap-second flags; every answer must equal the single-threaded one.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>

#include "call_record.hpp"

using namespace sqatest;

namespace {

constexpr int threads = 16;
constexpr int records_per_entry = 12;

struct expected_call {
    call_record record;
    replay_result result[2]; // by overflow policy: 0 null result, 1 error
};

bool same(const replay_result& a, const replay_result& b)
{
    return a.ind == b.ind && a.state == b.state && a.message == b.message &&
           a.message_written == b.message_written && a.result == b.result;
}

} // namespace

TEST(concurrency, every_entry_point_from_sixteen_threads_matches_a_single_thread)
{
    std::vector<void*> address(entry_count);
    for (int i = 0; i < entry_count; ++i) address[size_t(i)] = entry_address(entries[i]);

    value_maker maker(20261222);
    std::vector<expected_call> calls;
    for (int i = 0; i < entry_count; ++i) {
        if (!address[size_t(i)]) continue;
        const entry& e = entries[i];
        for (int k = 0; k < records_per_entry; ++k) {
            expected_call c;
            c.record.entry_no = i;
            for (int a = 0; a < e.nargs; ++a)
                c.record.areas.push_back(maker.make(e, e.args[a], false));
            c.record.areas.push_back(maker.make(e, e.result, true));
            c.record.null_mask = k == 0 ? 1 : 0;
            calls.push_back(std::move(c));
        }
    }
    ASSERT_FALSE(calls.empty());

    // Settings the library reads from the configuration block at each call.
    const host_settings rounds[] = {
        {true, false, SQA_CHARSET_UTF8}, {true, true, SQA_CHARSET_SJIS}, {true, false, 3}};
    for (const host_settings& round : rounds) {
        SCOPED_TRACE("charset " + std::to_string(round.charset) +
                     (round.leap_seconds ? " with" : " without") + " leap seconds");
        sqa_host_reset();
        round.apply();
        for (auto& c : calls) {
            for (int policy : {0, 1}) {
                sqa_host_set_thread_overflow_error(policy);
                c.result[policy] = replay(c.record, address[size_t(c.record.entry_no)]);
                ASSERT_EQ(c.result[policy].fault, "");
            }
        }
        sqa_host_set_thread_overflow_error(-1);

        std::atomic<int> mismatches{0};
        std::atomic<int> first_bad{-1};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&, t] {
                int policy = t & 1;
                sqa_host_set_thread_overflow_error(policy);
                // Each thread starts elsewhere in the list and walks it with its
                // own stride, so different calls overlap.
                size_t n = calls.size(), start = size_t(t) * n / threads,
                       stride = 1 + 2 * size_t(t);
                while (std::gcd(stride, n) != 1) ++stride;
                for (size_t k = 0; k < n; ++k) {
                    size_t i = (start + k * stride) % n;
                    auto got = replay(calls[i].record, address[size_t(calls[i].record.entry_no)]);
                    if (!same(got, calls[i].result[policy]) || !got.fault.empty()) {
                        ++mismatches;
                        int expected = -1;
                        first_bad.compare_exchange_strong(expected, int(i));
                    }
                }
            });
        }
        for (auto& th : pool) th.join();
        EXPECT_EQ(mismatches.load(), 0)
            << "first differing call: "
            << (first_bad.load() >= 0
                    ? entries[calls[size_t(first_bad.load())].record.entry_no].stem
                    : "-");
    }
    sqa_host_reset();
}

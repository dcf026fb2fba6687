// The call builder: the result area each rule lays out, arguments of every
// type, nulls and failures, through real entry points; and no allocation on
// the heap per call.
#include "call_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "harness.hpp"

using namespace sqafn_registry;

namespace {

// Heap allocations of the calling thread, counted by the operators below.
thread_local long heap_allocations = 0;

// An unknown stem ends the whole test program, so the returned reference always names a real
// entry.
const entry& entry_of(std::string_view stem)
{
    for (const entry& e : entries)
        if (e.stem == stem) return e;
    std::abort();
}

void* address_of(std::string_view stem) { return entry_address(entry_of(stem)); }

std::string decimal_result(const call& c)
{
    char out[SQA_DECIMAL_TEXT_MAX];
    return std::string(out, sqa_decimal_to_text(c.result(), out, sizeof out));
}

// gtest builds a new fixture for each test, so the workspace is shared by the calls of one test
// but not between tests.
class call_builder : public sqatest::host_test {
protected:
    call_workspace ws;
};

} // namespace

// Out of line, so that no caller sees the malloc and free inside them.
__attribute__((noinline)) void* operator new(size_t n)
{
    // The default new[] forwards to this operator, so arrays are counted too. The counter is per
    // thread, so allocations on other threads do not disturb a test.
    ++heap_allocations;
    // malloc(0) may return null, which operator new must not, so a request for zero bytes asks for
    // one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Pairs with the malloc above. The counter is not lowered, so memory taken and released within one
// call still counts as an allocation.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }

TEST_F(call_builder, decimal_result_heads_follow_the_rule)
{
    struct row {
        const char* stem;
        std::vector<const char*> args; // decimal texts, or integers for INTEGER arguments
        int named_p, named_s;
        // The expected head. For LEAST of 1.25, -123 and 7, the widest whole part has 3 digits and
        // the largest scale is 2, which gives (5,2) and the value -123.00.
        int p, s;
        const char* value;
    } rows[] = {
        {"ceil_d", {"12.34"}, 0, 0, 4, 2, "13.00"},         // LIKE_FIRST
        {"round_d", {"-0.125", "2"}, 0, 0, 4, 3, "-0.130"}, // LIKE_FIRST, second INTEGER
        {"greatest_d", {"1.5", "-123"}, 0, 0, 4, 1, "1.5"}, // WIDEST: 3 whole, scale 1
        {"least2_d", {"1.25", "-123", "7"}, 0, 0, 5, 2, "-123.00"},
        {"strtonum_d", {"12.5", "0"}, 5, 2, 5, 2, "12.50"}, // NAMED
        {"strtonum_d", {"3", "0"}, 0, 0, 1, 0, "3"},        // NAMED (0,0) widens to (1,0)
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.stem);
        const entry& e = entry_of(r.stem);
        call c(e, address_of(r.stem), &ws);
        for (int i = 0; i < e.nargs; ++i) {
            // The ANY argument is not read: left as the builder's zero bytes.
            if (e.args[i] == vtype::DECIMAL) {
                ASSERT_EQ(c.set_decimal_text(i, r.args[size_t(i)]), SQA_CODEC_OK);
            } else if (e.args[i] == vtype::INTEGER) {
                c.set_integer(i, std::atoi(r.args[size_t(i)]));
            } else if (e.args[i] == vtype::VARCHAR) {
                ASSERT_TRUE(c.set_string(i, r.args[size_t(i)]));
            }
        }
        // Only this rule takes the head from the caller, and it must be named before invoke, which
        // lays out the result area. For the other rules it follows from the arguments.
        if (e.rule == result_rule::NAMED) c.name_result(r.named_p, r.named_s);
        // This status says only that the entry point was reached; whether the function succeeded
        // is read from the SQLSTATE.
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(c.sqlstate(), "00000") << c.message();
        EXPECT_EQ(c.indicator(), 0);
        // A DECIMAL area begins with its precision and scale, one byte each, and the precision
        // alone fixes its size.
        EXPECT_EQ(c.result()[0], r.p);
        EXPECT_EQ(c.result()[1], r.s);
        EXPECT_EQ(c.result_size(), sqa_decimal_size(r.p));
        EXPECT_EQ(decimal_result(c), r.value);
    }
}

TEST_F(call_builder, result_heads_that_cannot_exist_stop_the_call)
{
    const entry& e = entry_of("strtonum_d");
    // One digit above the limit of 38, a scale greater than its precision, and a negative scale.
    struct row {
        int p, s;
        call::status st;
    } rows[] = {{39, 0, call::status::too_many_digits},
                {5, 6, call::status::bad_scale},
                {5, -1, call::status::bad_scale}};
    for (const row& r : rows) {
        call c(e, address_of("strtonum_d"), &ws);
        c.set_string(0, "1");
        c.name_result(r.p, r.s);
        EXPECT_EQ(c.invoke(), r.st);
        EXPECT_EQ(c.sqlstate(), "00000"); // nothing called
    }
    // Two DECIMAL arguments whose widest layout needs 39 digits.
    const entry& g = entry_of("greatest_d");
    call c(g, address_of("greatest_d"), &ws);
    // Each value fits a DECIMAL by itself; only 38 whole digits together with a scale of 10 exceed
    // the limit.
    ASSERT_EQ(c.set_decimal_text(0, std::string(38, '9')), SQA_CODEC_OK);
    ASSERT_EQ(c.set_decimal_text(1, "0." + std::string(10, '1')), SQA_CODEC_OK);
    EXPECT_EQ(c.invoke(), call::status::too_many_digits);
    // A character result needs the workspace.
    call no_ws(entry_of("leftstr_c"), address_of("leftstr_c"));
    // Without a workspace there is nowhere to put the text, so the setter already refuses, and
    // invoke then stops before the call.
    EXPECT_FALSE(no_ws.set_string(0, "abc"));
    EXPECT_EQ(no_ws.invoke(), call::status::no_workspace);
}

TEST_F(call_builder, character_and_fixed_results)
{
    {
        call c(entry_of("leftstr_c"), address_of("leftstr_c"), &ws); // WIDE STRING
        ASSERT_TRUE(c.set_string(0, "abcdef"));
        c.set_integer(1, 3);
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(sqa_string_defined(c.result()), string_capacity);
        // The head of this result holds two 16-bit lengths, defined and actual. The area has its
        // full capacity, while result_bytes returns only the actual 3 characters.
        EXPECT_EQ(c.result_size(), 4u + string_capacity);
        EXPECT_EQ(c.result_bytes(), "abc");
    }
    {
        call c(entry_of("insertstrlong_c"), address_of("insertstrlong_c"), &ws); // LONG
        ASSERT_TRUE(c.set_string(0, "abcdef"));
        // Positions count from 1: starting at 2, one character (b) is replaced by XY, which turns
        // abcdef into aXYcdef.
        c.set_integer(1, 2);
        c.set_integer(2, 1);
        ASSERT_TRUE(c.set_string(3, "XY"));
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(c.result_size(), 2u + SQA_LONG_RESULT_CAPACITY);
        // Starts as false so that a true afterwards can only come from result_bytes.
        bool ok = false;
        EXPECT_EQ(c.result_bytes(&ok), "aXYcdef");
        EXPECT_TRUE(ok);
    }
    {
        call c(entry_of("chr"), address_of("chr"), &ws); // CHAR1
        c.set_integer(0, 65);
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(c.result_bytes(), "A");
    }
    {
        call c(entry_of("datetime"), address_of("datetime"), &ws); // TIMESTAMP
        c.set_date(0, 2024, 3, 9);
        c.set_time(1, 12, 0, 5);
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(c.result_bytes(), "2024-03-09 12:00:05");
    }
    {
        call c(entry_of("lastday"), address_of("lastday"));
        // A result of fixed size needs no workspace, so this call is built without one. The four
        // bytes are packed decimal, and 2024 is a leap year, hence 29.
        c.set_date(0, 2024, 2, 9);
        ASSERT_EQ(c.invoke(), call::status::called);
        ASSERT_EQ(c.result_size(), 4u);
        EXPECT_EQ(sqatest::hex(sqatest::bytes(c.result(), c.result() + 4)), "20 24 02 29");
    }
    {
        call c(entry_of("sign_d"), address_of("sign_d"));
        ASSERT_EQ(c.set_decimal_text(0, "-0.5"), SQA_CODEC_OK);
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(sqa_decimal1_value(c.result()[0]), -1);
    }
    {
        call c(entry_of("addinterval"), address_of("addinterval"), &ws);
        ASSERT_TRUE(c.set_string(0, "2024-01-31 10:00:00"));
        ASSERT_TRUE(c.set_interval(1, 100000000)); // one month
        // 10 to the power of 14, a number of 15 digits, is refused. The valid interval is set
        // again afterwards, so the call does not depend on what the refused one left behind.
        EXPECT_FALSE(c.set_interval(1, 100000000000000));
        ASSERT_TRUE(c.set_interval(1, 100000000));
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(c.sqlstate(), "00000") << c.message();
        // 31 January plus one month is clamped to the last day of February, and the time of day is
        // kept.
        EXPECT_EQ(c.result_bytes(), "2024-02-29 10:00:00");
    }
}

TEST_F(call_builder, nulls_failures_and_quiet_entries)
{
    {
        call c(entry_of("leftstr_c"), address_of("leftstr_c"), &ws);
        // A null argument gives a null result, which is not a failure: is_null and failed answer
        // separate questions.
        c.set_null(0);
        c.set_integer(1, 3);
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_TRUE(c.is_null());
        EXPECT_FALSE(c.failed());
    }
    {
        call c(entry_of("sqrt"), address_of("sqrt"));
        c.set_float(0, -1.0);
        // The call itself takes place, so the status is still called; the domain error shows only
        // in the SQLSTATE and the message.
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_TRUE(c.failed());
        EXPECT_EQ(c.sqlstate(), "38000");
        EXPECT_EQ(c.message(), "Domain error in function SQRT");
    }
    {
        // GREATEST on INTEGER never writes the SQLSTATE: the builder's stays "00000".
        call c(entry_of("greatest_i"), address_of("greatest_i"));
        c.set_integer(0, 4);
        c.set_integer(1, 9);
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_FALSE(c.failed());
        EXPECT_EQ(c.result_integer(), 9);
    }
    {
        // The caller's own state areas and unread pointers are passed as given.
        sqa_ind ind = 0x7777;
        char state[5] = {'?', '?', '?', '?', '?'};
        sqa_message msg;
        msg.length = 0x7777;
        call c(entry_of("atan2"), address_of("atan2"));
        c.set_float(0, 1.0);
        c.set_float(1, 1.0);
        int dummy = 0;
        c.use_state_areas(&ind, state, &msg);
        c.set_unread(nullptr, &dummy);
        void* const* p = c.pointers();
        // The pointer order is 2 arguments, 1 result, 2 argument indicators, then the result
        // indicator at index 5, the SQLSTATE at 6, the two unread pointers at 7 and 8, and the
        // message at 9.
        EXPECT_EQ(p[2 + 1 + 2], &ind);
        EXPECT_EQ(p[2 + 1 + 2 + 1], static_cast<void*>(state));
        EXPECT_EQ(p[2 + 1 + 2 + 3], &dummy);
        EXPECT_EQ(p[2 + 1 + 2 + 4], &msg);
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(ind, 0);
        EXPECT_EQ(std::string(state, 5), "00000");
        EXPECT_NEAR(c.result_float(), 0.7853981633974483, 1e-15);
    }
}

TEST_F(call_builder, workspace_areas_are_zero_behind_each_value)
{
    const entry& e = entry_of("posstr_c");
    {
        call c(e, address_of("posstr_c"), &ws);
        // Leaves 300 bytes of x in the first area, so that the shorter value set by the next call
        // has something to clear away.
        ASSERT_TRUE(c.set_string(0, std::string(300, 'x')));
        ASSERT_TRUE(c.set_string(1, "xx"));
        ASSERT_EQ(c.invoke(), call::status::called);
        EXPECT_EQ(c.result_integer(), 1);
    }
    call c(e, address_of("posstr_c"), &ws);
    ASSERT_TRUE(c.set_string(0, "ab"));
    const unsigned char* a = ws.args[0].bytes;
    EXPECT_EQ(sqa_string_defined(a), string_capacity);
    EXPECT_EQ(sqa_string_actual(a), 2);
    // The value ends at 4 head bytes + 2 = 6, and the earlier one reached byte 303, so checking up
    // to 399 covers everything it left.
    for (size_t i = 6; i < 400; ++i) ASSERT_EQ(a[i], 0) << i;
    // One byte more than the capacity is refused, not cut off.
    EXPECT_FALSE(c.set_string(1, std::string(size_t(string_capacity) + 1, 'y')));
}

TEST_F(call_builder, a_call_allocates_nothing_on_the_heap)
{
    const entry& e = entry_of("replace_c");
    void* fn = address_of("replace_c");
    // Everything from here to the final comparison is counted, including the checks inside the
    // loops, so these must not allocate either when they pass.
    long before = heap_allocations;
    for (int k = 0; k < 100; ++k) {
        call c(e, fn, &ws);
        c.set_string(0, "a-b-c");
        c.set_string(1, "-");
        c.set_string(2, "+");
        ASSERT_EQ(c.invoke(), call::status::called);
        ASSERT_EQ(c.result_bytes(), "a+b+c");
    }
    const entry& d = entry_of("round_d");
    for (int k = 0; k < 100; ++k) {
        call c(d, address_of("round_d"));
        c.set_decimal_text(0, "123.456");
        c.set_integer(1, 1);
        ASSERT_EQ(c.invoke(), call::status::called);
    }
    EXPECT_EQ(heap_allocations, before);
}

// A builder kept and called again, as a front end keeps one per call site,
// while other builders call on the same workspace in between: each call's
// result is laid out again, whatever the other calls wrote over the shared
// result area (a VARCHAR length where a STRING's defined length was), and a
// DECIMAL head follows each call's own argument.
TEST_F(call_builder, a_kept_builder_lays_out_its_result_for_every_call)
{
    call left(entry_of("leftstr_m"), address_of("leftstr_m"), &ws);
    call ceil(entry_of("ceil_d"), address_of("ceil_d"), &ws);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    struct row {
        const char* date;      // DAYNAME's argument, called on the same workspace before
        const char* ceil_arg;  // the kept CEIL's argument this round
        const char* ceil_text; // its result, or nullptr for the overflow error
    } rows[] = {{"2024-03-09", "12.34", "13.00"},
                {"2024-03-10", "9.5", nullptr}, // DECIMAL(2,1) cannot hold 10.0
                {"2024-03-11", "-123.456", "-123.000"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.date);
        call day(entry_of("dayname"), address_of("dayname"), &ws);
        int y, m, d;
        ASSERT_EQ(std::sscanf(r.date, "%d-%d-%d", &y, &m, &d), 3);
        day.set_date(0, y, m, d);
        ASSERT_EQ(day.invoke(), call::status::called);
        ASSERT_EQ(day.sqlstate(), "00000") << day.message();

        ASSERT_TRUE(left.set_string(0, alphabet));
        left.set_integer(1, 20);
        ASSERT_EQ(left.invoke(), call::status::called);
        EXPECT_EQ(left.sqlstate(), "00000") << left.message();
        EXPECT_EQ(left.result_bytes(), alphabet.substr(0, 20));

        ASSERT_EQ(ceil.set_decimal_text(0, r.ceil_arg), SQA_CODEC_OK);
        ASSERT_EQ(ceil.invoke(), call::status::called);
        if (!r.ceil_text) {
            EXPECT_EQ(ceil.message(), "Overflow error in function CEIL");
            continue;
        }
        EXPECT_EQ(ceil.sqlstate(), "00000") << ceil.message();
        EXPECT_EQ(decimal_result(ceil), r.ceil_text);
    }
}

TEST_F(call_builder, an_unset_argument_is_zero_bytes_whatever_the_memory_held)
{
    // The builder placed in memory full of 0xFF: an unset DECIMAL argument must
    // still read as a head of precision 0, not as DECIMAL(255,255).
    alignas(call) unsigned char memory[sizeof(call)];
    std::memset(memory, 0xFF, sizeof memory);
    // Placement new builds the object in the given memory and does not go through the counting
    // operator above.
    call* c = new (memory) call(entry_of("ceil_d"), address_of("ceil_d"));
    ASSERT_EQ(c->invoke(), call::status::called);
    // The zero head of the argument is (0,0), which the result rule widens to (1,0), as no DECIMAL
    // has precision 0.
    EXPECT_EQ(c->result()[0], 1);
    EXPECT_EQ(c->result()[1], 0);
    EXPECT_EQ(sqatest::hex(sqatest::bytes(static_cast<uint8_t*>(c->argument(0)),
                                          static_cast<uint8_t*>(c->argument(0)) + 8)),
              "00 00 00 00 00 00 00 00");
    // The array's storage is automatic but the object in it is not, so its destructor has to be
    // called by hand.
    c->~call();
}

// A workspace area filled by its short copies: every length around the
// widths of its moves, after a shorter and after a longer value, behind the
// heads of a STRING and of a VARCHAR. The value lands whole behind the head,
// the head is untouched, and every byte behind the value is zero; each value
// is read from a buffer of exactly its length.
TEST(call_workspace_area, fill_lays_the_value_behind_the_head_and_zeros_what_an_earlier_one_left)
{
    static sqafn_registry::call_workspace::area a;
    auto value = [](size_t n, unsigned char seed) {
        std::vector<unsigned char> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(seed + 3 * i) | 1;
        return v;
    };
    for (size_t head : {4, 2})
        for (size_t before = 0; before <= 100; before += 3)
            for (size_t n = 0; n <= 100; ++n) {
                std::vector<unsigned char> earlier = value(before, 7), now = value(n, 11);
                a.fill(head, earlier.data(), before);
                std::memset(a.bytes, 0xAB, head);
                a.fill(head, now.data(), n);
                ASSERT_EQ(a.used, head + n);
                for (size_t i = 0; i < head; ++i) ASSERT_EQ(a.bytes[i], 0xAB) << n;
                ASSERT_TRUE(std::equal(now.begin(), now.end(), a.bytes + head))
                    << before << " then " << n;
                for (size_t i = head + n; i < head + 128; ++i)
                    ASSERT_EQ(a.bytes[i], 0) << before << " then " << n << " at " << i;
            }
}

// Call harness shared by every test: builds argument values from readable text,
// places every area between guard bytes, calls an entry point with the unread
// pointers poisoned, and reports result indicator, SQLSTATE and message together.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sqafn.h"
#include "sqahost_control.h"

namespace sqatest {

using bytes = std::vector<uint8_t>;

inline bytes to_bytes(std::string_view s) { return bytes(s.begin(), s.end()); }

std::string hex(const bytes& b);

// One caller-owned area with guard bytes on both sides.
class area {
public:
    static constexpr size_t guard = 32;
    static constexpr uint8_t guard_byte = 0xA5;

    explicit area(bytes content) : size_(content.size())
    {
        buf_.assign(guard, guard_byte);
        buf_.insert(buf_.end(), content.begin(), content.end());
        buf_.insert(buf_.end(), guard, guard_byte);
    }
    // An area of n bytes filled with a poison byte (a result not yet written).
    explicit area(size_t n, uint8_t fill = 0xEE) : area(bytes(n, fill)) {}

    uint8_t* data() { return buf_.data() + guard; }
    const uint8_t* data() const { return buf_.data() + guard; }
    size_t size() const { return size_; }
    bytes content() const { return bytes(data(), data() + size_); }
    bool guards_intact() const
    {
        for (size_t i = 0; i < guard; ++i)
            if (buf_[i] != guard_byte || buf_[guard + size_ + i] != guard_byte) return false;
        return true;
    }

private:
    size_t size_;
    std::vector<uint8_t> buf_;
};

// ---- Argument and result builders -------------------------------------------

// Text with some bytes written in brackets: "a<81 40>b" is 61 81 40 62.
std::string text_bytes(std::string_view text);

// UTF-8 of code points, for references written with std::u32string.
std::string utf8_encode(const std::u32string& s);

// Server character sets of the substitute host, and their names for traces.
inline constexpr unsigned short charset_utf8 = SQA_CHARSET_UTF8;
inline constexpr unsigned short charset_sjis = SQA_CHARSET_SJIS;
inline constexpr unsigned short charset_eucjp = 3; // any code but 1 and 5
const char* charset_name(unsigned short cs);

area flt(double v);
area i32(int32_t v);
area raw(bytes b);

// DECIMAL(p,s) from text such as "-123.45"; the sign nibble is 0xD for a
// leading '-' and 0xC otherwise unless sign_nibble is given. The text's digits
// are placed at the scale: "1.5" as (5,2) is 001.50.
bytes dec_bytes(std::string_view text, int p, int s, int sign_nibble = -1);
inline area dec(std::string_view text, int p, int s, int sign_nibble = -1)
{
    return area(dec_bytes(text, p, s, sign_nibble));
}
// A DECIMAL result area: the head set by the server, the digits poisoned.
area dec_result(int p, int s);
// Reads a sqa_decimal area as text "-123.45" (digits as stored, a nibble above
// 9 shown as its hex letter); the sign is '-' only for nibble 0xD.
std::string dec_text(const uint8_t* d);
inline std::string dec_text(const area& a) { return dec_text(a.data()); }
unsigned dec_sign(const uint8_t* d);

// DATE from "2024-03-09" and TIME from "23:59:07": each digit becomes a nibble,
// so out-of-range values such as "2024-13-45" can be built too.
area date(std::string_view text);
area time(std::string_view text);
std::string date_text(const uint8_t* p);
std::string time_text(const uint8_t* p);

// sqa_string with the given defined length (default: the data's length).
area str(std::string_view data, int defined = -1);
// sqa_string with any head, also malformed; data is placed after it as given.
area str_head(int16_t defined, int16_t actual, std::string_view data);
// sqa_varchar holding data; vc_head with any length field.
area vc(std::string_view data);
area vc_head(int16_t length, std::string_view data);
// Result areas: a sqa_string of the given capacity, a sqa_varchar of the given
// capacity, a fixed CHAR(n).
area str_result(int defined);
area vc_result(int capacity);
inline area char_result(int n) { return area(size_t(n)); }
// Reading character results.
std::string str_text(const area& a); // actual-length bytes of a sqa_string
std::string vc_text(const area& a);  // length bytes of a sqa_varchar
double as_double(const area& a);
int32_t as_int(const area& a);

// ---- Calling ----------------------------------------------------------------

struct outcome {
    sqa_ind ind = 0;
    std::string state;                  // the 5 SQLSTATE bytes
    std::optional<std::string> message; // nullopt when the area was not written
    std::vector<std::string> faults;    // guards broken, arguments changed, ...
};

std::ostream& operator<<(std::ostream& os, const outcome& o);

namespace detail {

struct call_areas {
    std::vector<area*> args;
    area* result;
    std::vector<area> inds;
    area result_ind{bytes{0x77, 0x77}};
    area state{to_bytes("?????")};
    area message{bytes(sizeof(sqa_message), 0xEE)};
    std::vector<bytes> arg_before;
};

void prepare(call_areas& c, std::initializer_list<area*> args, area& result,
             std::vector<sqa_ind> inds);
outcome finish(call_areas& c);
// With SQAFN_SEED_DIR set, writes the call as a fuzzing seed into that folder.
void write_seed(void* fn, const call_areas& c);

template <class... P, size_t... I>
void invoke(void (*fn)(P...), void* const* ptrs, std::index_sequence<I...>)
{
    fn(static_cast<P>(ptrs[I])...);
}

} // namespace detail

// Calls fn with the argument areas, the result area and the indicators (default
// all 0). The unread pointers are a null and a dangling pointer.
template <class... P>
outcome call(void (*fn)(P...), std::initializer_list<area*> args, area& result,
             std::vector<sqa_ind> inds = {})
{
    constexpr size_t n = (sizeof...(P) - 6) / 2;
    static_assert(sizeof...(P) == 2 * n + 6, "entry points take 2n + 6 pointers");
    detail::call_areas c;
    detail::prepare(c, args, result, std::move(inds));
    if (c.args.size() != n) {
        outcome o;
        o.faults.push_back("wrong number of arguments for the entry point");
        return o;
    }
    void* ptrs[2 * n + 6];
    size_t k = 0;
    for (area* a : c.args) ptrs[k++] = a->data();
    ptrs[k++] = result.data();
    for (area& ind : c.inds) ptrs[k++] = ind.data();
    ptrs[k++] = c.result_ind.data();
    ptrs[k++] = c.state.data();
    ptrs[k++] = nullptr;
    ptrs[k++] = reinterpret_cast<void*>(uintptr_t{0x10});
    ptrs[k++] = c.message.data();
    detail::write_seed(reinterpret_cast<void*>(fn), c);
    detail::invoke(fn, ptrs, std::make_index_sequence<sizeof...(P)>{});
    return detail::finish(c);
}

// ---- Expectations -----------------------------------------------------------
// Each checks indicator, SQLSTATE, message and the guards together.

// A value: indicator 0, "00000", no message.
::testing::AssertionResult is_value(const outcome& o);
// A null result (-1 or -4), "00000", no message.
::testing::AssertionResult is_null(const outcome& o, sqa_ind expected = SQA_IND_NULL);
// A failure: "38000", the exact message text and length, the given indicator.
::testing::AssertionResult is_failure(const outcome& o, std::string_view message,
                                      sqa_ind expected_ind = SQA_IND_VALUE);
// Indicator as given, SQLSTATE and message areas untouched (GREATEST/LEAST forms
// that never write them).
::testing::AssertionResult is_untouched_state(const outcome& o, sqa_ind expected_ind);

// Resets the substitute host before each test.
class host_test : public ::testing::Test {
protected:
    void SetUp() override { sqa_host_reset(); }
    void TearDown() override { sqa_host_reset(); }
};

} // namespace sqatest

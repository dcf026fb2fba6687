// A call of any entry point as bytes: the entry, the host settings, the null
// indicators and the raw layout bytes of every argument and of the result
// area. The fuzzers read this form, the harness writes its calls in it as seeds,
// and the concurrency test replays it. Areas are sized from their own heads, so
// a malformed head is passed on as it is and only the library's reading of it
// is put to the test.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "call_builder.hpp"
#include "entry_registry.hpp"
#include "sqahost_control.h"

namespace sqatest {

using namespace sqafn_registry;

// Host settings packed into one byte.
struct host_settings {
    bool overflow_error = true;
    bool leap_seconds = false;
    unsigned short charset = SQA_CHARSET_UTF8;

    uint8_t pack() const
    {
        unsigned cs = charset == SQA_CHARSET_UTF8 ? 0 : charset == SQA_CHARSET_SJIS ? 1 : 2;
        return uint8_t((overflow_error ? 1 : 0) | (leap_seconds ? 2 : 0) | (cs << 2));
    }
    static host_settings unpack(uint8_t b)
    {
        host_settings s;
        s.overflow_error = b & 1;
        s.leap_seconds = b & 2;
        unsigned cs = (b >> 2) & 3;
        s.charset = cs == 0 ? SQA_CHARSET_UTF8 : cs == 1 ? SQA_CHARSET_SJIS : 3;
        return s;
    }
    void apply() const
    {
        sqa_host_set_overflow_error(overflow_error);
        sqa_host_set_leap_seconds(leap_seconds);
        sqa_host_set_server_charset(charset);
    }
};

struct call_record {
    int entry_no = 0;
    host_settings settings;
    uint8_t null_mask = 0;          // bit i: argument i + 1 is null
    std::vector<std::string> areas; // the arguments, then the result area

    std::string serialize() const
    {
        std::string out;
        out += char(entry_no & 0xFF);
        out += char(entry_no >> 8);
        out += char(settings.pack());
        out += char(null_mask);
        for (const auto& a : areas) {
            size_t n = a.size() > 0xFFFF ? 0xFFFF : a.size();
            out += char(n & 0xFF);
            out += char(n >> 8);
            out.append(a, 0, n);
        }
        return out;
    }

    // Reads a record; its entry number picks among the count entries of pool
    // (all entries when pool is null), modulo count.
    static call_record parse(const uint8_t* data, size_t size, const int* pool = nullptr,
                             int count = entry_count)
    {
        call_record r;
        size_t pos = 0;
        auto byte = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
        unsigned idx = byte();
        idx |= unsigned(byte()) << 8;
        int k = int(idx % unsigned(count));
        r.entry_no = pool ? pool[k] : k;
        r.settings = host_settings::unpack(byte());
        r.null_mask = byte();
        const entry& e = entries[r.entry_no];
        for (int i = 0; i <= e.nargs; ++i) {
            size_t n = byte();
            n |= size_t(byte()) << 8;
            if (n > size - pos) n = size - pos;
            r.areas.emplace_back(reinterpret_cast<const char*>(data + pos), n);
            pos += n;
        }
        return r;
    }
};

// Size of the area that a value of type t occupies, judged from its own head.
inline size_t area_size(const entry& e, vtype t, const std::string& raw, bool is_result)
{
    auto u8 = [&](size_t i) -> unsigned { return i < raw.size() ? uint8_t(raw[i]) : 0; };
    if (size_t n = fixed_size(t)) return n;
    switch (t) {
    case vtype::CHAR: return char_result_length(e);
    case vtype::DECIMAL: return sqa_decimal_size(int(u8(0)));
    case vtype::STRING: {
        int d = sqa_string_defined(raw.data());
        return 4 + size_t(d > 0 ? d : 0);
    }
    case vtype::VARCHAR: {
        // A result has no head of its own: its capacity follows the result rule.
        if (is_result) return 2 + varchar_result_capacity(e);
        int n = sqa_varchar_argument_length(raw.data());
        return 2 + size_t(n > 0 ? n : 0);
    }
    default: return 8;
    }
}

// One allocation per area, of exactly its size, so that AddressSanitizer's
// redzones guard both ends.
struct owned_area {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    std::string before; // content before the call (arguments must not change)
};

inline owned_area make_area(const entry& e, vtype t, const std::string& raw, bool is_result)
{
    // Missing head bytes read as 0, both for the size and in the area itself.
    std::string given = raw;
    if (given.size() < 4) given.resize(4, '\0');
    owned_area a;
    a.size = area_size(e, t, given, is_result);
    a.bytes.reset(new uint8_t[a.size ? a.size : 1]);
    std::memset(a.bytes.get(), is_result ? 0xEE : 0, a.size);
    std::memcpy(a.bytes.get(), given.data(), given.size() < a.size ? given.size() : a.size);
    a.before.assign(reinterpret_cast<const char*>(a.bytes.get()), a.size);
    return a;
}

struct replay_result {
    sqa_ind ind;
    std::string state;
    std::string message; // empty when untouched
    bool message_written = false;
    std::string result; // result area bytes after the call
    std::string fault;  // a protocol or memory fault found, empty if none
};

// Whether text is one of the messages the entry point may give: its SQL name
// after a pattern, and for an entry whose result type is named by an argument,
// the invalid first argument names that type too.
inline bool is_library_message(const entry& e, std::string_view text)
{
    std::string name = e.sql;
    auto starts = [&](std::string_view p) { return text.substr(0, p.size()) == p; };
    constexpr std::string_view division = "Division by zero in function ";
    if (starts(division)) return e.fam == family::math && text.substr(division.size()) == name;
    for (const char* pattern : {"Domain error in function ", "Overflow error in function ",
                                "Result data too long for returned data type in function "}) {
        if (starts(pattern)) return text.substr(std::strlen(pattern)) == name;
    }
    for (const char* ord : {"1st", "2nd", "3rd", "4th"}) {
        std::string p = std::string("Invalid value of ") + ord + " argument for function ";
        if (!starts(p)) continue;
        std::string_view rest = text.substr(p.size());
        if (rest == name) return true;
        if (e.rule == result_rule::NAMED && ord[0] == '1') {
            const char* type = e.result == vtype::DECIMAL ? "DECIMAL"
                               : e.result == vtype::FLOAT ? "FLOAT"
                                                          : "INTEGER";
            return rest == name + " with " + type;
        }
        return false;
    }
    return false;
}

// Calls the entry point of a record with the record's settings already applied
// by the caller, and checks the protocol.
inline replay_result replay(const call_record& r, void* fn)
{
    const entry& e = entries[r.entry_no];
    replay_result out;
    std::vector<owned_area> args;
    for (int i = 0; i < e.nargs; ++i)
        args.push_back(make_area(
            e, e.args[i], i < int(r.areas.size()) ? r.areas[size_t(i)] : std::string(), false));
    owned_area result =
        make_area(e, e.result,
                  int(r.areas.size()) > e.nargs ? r.areas[size_t(e.nargs)] : std::string(), true);
    std::unique_ptr<sqa_ind[]> inds(new sqa_ind[size_t(e.nargs ? e.nargs : 1)]);
    std::unique_ptr<sqa_ind> ind(new sqa_ind(0x7777));
    std::unique_ptr<char[]> state(new char[5]);
    std::memcpy(state.get(), "?????", 5);
    std::unique_ptr<sqa_message> message(new sqa_message);
    std::memset(message.get(), 0xEE, sizeof(sqa_message));

    sqafn_registry::call c(e, fn);
    c.use_indicator_areas(inds.get());
    for (int i = 0; i < e.nargs; ++i) {
        c.set_area(i, args[size_t(i)].bytes.get());
        c.set_indicator(i, (r.null_mask >> i) & 1 ? SQA_IND_NULL : SQA_IND_VALUE);
    }
    c.use_result_area(result.bytes.get(), result.size);
    c.use_state_areas(ind.get(), state.get(), message.get());
    // The unread areas: a null and a dangling pointer.
    c.set_unread(nullptr, reinterpret_cast<void*>(uintptr_t{0x10}));
    c.invoke();

    out.ind = *ind;
    out.state.assign(state.get(), 5);
    out.result.assign(reinterpret_cast<const char*>(result.bytes.get()), result.size);
    unsigned char untouched[sizeof(sqa_message)];
    std::memset(untouched, 0xEE, sizeof untouched);
    out.message_written = std::memcmp(message.get(), untouched, sizeof untouched) != 0;
    if (out.message_written && message->length <= SQA_MESSAGE_MAX)
        out.message.assign(message->text, message->length);

    auto fault = [&](std::string f) {
        if (out.fault.empty()) out.fault = std::string(e.stem) + ": " + f;
    };
    for (size_t i = 0; i < args.size(); ++i)
        if (std::memcmp(args[i].bytes.get(), args[i].before.data(), args[i].size) != 0)
            fault("argument " + std::to_string(i + 1) + " was written");
    if (out.ind != 0 && out.ind != -1 && out.ind != -4)
        fault("result indicator " + std::to_string(out.ind));
    bool any_null = r.null_mask & ((1u << e.nargs) - 1);
    if (e.flags & F_QUIET) {
        if (out.state != "?????" || out.message_written) fault("SQLSTATE or message written");
        if (out.ind != (any_null ? -1 : 0)) fault("indicator " + std::to_string(out.ind));
        return out;
    }
    if (out.state == "00000") {
        if (out.message_written) fault("message written on success");
        if (any_null && out.ind != -1) fault("null argument without null result");
    } else if (out.state == "38000") {
        if (!out.message_written || message->length > SQA_MESSAGE_MAX)
            fault("bad message length");
        else if (!is_library_message(e, out.message))
            fault("unknown message \"" + out.message + "\"");
        else {
            // Nothing behind the counted text.
            const unsigned char* m = reinterpret_cast<const unsigned char*>(message->text);
            for (size_t i = message->length; i < SQA_MESSAGE_MAX; ++i)
                if (m[i] != 0xEE) {
                    fault("message area written past its length");
                    break;
                }
        }
        if (any_null) fault("failure despite a null argument");
    } else {
        fault("SQLSTATE \"" + out.state + "\"");
    }
    return out;
}

// Plausible raw values of each type for an entry point, with edge values mixed
// in: text of the kind the family reads (timestamps, edit patterns, numbers),
// multibyte and half-width katakana bytes of every server character set,
// EBCDIK bytes for the EBCDIK forms, infinities, leap seconds.
class value_maker {
public:
    explicit value_maker(uint32_t seed) : rng_(seed) {}

    std::string make(const entry& e, vtype t, bool is_result)
    {
        switch (t) {
        case vtype::FLOAT: {
            static const double specials[] = {0.0,      -0.0,      1.0,   -1.0, 0.5,
                                              1e308,    -1e-300,   710.0, 3.75, 1234.5678,
                                              HUGE_VAL, -HUGE_VAL, 2.5e9, -0.5};
            constexpr int n = int(sizeof specials / sizeof specials[0]);
            double v = pick(4) ? specials[pick(n)]
                               : std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
            return raw_of(v);
        }
        case vtype::INTEGER: {
            static const int32_t specials[] = {INT32_MAX, INT32_MIN, 46341, -46341, 100000};
            int32_t v = pick(5)   ? int32_t(pick(45)) - 5
                        : pick(2) ? specials[pick(5)]
                                  : int32_t(rng_());
            return raw_of(v);
        }
        case vtype::ANY: return std::string(8, '\0');
        case vtype::DECIMAL: {
            int p = 1 + pick(38), s = pick(p + 1);
            uint8_t digits[SQA_DECIMAL_MAX_DIGITS];
            for (int i = 0; i < p; ++i) digits[i] = uint8_t(pick(4) ? pick(10) : 9);
            std::string b(sqa_decimal_size(p), '\0');
            sqa_decimal_pack(b.data(), p, s, digits, pick(2) ? 0xD : 0xC);
            if (is_result) b.resize(2);
            return b;
        }
        case vtype::DECIMAL1: return std::string(1, '\0');
        case vtype::DATE: {
            int y = 1 + pick(9999), m = 1 + pick(12), d = 1 + pick(28);
            if (!pick(20)) d = 29 + pick(3);
            sqa_date v;
            sqa_date_from_fields(y, m, d, &v);
            return std::string(reinterpret_cast<const char*>(v.bytes), 4);
        }
        case vtype::TIME: {
            sqa_time v;
            sqa_time_from_fields(pick(24), pick(60), pick(10) ? pick(60) : 60 + pick(2), &v);
            if (!pick(6)) sqa_time_from_fields(23, 59, 60 + pick(2), &v);
            return std::string(reinterpret_cast<const char*>(v.bytes), 3);
        }
        case vtype::INTERVAL: {
            std::string b;
            for (int i = 0; i < 8; ++i) b += char(pick(3) ? 0 : (pick(10) << 4) | pick(10));
            b.back() = char((uint8_t(b.back()) & 0xF0) | (pick(2) ? 0xD : 0xC));
            return b;
        }
        case vtype::CHAR: return {};
        case vtype::STRING: {
            if (is_result) return head16(int16_t(pick(3) ? 200 : pick(8))) + head16(0);
            std::string text = text_for(e);
            return head16(int16_t(text.size() + pick(8))) + head16(int16_t(text.size())) + text;
        }
        case vtype::VARCHAR: {
            if (is_result) return {};
            std::string text = text_for(e);
            return head16(int16_t(text.size())) + text;
        }
        }
        return {};
    }

private:
    int pick(int n) { return int(rng_() % uint32_t(n)); }

    template <class T>
    static std::string raw_of(T v)
    {
        std::string b(sizeof v, '\0');
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    }
    static std::string head16(int16_t v) { return raw_of(v); }

    // Text of the kind the entry's family reads, in EBCDIK for its EBCDIK forms.
    std::string text_for(const entry& e)
    {
        std::string text = e.fam == family::interval                               ? timestamp()
                           : e.fam == family::numedit && !pick(3)                  ? pattern()
                           : e.fam == family::numedit || e.fam == family::strtonum ? number()
                                                                                   : mixed_text();
        if (is_ebcdik(e.suffix) && pick(4)) {
            char out[512];
            int32_t n = int32_t(sizeof out);
            p_f_sqa_pconv_charcode(text.data(), int32_t(text.size()), CS_SERVER, out, &n,
                                   CS_EBCDIK);
            text.assign(out, size_t(n));
            // EBCDIK katakana, which become single bytes of 0xA1 and above.
            if (!pick(3)) text += std::string("\x41\x42\x43\x44", size_t(1 + pick(4)));
        }
        return text;
    }
    std::string timestamp()
    {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 1 + pick(9999),
                      1 + pick(12), 1 + pick(31), pick(24), pick(60), pick(62));
        if (!pick(5)) std::snprintf(buf, sizeof buf, "9999-12-31 23:59:%02d", 58 + pick(4));
        return buf;
    }
    std::string pattern()
    {
        static const char* patterns[] = {"9,999.99", "0000",      "-999.9", "<99.99", ">9,999",
                                         "9.99E+99", "$9,999.00", "99",     "9",      "Z,ZZ9.9"};
        return patterns[pick(10)];
    }
    std::string number()
    {
        static const char* numbers[] = {"12.5",
                                        " -7 ",
                                        "0",
                                        "1e400",
                                        "-1e400",
                                        "99999999999",
                                        "2147483648",
                                        "1.5E3",
                                        "abc",
                                        "",
                                        "123456789012345678901234567890123456789",
                                        "-0.001"};
        return numbers[pick(12)];
    }
    std::string mixed_text()
    {
        static const std::string_view pieces[] = {
            "a", "b", " ", "1", "7", ".", "ab", "\xC3\xA9", "\xE3\x81\x82", "\xE3\x80\x80",
            "\xF0\x9F\x98\x80", "\x81\x40", "\x82\xA0", "\xA4\xA2", "\xA1\xA1",
            std::string_view("\x30\x00", 2), std::string_view("\xD8\x3D\xDE\x00", 4),
            // half-width katakana: Shift_JIS, EUC-JP, UTF-8
            "\xB1", "\x8E\xB1", "\xEF\xBD\xB1"};
        constexpr int n = int(sizeof pieces / sizeof pieces[0]);
        std::string s;
        int count = pick(12);
        for (int i = 0; i < count; ++i) s += pieces[pick(n)];
        return s;
    }

    std::mt19937 rng_;
};

} // namespace sqatest

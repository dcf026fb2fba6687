// A call of any entry point as bytes: the entry, the host settings, the null
// indicators and the raw layout bytes of every argument and of the result
// area. The fuzzers read this form, the harness writes its calls in it as seeds,
// and the concurrency test replays it. Areas are sized from their own heads, so
// a malformed head is passed on as it is and only the library's reading of it
// is put to the test.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // Reads a record; entries are taken modulo the given range [first, first + count).
    static call_record parse(const uint8_t* data, size_t size, int first = 0,
                             int count = entry_count)
    {
        call_record r;
        size_t pos = 0;
        auto byte = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
        unsigned idx = byte();
        idx |= unsigned(byte()) << 8;
        r.entry_no = first + int(idx % unsigned(count));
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
    auto s16 = [&](size_t i) -> int { return int16_t(uint16_t(u8(i) | (u8(i + 1) << 8))); };
    switch (t) {
    case vtype::FLOAT: return 8;
    case vtype::INTEGER: return 4;
    case vtype::ANY: return 8;
    case vtype::DATE: return 4;
    case vtype::TIME: return 3;
    case vtype::INTERVAL: return 8;
    case vtype::DECIMAL1: return 1;
    case vtype::CHAR: return std::string_view(e.sql) == "CHR" ? 1 : SQA_TIMESTAMP_LENGTH;
    case vtype::DECIMAL: return 2 + size_t(u8(0) / 2 + 1);
    case vtype::STRING: {
        int d = s16(0);
        return 4 + size_t(d > 0 ? d : 0);
    }
    case vtype::VARCHAR: {
        if (is_result) {
            // Results without a head of their own: the _LONG forms write at
            // most 32000 bytes; the others get the widest area the layout allows.
            std::string_view sql = e.sql;
            bool is_long = sql.size() > 5 && sql.substr(sql.size() - 5) == "_LONG";
            return 2 + size_t(is_long ? SQA_LONG_RESULT_CAPACITY : 32767);
        }
        int n = s16(0);
        return 2 + size_t(n > 0 ? n : 0);
    }
    }
    return 8;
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

// The expected message patterns for an entry point.
inline bool is_library_message(const entry& e, std::string_view text)
{
    std::string name = e.sql;
    std::string_view stem = e.stem;
    auto starts = [&](std::string_view p) { return text.substr(0, p.size()) == p; };
    if (text == "Division by zero in function POWER") return name == "POWER";
    for (const char* pattern : {"Domain error in function ", "Overflow error in function ",
                                "Result data too long for returned data type in function "}) {
        if (starts(pattern)) return text.substr(std::strlen(pattern)) == name;
    }
    for (const char* ord : {"1st", "2nd", "3rd", "4th"}) {
        std::string p = std::string("Invalid value of ") + ord + " argument for function ";
        if (!starts(p)) continue;
        std::string_view rest = text.substr(p.size());
        if (rest == name) return true;
        if (name == "STRTONUM" && ord[0] == '1') {
            const char* type = stem.find("_d") != std::string_view::npos   ? "DECIMAL"
                               : stem.find("_f") != std::string_view::npos ? "FLOAT"
                                                                           : "INTEGER";
            return rest == "STRTONUM with " + std::string(type);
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
    for (int i = 0; i < e.nargs; ++i) inds[size_t(i)] = (r.null_mask >> i) & 1 ? -1 : 0;
    std::unique_ptr<sqa_ind> ind(new sqa_ind(0x7777));
    std::unique_ptr<char[]> state(new char[5]);
    std::memcpy(state.get(), "?????", 5);
    std::unique_ptr<sqa_message> message(new sqa_message);
    std::memset(message.get(), 0xEE, sizeof(sqa_message));

    void* p[14];
    int k = 0;
    for (auto& a : args) p[k++] = a.bytes.get();
    p[k++] = result.bytes.get();
    for (int i = 0; i < e.nargs; ++i) p[k++] = &inds[size_t(i)];
    p[k++] = ind.get();
    p[k++] = state.get();
    p[k++] = nullptr;
    p[k++] = reinterpret_cast<void*>(uintptr_t{0x10});
    p[k++] = message.get();
    e.invoke(fn, p);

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
    if (leaves_state_untouched(e)) {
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

} // namespace sqatest

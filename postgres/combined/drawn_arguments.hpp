// What the PostgreSQL tests that compare calls draw: every PostgreSQL function
// of the extension with its entry in the list, and random arguments of every
// type with the edge values of each, written as SQL expressions (and as COPY
// fields). Shared by the combined-calls test and the cross-engine test.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pg_mapping.hpp"
#include "sqafn_host.h"

namespace sqafn_drawn {

using sqafn_pg::pg_type;
using sqafn_registry::entry;
using sqafn_registry::family;
using sqafn_registry::variant;
using sqafn_registry::vtype;

constexpr uint64_t default_seed = 20240309;

// ---- Random choices --------------------------------------------------------------

// Draws from one seeded generator, by arithmetic of its own, so that a seed
// gives the same run with any standard library.
struct random_source {
    std::mt19937_64 gen;

    uint64_t below(uint64_t n) { return gen() % n; }
    int between(int lo, int hi) { return lo + int(below(uint64_t(int64_t(hi) - lo + 1))); }
    bool chance(double p) { return double(gen() >> 11) * 0x1p-53 < p; }
    template <class T, size_t N>
    const T& pick(const T (&a)[N])
    {
        return a[below(N)];
    }
    template <class T>
    const T& pick(const std::vector<T>& v)
    {
        return v[below(v.size())];
    }
};

// ---- The functions -----------------------------------------------------------------

// A PostgreSQL function of the extension with its entry in the list.
struct function {
    sqafn_pg::pg_function pg;
    const entry* e;
    std::string name; // as a call names it: sqafn.round, leftstr

    // The results whose length the call writes (DAYNAME, NUMEDIT, the _long
    // forms) and the strings of a defined capacity (LEFTSTR, TRANSL, ...).
    bool variable_length() const { return e->result == vtype::VARCHAR; }
    bool fixed_capacity() const { return e->result == vtype::STRING; }
    bool immutable() const { return !pg.reads_settings; }
};

// Every PostgreSQL function of the extension, by the list.
std::vector<function> list_functions()
{
    std::vector<function> all;
    for (sqafn_pg::pg_function& f : sqafn_pg::functions()) {
        int i = sqafn_registry::entry_index("p_f_sqa_f" + f.symbol.substr(std::strlen("sqafn_")));
        if (i < 0) {
            std::fprintf(stderr, "%s: no entry point for %s\n", program_invocation_short_name,
                         f.symbol.c_str());
            std::exit(1);
        }
        std::string name = f.schema == "sqafn" ? "sqafn." + f.name : f.name;
        all.push_back({std::move(f), &sqafn_registry::entries[i], std::move(name)});
    }
    return all;
}

// ---- Argument values ---------------------------------------------------------------

// An argument value: the SQL expression that gives it and its field in COPY's
// text format. Long strings are written with repeat(), so that statements stay
// short; their COPY field holds every byte.
struct value {
    std::string sql;
    std::string copy;
};

// A value as drawn: the characters of a string (UTF-8, before the argument's
// encoding) or the input text of any other type; a long string is `count`
// copies of `unit` followed by `text`.
struct drawn {
    bool null = false;
    std::string text;
    std::string unit;
    int count = 0;
};

std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char ch : s) {
        if (ch == '\'') out += '\'';
        out += ch;
    }
    return out + "'";
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string copy_field(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
        }
    }
    return out;
}

// How an argument's characters become its bytes: text in the database
// encoding (UTF-8), and bytea by the variant: UTF-16 (big-endian) for the
// _c_utf16 and national forms, EBCDIK for the EBCDIK forms, else as they are.
enum class encoding { utf8, utf16, ebcdik, bytes };

encoding encoding_of(const function& f, int i)
{
    if (f.pg.args[i] != pg_type::bytea) return encoding::utf8;
    variant v = f.e->suffix;
    if (v == variant::c_utf16 || v == variant::n) return encoding::utf16;
    if (sqafn_registry::is_ebcdik(v)) return encoding::ebcdik;
    return encoding::bytes;
}

std::string utf16(const std::string& s)
{
    std::string out;
    auto unit = [&](uint32_t u) {
        out += char(u >> 8);
        out += char(u & 0xFF);
    };
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        i += n;
        if (cp < 0x10000) {
            unit(cp);
        } else {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// The host's own conversion, as the library's EBCDIK forms read it.
std::string ebcdik(const std::string& s)
{
    std::string out(s.size(), '\0');
    int32_t n = int32_t(out.size());
    p_f_sqa_pconv_charcode(s.data(), int32_t(s.size()), CS_SERVER, out.data(), &n, CS_EBCDIK);
    out.resize(size_t(n));
    return out;
}

std::string encoded(const std::string& s, encoding enc)
{
    switch (enc) {
    case encoding::utf16: return utf16(s);
    case encoding::ebcdik: return ebcdik(s);
    default: return s;
    }
}

value render(pg_type t, encoding enc, const drawn& d)
{
    std::string type = sqafn_pg::type_name(t);
    if (d.null) return {"NULL::" + type, "\\N"};
    std::string whole;
    for (int i = 0; i < d.count; ++i) whole += d.unit;
    whole += d.text;
    if (t == pg_type::bytea) {
        std::string unit = encoded(d.unit, enc), tail = encoded(d.text, enc);
        std::string sql = "'\\x" + hex(tail) + "'::bytea";
        if (d.count)
            sql = "(decode(repeat('" + hex(unit) + "', " + std::to_string(d.count) +
                  "), 'hex') || " + sql + ")";
        return {sql, "\\\\x" + hex(encoded(whole, enc))};
    }
    std::string sql = quoted(d.text) + "::" + type;
    if (d.count)
        sql = "(repeat(" + quoted(d.unit) + ", " + std::to_string(d.count) + ") || " + sql + ")";
    return {sql, copy_field(whole)};
}

// What a string argument is drawn as, by what the list says of the function:
// an edit pattern (NUMEDIT), a number text (STRTONUM), a timestamp text (the
// interval family), a piece of the first argument (the later string arguments
// of the string functions: what POSSTR looks for, what REPLACE or a trim
// removes), or any text.
enum class text_kind { any, pattern, number, timestamp, piece };

bool is_string(vtype t) { return t == vtype::STRING || t == vtype::VARCHAR; }

text_kind kind_of(const entry& e, int i)
{
    if (e.fam == family::numedit && i == 1) return text_kind::pattern;
    if (e.fam == family::strtonum && i == 0) return text_kind::number;
    if (e.fam == family::interval && is_string(e.args[i])) return text_kind::timestamp;
    if (i > 0 && sqafn_registry::domain_of(e.fam) == sqafn_registry::domain::string &&
        is_string(e.args[0]) && is_string(e.args[i]))
        return text_kind::piece;
    return text_kind::any;
}

// A numeric argument's declared precision and scale, when a call gives it one
// (p == 0: none).
struct typmod {
    int p = 0, s = 0;
    std::string cast() const
    {
        return p ? "::numeric(" + std::to_string(p) + "," + std::to_string(s) + ")" : "";
    }
};

// What values are drawn from besides random ones: the edges of each type and
// the texts that NUMEDIT, STRTONUM and the timestamp functions read.
// clang-format off
const char* const float_edges[] = {
    "0", "-0", "0.5", "-0.5", "1", "-1", "2.5", "3.141592653589793", "1e308", "-1e308", "Infinity",
    "-Infinity", "NaN", "710", "-745", "1e-320", "100", "0.1", "123456.789", "1e20",
    "-2147483648.5", "0.999999"};
// Bounds of positions and lengths, and the ends of the type.
const int integer_edges[] = {0, 1, -1, 32767, 32768, 32000, 32001, 65535, 255, 256, 2147483647,
                             -2147483647 - 1};
const char* const numeric_edges[] = {
    "999.5", "0.50", "-0.000", "-0", "NaN", "Infinity", "-Infinity",
    "99999999999999999999999999999999999999",
    "999999999999999999999999999999999999999", "0.00000000000000000000000000000000000001"};
// Year 0 (1 BC), which the library refuses, and years PostgreSQL has but a
// packed DATE has not.
const char* const date_edges[] = {
    "0001-01-01", "9999-12-31", "2024-02-29", "1900-02-28", "2000-02-29", "1582-10-10",
    "0001-06-15 BC", "0002-01-01 BC", "10000-01-01", "infinity", "-infinity"};
const char* const time_edges[] = {"00:00:00", "23:59:59", "24:00:00", "12:34:56.789", "23:59:60",
                                  "00:00:00.5"};
// The ends of 14 interval digits and of bigint, and groups out of their range.
const char* const interval_edges[] = {
    "0", "1", "-1", "100000000", "-990000", "1000000", "99999999999999", "-99999999999999",
    "100000000000000", "9223372036854775807", "-9223372036854775808", "60", "1300000000"};
// The largest value drawn for each group: years, months, days, hours, minutes, seconds.
const int interval_group_limits[] = {20, 14, 40, 30, 70, 70};
const char* const text_chars[] = {
    "a", "b", "c", "d", "e", "l", "o", "x", "y", "z", "A", "Q", " ", " ", "é", "ß", "日", "本",
    "語", "　", "😀", "0", "7", ",", ".", "-", "*", "'"};
const char* const text_words[] = {
    "abcdefghijklmnopqrstuvwxyz", "Hello, world", "  padded  ", "", " ", "a", "héllo wörld",
    "日本語日本", "日本語のテキスト　", "Ada Augusta King, Countess of Lovelace",
    "tab\tand\nnewline", "back\\slash", "quote'd", "😀 emoji 😀", "ÅÄÖ åäö", "aaaaaaaaaa",
    "abcabcabc"};
const char* const edit_patterns[] = {
    "9,999.99", "999", "99999.999", "\"$\"999", "E.2", "e.3", "+<999", ">999", "+999.99",
    "0000.00", "9-9", "", "-9.99", "999,999,999.99", "\"EUR \"9,999.99", "999.", ".99", "+>9,999",
    "-E.5", " E.0", "99999999999999999999", "9.9.9", "abc", "E.E", "\"unclosed"};
const char* const number_texts[] = {
    "  -12.555 ", "123", "1,234.5", "1e10", "-1.5E-3", "abc", "", " ", "0", "-0", "0.5", "- 7",
    "+3.25", "2147483647", "2147483648", "-2147483648", "1.5e308", "1e400", ".5", "5.", "12 34",
    "99999999999999999999999999999999999999", "999999999999999999999999999999999999999"};
const char* const timestamp_texts[] = {
    "2000-01-31 00:00:00", "2000-03-01 00:00:00", "9999-12-31 23:59:59", "0001-01-01 00:00:00",
    "0000-01-01 00:00:00", "2016-12-31 23:59:60", "2000-06-30 23:59:61", "2000-01-01T00:00:00",
    "2024-02-29 12:34:56", "2023-02-29 00:00:00", "2000-13-01 00:00:00", "",
    "2000-01-01 24:00:00", " 2000-01-01 00:00:00"};
// Long strings near the bounds: the longest argument and result (32767 bytes),
// one byte more, the capacity of the _long results (32000); each made of one
// character repeated.
const int long_lengths[] = {32767, 32768, 32766, 32000, 32001, 16384, 2000};
const char* const long_units[] = {"a", "é", "日", "😀", " ", "ab"};
// clang-format on

class value_source {
public:
    explicit value_source(random_source& rng) : rng_(rng) {}

    // A value for argument i of f, given the typmod of its call and what this
    // row gave the call's first argument.
    drawn draw(const function& f, int i, typmod tm, const drawn* first)
    {
        drawn d;
        if (rng_.chance(0.04)) {
            d.null = true;
            return d;
        }
        switch (f.pg.args[i]) {
        case pg_type::float8: d.text = draw_float(); break;
        case pg_type::int4: d.text = draw_integer(); break;
        case pg_type::numeric: d.text = draw_numeric(tm); break;
        case pg_type::date: d.text = draw_date(); break;
        case pg_type::time: d.text = draw_time(); break;
        case pg_type::int8: d.text = draw_interval(); break;
        case pg_type::text:
        case pg_type::bytea: d = draw_string(kind_of(*f.e, i), encoding_of(f, i), first); break;
        }
        return d;
    }

private:
    random_source& rng_;

    std::string digits(int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i) out += char('0' + rng_.below(10));
        return out;
    }

    std::string draw_float()
    {
        if (rng_.chance(0.4)) return rng_.pick(float_edges);
        int whole = rng_.between(-1000, 1000);
        return std::to_string(whole) + "." + digits(rng_.between(0, 4));
    }

    std::string draw_integer()
    {
        // Mostly positions and lengths a string or date function takes.
        if (rng_.chance(0.45)) return std::to_string(rng_.between(0, 12));
        if (rng_.chance(0.4)) return std::to_string(rng_.between(-2, 40));
        if (rng_.chance(0.4)) return std::to_string(rng_.between(-100000, 100000));
        return std::to_string(rng_.pick(integer_edges));
    }

    std::string draw_numeric(typmod tm)
    {
        if (rng_.chance(0.06)) return rng_.pick(numeric_edges);
        int whole, fraction;
        if (tm.p) {
            // Mostly values the declared type holds; now and then one digit
            // too many, which the cast refuses.
            int room = std::max(0, tm.p - tm.s);
            whole = rng_.chance(0.06) ? room + 1 : rng_.between(0, room);
            fraction = rng_.between(0, std::max(0, tm.s) + 1);
        } else if (rng_.chance(0.05)) {
            whole = rng_.between(30, 39);
            fraction = rng_.between(0, 39 - whole);
        } else {
            whole = rng_.between(0, 12);
            fraction = rng_.between(0, 8);
        }
        std::string out = rng_.chance(0.3) ? "-" : "";
        out += whole ? digits(whole) : "0";
        if (fraction) out += "." + digits(fraction);
        return out;
    }

    std::string draw_date()
    {
        if (rng_.chance(0.15)) return rng_.pick(date_edges);
        int year = rng_.chance(0.5) ? rng_.between(1900, 2100) : rng_.between(1, 9999);
        int month = rng_.between(1, 12);
        static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        int day = rng_.between(1, month == 2 && !leap ? 28 : days[month - 1]);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
        return buf;
    }

    std::string draw_time()
    {
        if (rng_.chance(0.15)) return rng_.pick(time_edges);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", rng_.between(0, 23), rng_.between(0, 59),
                      rng_.between(0, 59));
        return buf;
    }

    // Digit groups yyyymmddhhmmss with a sign, each group mostly zero and now
    // and then out of its range.
    std::string draw_interval()
    {
        if (rng_.chance(0.3)) return rng_.pick(interval_edges);
        long long v = 0;
        for (int limit : interval_group_limits)
            v = v * 100 + (rng_.chance(0.5) ? 0 : rng_.between(0, limit));
        return std::to_string(rng_.chance(0.3) ? -v : v);
    }

    std::string random_text(int max_chars)
    {
        std::string out;
        for (int n = rng_.between(0, max_chars); n > 0; --n) out += rng_.pick(text_chars);
        return out;
    }

    std::string draw_text(text_kind kind, const drawn* first)
    {
        if (rng_.chance(0.15)) kind = text_kind::any; // now and then anything, also there
        switch (kind) {
        case text_kind::pattern:
            if (rng_.chance(0.15)) return std::string(size_t(rng_.between(200, 300)), '9');
            return rng_.pick(edit_patterns);
        case text_kind::number:
            if (rng_.chance(0.5)) return rng_.pick(number_texts);
            return std::string(rng_.chance(0.2) ? " " : "") + (rng_.chance(0.3) ? "-" : "") +
                   digits(rng_.between(1, 10)) + (rng_.chance(0.5) ? "." + digits(3) : "");
        case text_kind::timestamp:
            if (rng_.chance(0.4)) return rng_.pick(timestamp_texts);
            return draw_date().substr(0, 10) + " " + draw_time().substr(0, 8);
        case text_kind::piece:
            if (first && !first->null && !first->count && rng_.chance(0.6)) {
                // A few characters of the first argument, cut at character boundaries.
                std::vector<size_t> starts;
                for (size_t i = 0; i <= first->text.size(); ++i)
                    if (i == first->text.size() || (first->text[i] & 0xC0) != 0x80)
                        starts.push_back(i);
                size_t a = rng_.below(starts.size());
                size_t b = std::min(starts.size() - 1, a + (rng_.chance(0.5) ? 1 : rng_.below(5)));
                return first->text.substr(starts[a], starts[b] - starts[a]);
            }
            break;
        default: break;
        }
        if (rng_.chance(0.5)) return rng_.pick(text_words);
        return random_text(30);
    }

    drawn draw_string(text_kind kind, encoding enc, const drawn* first)
    {
        drawn d;
        if (rng_.chance(0.04)) {
            int target = rng_.pick(long_lengths);
            d.unit = enc == encoding::ebcdik ? "A" : rng_.pick(long_units);
            int unit_bytes = int(encoded(d.unit, enc).size());
            int filler_bytes = enc == encoding::utf16 ? 2 : 1;
            d.count = target / unit_bytes;
            d.text = std::string(size_t((target - d.count * unit_bytes) / filler_bytes), 'z');
            return d;
        }
        if (enc == encoding::bytes && rng_.chance(0.1)) {
            // Bytes that no encoding reads as characters.
            for (int n = rng_.between(0, 12); n > 0; --n) d.text += char(rng_.below(256));
            return d;
        }
        d.text = draw_text(kind, first);
        return d;
    }
};

} // namespace sqafn_drawn

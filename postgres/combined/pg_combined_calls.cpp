// Calls of the extension's functions combined in one SELECT (over VALUES or a
// table), one PL/pgSQL loop, one BEFORE INSERT trigger over several inserts of
// a transaction and one COPY into a table with generated columns and
// expression indexes; every value, NULL and error is compared with the same
// call made alone on a connection of its own. A call's answer must never
// depend on which calls ran before it in the same plan, transaction or backend.
// The functions come from the entry-point list (every PostgreSQL name and
// signature of postgres/pg_mapping.hpp), the argument values are drawn for
// each type, and the seed is printed so that a run can be repeated.
//
//   pg_combined_calls [--seed N] <libpq connection string>
//
// Exit status 0 when every answer agrees, 1 with each mismatch reported.
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pg_mapping.hpp"
#include "sqafn_host.h"

namespace {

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
            std::fprintf(stderr, "pg_combined_calls: no entry point for %s\n", f.symbol.c_str());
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
    "999.5", "0.50", "-0.000", "NaN", "1e-38", "99999999999999999999999999999999999999",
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
    "-E.5", " E.0", "99999999999999999999"};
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

// ---- Answers -------------------------------------------------------------------------

// What a call gave: a value (its text output), NULL, or an error (SQLSTATE
// and message).
struct outcome {
    enum kind { value, null, error } kind = value;
    std::string text;

    bool operator==(const outcome&) const = default;
};

std::string shown(const std::string& s)
{
    constexpr size_t limit = 120;
    if (s.size() <= limit) return s;
    return s.substr(0, limit) + "... (" + std::to_string(s.size()) + " bytes)";
}

std::string describe(const outcome& o)
{
    switch (o.kind) {
    case outcome::null: return "NULL";
    case outcome::error: return "ERROR " + o.text;
    default: return "'" + shown(o.text) + "'";
    }
}

using result = std::unique_ptr<PGresult, decltype(&PQclear)>;

outcome error_of(const PGresult* r)
{
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    return {outcome::error, std::string(state ? state : "?????") + ": " + (message ? message : "")};
}

outcome value_of(const PGresult* r, int row, int column)
{
    if (PQgetisnull(r, row, column)) return {outcome::null, ""};
    return {outcome::value,
            std::string(PQgetvalue(r, row, column), size_t(PQgetlength(r, row, column)))};
}

bool failed(const PGresult* r)
{
    ExecStatusType s = PQresultStatus(r);
    return s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK && s != PGRES_COPY_IN;
}

// The settings a call runs under.
struct settings {
    bool overflow_null = false, leap_seconds = false;

    const char* overflow() const { return overflow_null ? "null" : "error"; }
    const char* leap() const { return leap_seconds ? "on" : "off"; }
    bool operator==(const settings&) const = default;
};

class connection {
public:
    explicit connection(const char* conninfo) : c_(PQconnectdb(conninfo))
    {
        if (PQstatus(c_) != CONNECTION_OK) {
            std::fprintf(stderr, "pg_combined_calls: cannot connect (%s): %s", conninfo,
                         PQerrorMessage(c_));
            std::exit(1);
        }
        PQsetNoticeProcessor(
            c_, [](void*, const char*) {}, nullptr);
        must("SET datestyle = ISO");
        must("SET client_encoding = UTF8");
        // The settings are defined, and SET checked, once the module is loaded.
        must("LOAD 'sqafn'");
        must("SET sqafn.overflow = 'error'");
        must("SET sqafn.leap_seconds = 'off'");
    }
    ~connection() { PQfinish(c_); }
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    result run(const std::string& sql) { return {PQexec(c_, sql.c_str()), &PQclear}; }

    // A statement of the test's own, which must succeed.
    void must(const std::string& sql)
    {
        result r = run(sql);
        if (failed(r.get())) {
            std::fprintf(stderr, "pg_combined_calls: %s\nfailed: %s", shown(sql).c_str(),
                         PQresultErrorMessage(r.get()));
            std::exit(1);
        }
    }

    // Sends COPY data and ends it; the COPY's final result.
    result copy_in(const std::string& copy, const std::string& data)
    {
        result r = run(copy);
        if (PQresultStatus(r.get()) != PGRES_COPY_IN) return r;
        if (PQputCopyData(c_, data.data(), int(data.size())) != 1 ||
            PQputCopyEnd(c_, nullptr) != 1) {
            std::fprintf(stderr, "pg_combined_calls: COPY: %s", PQerrorMessage(c_));
            std::exit(1);
        }
        result last{PQgetResult(c_), &PQclear};
        while (PGresult* more = PQgetResult(c_)) PQclear(more);
        return last;
    }

    // The session's settings.
    void use(settings s)
    {
        if (s == current_) return;
        must(std::string("SET sqafn.overflow = '") + s.overflow() + "'");
        must(std::string("SET sqafn.leap_seconds = '") + s.leap() + "'");
        current_ = s;
    }

private:
    PGconn* c_;
    settings current_;
};

// The answers of calls made alone, one statement each, on a connection that
// makes no other call; each (call, settings) asked once.
class alone {
public:
    explicit alone(const char* conninfo) : c_(conninfo) {}

    const outcome& answer(const std::string& call, settings s)
    {
        std::string key = std::string(s.overflow()) + " " + s.leap() + " " + call;
        auto it = known_.find(key);
        if (it != known_.end()) return it->second;
        c_.use(s);
        result r = c_.run("SELECT " + call);
        outcome o = failed(r.get()) ? error_of(r.get()) : value_of(r.get(), 0, 0);
        // A call that PostgreSQL cannot even make (no such function, a
        // syntax error) is a fault of this test, which would otherwise find
        // the same error everywhere and agree.
        if (o.kind == outcome::error && o.text.compare(0, 2, "42") == 0) {
            std::fprintf(stderr, "pg_combined_calls: SELECT %s\nfailed: %s\n", call.c_str(),
                         o.text.c_str());
            std::exit(1);
        }
        return known_.emplace(key, std::move(o)).first->second;
    }
    size_t calls() const { return known_.size(); }

private:
    connection c_;
    std::map<std::string, outcome> known_;
};

// ---- Statements --------------------------------------------------------------------

// One call in a statement: a function and, for each numeric argument, the
// declared type its call casts it to (as a column of that type gives it).
struct site {
    const function* fn;
    std::vector<typmod> typmods;

    // The call, with the expression `argument(i)` for each argument.
    template <class F>
    std::string call(F argument) const
    {
        std::string out = fn->name + "(";
        for (size_t i = 0; i < typmods.size(); ++i) {
            std::string a = argument(int(i));
            out += (i ? ", " : "") + (typmods[i].p ? "(" + a + ")" + typmods[i].cast() : a);
        }
        return out + ")";
    }
    // Argument i of this site, as a column: a<site>_<i>.
    static std::string column(int s, int i)
    {
        return "a" + std::to_string(s) + "_" + std::to_string(i);
    }
    std::string call_on(int s, const std::string& prefix) const
    {
        return call([&](int i) { return prefix + column(s, i); });
    }
};

struct row {
    int id;
    settings set;
    std::vector<std::vector<value>> args; // [site][argument]
    std::vector<const outcome*> want;     // [site]: the call made alone
};

struct statement {
    std::vector<site> sites;
    std::vector<row> rows;
    bool settings_per_row = false;

    std::string call_alone(const row& r, int s) const
    {
        return sites[size_t(s)].call([&](int i) { return r.args[size_t(s)][size_t(i)].sql; });
    }
    // The columns id, o and l (the row's settings) and the arguments, with types.
    std::string column_list(bool with_types) const
    {
        std::string out = with_types ? "id integer, o text, l text" : "id, o, l";
        for (size_t s = 0; s < sites.size(); ++s)
            for (size_t i = 0; i < sites[s].typmods.size(); ++i)
                out += ", " + site::column(int(s), int(i)) +
                       (with_types ? std::string(" ") + sqafn_pg::type_name(sites[s].fn->pg.args[i])
                                   : "");
        return out;
    }
    std::string row_values(const row& r) const
    {
        std::string out =
            "(" + std::to_string(r.id) + ", '" + r.set.overflow() + "', '" + r.set.leap() + "'";
        for (const auto& site_args : r.args)
            for (const value& v : site_args) out += ", " + v.sql;
        return out + ")";
    }
    std::string values_list() const
    {
        std::string out;
        for (const row& r : rows) out += (out.empty() ? "" : ", ") + row_values(r);
        return out;
    }
};

// The first call, in the order PostgreSQL makes them (row after row, a row's
// calls left to right), whose answer is an error, among the sites [from, to).
std::optional<std::pair<size_t, size_t>> first_error(const statement& st, size_t from, size_t to)
{
    for (size_t r = 0; r < st.rows.size(); ++r)
        for (size_t s = from; s < to; ++s)
            if (st.rows[r].want[s]->kind == outcome::error) return std::make_pair(r, s);
    return std::nullopt;
}

// Counts what is compared and reports each disagreement.
class checker {
public:
    long statements = 0, rows = 0, calls = 0, mismatches = 0;
    long answers[3] = {}; // the values, NULLs and errors among the calls compared
    std::map<std::string, long> forms;

    void begin(const std::string& form, const std::string& sql)
    {
        form_ = form;
        sql_ = sql;
        ++statements;
        ++forms[form];
    }
    // A call's answer in the statement against its answer alone.
    void same(const statement& st, size_t r, size_t s, const outcome& got)
    {
        ++calls;
        const outcome& want = *st.rows[r].want[s];
        ++answers[want.kind];
        if (want == got) return;
        report("row " + std::to_string(r + 1) + ", call " + std::to_string(s + 1) + ": SELECT " +
                   st.call_alone(st.rows[r], int(s)),
               describe(want), describe(got));
    }
    // The statement's error (none: it succeeded) against the error of its
    // first failing call made alone.
    void same_error(const statement& st, std::optional<std::pair<size_t, size_t>> want,
                    const std::optional<outcome>& got)
    {
        ++calls;
        std::string got_text = got ? describe(*got) : "no error";
        if (!want) {
            report("every call alone gives a value", "no error", got_text);
            return;
        }
        const outcome& expected = *st.rows[want->first].want[want->second];
        ++answers[outcome::error];
        if (got && *got == expected) return;
        report("the first failing call, row " + std::to_string(want->first + 1) + ", call " +
                   std::to_string(want->second + 1) + ": SELECT " +
                   st.call_alone(st.rows[want->first], int(want->second)),
               describe(expected), got_text);
    }
    void report(const std::string& what, const std::string& want, const std::string& got)
    {
        ++mismatches;
        ++kinds_["expected " + shown(want) + ", got " + shown(got)];
        if (mismatches > 25) return;
        std::printf(
            "MISMATCH in %s statement %ld: %s\n  expected %s\n  got      %s\n  statement: %s\n",
            form_.c_str(), statements, what.c_str(), want.c_str(), got.c_str(),
            shown_statement().c_str());
    }
    void summary() const
    {
        if (mismatches > 25) std::printf("(%ld more mismatches not shown)\n", mismatches - 25);
        for (const auto& [kind, n] : kinds_) std::printf("%6ld x %s\n", n, kind.c_str());
    }

private:
    std::string form_, sql_;
    std::map<std::string, long> kinds_;

    std::string shown_statement() const
    {
        return sql_.size() <= 4000 ? sql_ : sql_.substr(0, 4000) + "...";
    }
};

// ---- Drawing statements ------------------------------------------------------------

class statement_source {
public:
    statement_source(random_source& rng, const std::vector<function>& fns, alone& oracle)
        : rng_(rng), fns_(fns), oracle_(oracle), values_(rng)
    {
    }

    // n calls: half of the statements alternate functions with a result of
    // variable length and strings of a fixed capacity, the others take any.
    std::vector<site> sites(int n, bool immutable_only)
    {
        std::vector<const function*> any, variable, fixed;
        for (const function& f : fns_) {
            if (immutable_only && !f.immutable()) continue;
            any.push_back(&f);
            if (f.variable_length()) variable.push_back(&f);
            if (f.fixed_capacity()) fixed.push_back(&f);
        }
        bool alternate = rng_.chance(0.5);
        size_t phase = rng_.below(2);
        std::vector<site> out;
        for (int k = 0; k < n; ++k) {
            const function* f = !alternate             ? rng_.pick(any)
                                : (k + phase) % 2 == 0 ? rng_.pick(variable)
                                                       : rng_.pick(fixed);
            site s{f, {}};
            for (pg_type t : f->pg.args) {
                typmod tm;
                // STRTONUM's type argument mostly declares its result's precision and scale.
                bool target = f->e->rule == sqafn_registry::result_rule::NAMED;
                if (t == pg_type::numeric && rng_.chance(target ? 0.7 : 0.5)) {
                    tm.p = rng_.chance(0.04) ? rng_.between(39, 45) : rng_.between(1, 38);
                    tm.s = rng_.chance(0.03) ? -rng_.between(1, 3)
                                             : rng_.between(0, std::min(tm.p, 12));
                }
                s.typmods.push_back(tm);
            }
            out.push_back(std::move(s));
        }
        return out;
    }

    // Up to max_rows rows of values for the sites, with the answers alone.
    // Most statements keep only the rows whose calls all give a value, so that
    // their later rows are reached; the others keep their errors.
    statement rows(std::vector<site> sites, int max_rows, bool settings_per_row)
    {
        statement st{std::move(sites), {}, settings_per_row};
        settings common = draw_settings();
        int n = rng_.between(max_rows, 3 * max_rows);
        for (int r = 0; r < n; ++r) {
            row w{r + 1, settings_per_row ? draw_settings() : common, {}, {}};
            for (size_t s = 0; s < st.sites.size(); ++s) {
                const site& c = st.sites[s];
                std::vector<value> args;
                std::optional<drawn> first;
                for (size_t i = 0; i < c.typmods.size(); ++i) {
                    drawn d = values_.draw(*c.fn, int(i), c.typmods[i], first ? &*first : nullptr);
                    args.push_back(render(c.fn->pg.args[i], encoding_of(*c.fn, int(i)), d));
                    if (i == 0) first = d;
                }
                w.args.push_back(std::move(args));
            }
            for (size_t s = 0; s < st.sites.size(); ++s)
                w.want.push_back(&oracle_.answer(st.call_alone(w, int(s)), w.set));
            st.rows.push_back(std::move(w));
        }
        std::vector<row> clean;
        for (const row& w : st.rows)
            if (std::none_of(w.want.begin(), w.want.end(),
                             [](const outcome* o) { return o->kind == outcome::error; }))
                clean.push_back(w);
        if (clean.size() >= 2 && rng_.chance(0.7)) st.rows = std::move(clean);
        if (st.rows.size() > size_t(max_rows)) st.rows.resize(size_t(max_rows));
        for (size_t r = 0; r < st.rows.size(); ++r) st.rows[r].id = int(r + 1);
        return st;
    }

private:
    random_source& rng_;
    const std::vector<function>& fns_;
    alone& oracle_;
    value_source values_;

    settings draw_settings() { return {rng_.chance(0.5), rng_.chance(0.5)}; }
};

// ---- The forms -----------------------------------------------------------------------

// One SELECT over a VALUES list or a table: every row's calls, left to right,
// after (in some statements) setting the row's settings with set_config.
void run_select(connection& c, checker& k, const statement& st, bool from_table, int number)
{
    std::string source = "(VALUES " + st.values_list() + ") AS t(" + st.column_list(false) + ")";
    std::string setup;
    if (from_table) {
        std::string table = "select_" + std::to_string(number);
        setup = "CREATE TEMP TABLE " + table + " (" + st.column_list(true) + ");\nINSERT INTO " +
                table + " VALUES " + st.values_list() + ";\n";
        c.must("CREATE TEMP TABLE " + table + " (" + st.column_list(true) + ")");
        c.must("INSERT INTO " + table + " VALUES " + st.values_list());
        source = table + " AS t";
    }
    std::string sql = "SELECT ";
    if (st.settings_per_row)
        sql += "set_config('sqafn.overflow', t.o, true) || set_config('sqafn.leap_seconds', t.l, "
               "true), ";
    for (size_t s = 0; s < st.sites.size(); ++s)
        sql += (s ? ", " : "") + st.sites[s].call_on(int(s), "t.");
    sql += " FROM " + source;
    k.begin(from_table ? "SELECT over a table" : "SELECT over VALUES", setup + sql);
    if (!st.settings_per_row) c.use(st.rows[0].set);

    result r = c.run(sql);
    auto want_error = first_error(st, 0, st.sites.size());
    if (failed(r.get()) || want_error) {
        k.same_error(st, want_error,
                     failed(r.get()) ? std::optional(error_of(r.get())) : std::nullopt);
    } else {
        int skip = st.settings_per_row ? 1 : 0;
        for (size_t w = 0; w < st.rows.size() && w < size_t(PQntuples(r.get())); ++w) {
            ++k.rows;
            for (size_t s = 0; s < st.sites.size(); ++s)
                k.same(st, w, s, value_of(r.get(), int(w), int(s) + skip));
        }
        if (size_t(PQntuples(r.get())) != st.rows.size())
            k.report("the number of rows", std::to_string(st.rows.size()),
                     std::to_string(PQntuples(r.get())));
    }
    if (from_table) c.must("DROP TABLE select_" + std::to_string(number));
}

// A DO block whose loop makes every call of a row in turn, each an assignment
// (a PL/pgSQL expression kept for the whole loop), after SET LOCAL of the
// row's settings in some statements. The answers go to a table at the end.
void run_plpgsql(connection& c, checker& k, const statement& st)
{
    std::string sql = "DO $body$\nDECLARE\n  t record;\n  answers text[] := '{}';\nBEGIN\n"
                      "  FOR t IN SELECT * FROM (VALUES " +
                      st.values_list() + ") AS v(" + st.column_list(false) + ") LOOP\n";
    if (st.settings_per_row)
        sql += "    IF t.o = 'null' THEN SET LOCAL sqafn.overflow = 'null'; "
               "ELSE SET LOCAL sqafn.overflow = 'error'; END IF;\n"
               "    IF t.l = 'on' THEN SET LOCAL sqafn.leap_seconds = on; "
               "ELSE SET LOCAL sqafn.leap_seconds = off; END IF;\n";
    for (size_t s = 0; s < st.sites.size(); ++s)
        sql += "    answers := answers || (" + st.sites[s].call_on(int(s), "t.") + ")::text;\n";
    sql += "  END LOOP;\n  INSERT INTO loop_answers SELECT n, a FROM unnest(answers) WITH "
           "ORDINALITY AS u(a, n);\n"
           "END\n$body$";
    k.begin("PL/pgSQL loop", sql);
    if (!st.settings_per_row) c.use(st.rows[0].set);

    c.must("TRUNCATE loop_answers");
    result r = c.run(sql);
    auto want_error = first_error(st, 0, st.sites.size());
    if (failed(r.get()) || want_error) {
        k.same_error(st, want_error,
                     failed(r.get()) ? std::optional(error_of(r.get())) : std::nullopt);
        return;
    }
    result got = c.run("SELECT a FROM loop_answers ORDER BY n");
    size_t n = size_t(PQntuples(got.get()));
    if (n != st.rows.size() * st.sites.size()) {
        k.report("the number of answers", std::to_string(st.rows.size() * st.sites.size()),
                 std::to_string(n));
        return;
    }
    for (size_t w = 0, i = 0; w < st.rows.size(); ++w) {
        ++k.rows;
        for (size_t s = 0; s < st.sites.size(); ++s, ++i)
            k.same(st, w, s, value_of(got.get(), int(i), 0));
    }
}

// A BEFORE INSERT trigger that makes every call of the row inserted, over one
// insert a row in one transaction, with SET LOCAL of the row's settings before
// each insert in some statements.
void run_trigger(connection& c, checker& k, const statement& st, int number)
{
    std::string table = "trigger_" + std::to_string(number);
    std::string answers;
    std::string create = "CREATE TABLE " + table + " (" + st.column_list(true);
    std::string body =
        "CREATE FUNCTION " + table + "() RETURNS trigger LANGUAGE plpgsql AS $body$\nBEGIN\n";
    for (size_t s = 0; s < st.sites.size(); ++s) {
        std::string r = "r" + std::to_string(s);
        create += ", " + r + " " + sqafn_pg::type_name(st.sites[s].fn->pg.result);
        answers += (s ? ", " : "") + r;
        body += "  NEW." + r + " := " + st.sites[s].call_on(int(s), "NEW.") + ";\n";
    }
    create += ")";
    body += "  RETURN NEW;\nEND\n$body$";
    std::string trigger = "CREATE TRIGGER " + table + " BEFORE INSERT ON " + table +
                          " FOR EACH ROW EXECUTE FUNCTION " + table + "()";
    std::vector<std::string> inserts;
    for (const row& w : st.rows) {
        std::string insert;
        if (st.settings_per_row)
            insert = std::string("SET LOCAL sqafn.overflow = '") + w.set.overflow() +
                     "'; SET LOCAL sqafn.leap_seconds = '" + w.set.leap() + "'; ";
        inserts.push_back(insert + "INSERT INTO " + table + " (" + st.column_list(false) +
                          ") VALUES " + st.row_values(w));
    }
    std::string shown = create + ";\n" + body + ";\n" + trigger + ";\nBEGIN;\n";
    for (const std::string& i : inserts) shown += i + ";\n";
    k.begin("BEFORE INSERT trigger", shown + "COMMIT;");
    if (!st.settings_per_row) c.use(st.rows[0].set);

    c.must(create);
    c.must(body);
    c.must(trigger);
    c.must("BEGIN");
    auto want_error = first_error(st, 0, st.sites.size());
    std::optional<outcome> got_error;
    for (const std::string& insert : inserts) {
        result r = c.run(insert);
        if (failed(r.get())) {
            got_error = error_of(r.get());
            break;
        }
    }
    c.must(got_error ? "ROLLBACK" : "COMMIT");
    if (got_error || want_error) {
        k.same_error(st, want_error, got_error);
    } else {
        result got = c.run("SELECT " + answers + " FROM " + table + " ORDER BY id");
        for (size_t w = 0; w < st.rows.size(); ++w) {
            ++k.rows;
            for (size_t s = 0; s < st.sites.size(); ++s)
                k.same(st, w, s, value_of(got.get(), int(w), int(s)));
        }
    }
    c.must("DROP TABLE " + table);
    c.must("DROP FUNCTION " + table + "()");
}

// COPY into a table whose generated columns make the first calls and whose
// expression indexes make the others (the functions IMMUTABLE, as both need).
// COPY computes the generated columns row by row and adds index entries in
// batches, so where both kinds fail the error is the first of either kind.
void run_copy(connection& c, checker& k, const statement& st, size_t generated, int number)
{
    std::string table = "copy_" + std::to_string(number);
    std::string create = "CREATE TABLE " + table + " (" + st.column_list(true);
    std::string answers;
    for (size_t s = 0; s < generated; ++s) {
        std::string g = "g" + std::to_string(s);
        create += ", " + g + " " + sqafn_pg::type_name(st.sites[s].fn->pg.result) +
                  " GENERATED ALWAYS AS (" + st.sites[s].call_on(int(s), "") + ") STORED";
        answers += (s ? ", " : "") + g;
    }
    create += ")";
    std::vector<std::string> indexes;
    for (size_t s = generated; s < st.sites.size(); ++s) {
        // A btree entry holds at most about 2700 bytes; a hash index any key.
        bool long_key = std::any_of(st.rows.begin(), st.rows.end(), [&](const row& w) {
            return w.want[s]->kind == outcome::value && w.want[s]->text.size() > 1000;
        });
        indexes.push_back("CREATE INDEX " + table + "_" + std::to_string(s) + " ON " + table +
                          (long_key ? " USING hash" : "") + " ((" +
                          st.sites[s].call_on(int(s), "") + "))");
    }
    std::string copy = "COPY " + table + " (" + st.column_list(false) + ") FROM STDIN";
    std::string data;
    for (const row& w : st.rows) {
        data += std::to_string(w.id) + "\t" + w.set.overflow() + "\t" + w.set.leap();
        for (const auto& site_args : w.args)
            for (const value& v : site_args) data += "\t" + v.copy;
        data += "\n";
    }
    std::string shown = create + ";\n";
    for (const std::string& i : indexes) shown += i + ";\n";
    shown += copy + ";  -- rows:";
    for (const row& w : st.rows) shown += "\n  " + st.row_values(w);
    k.begin("COPY FROM", shown);
    c.use(st.rows[0].set);

    c.must(create);
    for (const std::string& i : indexes) c.must(i);
    result r = c.copy_in(copy, data);
    auto in_columns = first_error(st, 0, generated),
         in_indexes = first_error(st, generated, st.sites.size());
    if (failed(r.get()) || in_columns || in_indexes) {
        std::optional<outcome> got;
        if (failed(r.get())) got = error_of(r.get());
        auto want = in_columns ? in_columns : in_indexes;
        if (in_columns && in_indexes && got == *st.rows[in_indexes->first].want[in_indexes->second])
            want = in_indexes;
        k.same_error(st, want, got);
    } else {
        result got = c.run("SELECT " + answers + " FROM " + table + " ORDER BY id");
        for (size_t w = 0; w < st.rows.size(); ++w) {
            ++k.rows;
            for (size_t s = 0; s < generated; ++s)
                k.same(st, w, s, value_of(got.get(), int(w), int(s)));
        }
        // Each row is found through each index by its value alone.
        c.must("SET enable_seqscan = off");
        for (size_t s = generated; s < st.sites.size(); ++s) {
            std::string key = st.sites[s].call_on(int(s), "");
            std::string type = sqafn_pg::type_name(st.sites[s].fn->pg.result);
            bool plan_checked = false;
            for (size_t w = 0; w < st.rows.size(); ++w) {
                const outcome& want = *st.rows[w].want[s];
                if (want.kind != outcome::value) continue;
                std::string lookup = "SELECT id FROM " + table + " WHERE " + key + " = " +
                                     quoted(want.text) + "::" + type;
                if (!plan_checked) {
                    result plan = c.run("EXPLAIN (COSTS OFF) " + lookup);
                    std::string text;
                    for (int i = 0; i < PQntuples(plan.get()); ++i)
                        text += PQgetvalue(plan.get(), i, 0);
                    std::string index = table + "_" + std::to_string(s);
                    if (text.find(index) == std::string::npos)
                        k.report("the plan of " + lookup, "a scan of " + index, text);
                    plan_checked = true;
                }
                result found = c.run(lookup);
                ++k.calls;
                ++k.answers[outcome::value];
                bool has = false;
                for (int i = 0; i < PQntuples(found.get()); ++i)
                    has |= std::atoi(PQgetvalue(found.get(), i, 0)) == st.rows[w].id;
                if (!has)
                    k.report("row " + std::to_string(w + 1) + " through the index on " + key +
                                 ": " + lookup,
                             "the row found",
                             failed(found.get()) ? describe(error_of(found.get())) : "not found");
            }
        }
        c.must("RESET enable_seqscan");
    }
    c.must("DROP TABLE " + table);
}

} // namespace

int main(int argc, char** argv)
{
    uint64_t seed = default_seed;
    const char* conninfo = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            conninfo = argv[i];
    }
    if (!conninfo) {
        std::fprintf(stderr, "usage: pg_combined_calls [--seed N] <libpq connection string>\n");
        return 2;
    }
    std::printf("pg_combined_calls: seed %llu (pass --seed %llu, or SQAFN_COMBINED_SEED=%llu to "
                "the script, to repeat this run)\n",
                (unsigned long long)seed, (unsigned long long)seed, (unsigned long long)seed);
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();

    random_source rng{std::mt19937_64(seed)};
    std::vector<function> fns = list_functions();
    connection c(conninfo);
    alone oracle(conninfo);
    statement_source draw(rng, fns, oracle);
    checker k;
    c.must("CREATE TEMP TABLE loop_answers (n bigint, a text)");

    // The forms in a shuffled order, so that each runs after any other in the
    // same backend.
    enum form { select_values, select_table, plpgsql, trigger, copy };
    std::vector<form> order;
    auto add = [&](form f, int n) { order.insert(order.end(), size_t(n), f); };
    add(select_values, 1200);
    add(select_table, 300);
    add(plpgsql, 500);
    add(trigger, 250);
    add(copy, 250);
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.below(i)]);

    int number = 0;
    for (form f : order) {
        ++number;
        switch (f) {
        case select_values:
        case select_table: {
            statement st = draw.rows(draw.sites(rng.between(2, 6), false), 10, rng.chance(0.25));
            run_select(c, k, st, f == select_table, number);
            break;
        }
        case plpgsql:
            run_plpgsql(c, k, draw.rows(draw.sites(rng.between(2, 5), false), 8, rng.chance(0.5)));
            break;
        case trigger:
            run_trigger(c, k, draw.rows(draw.sites(rng.between(2, 4), false), 6, rng.chance(0.5)),
                        number);
            break;
        case copy: {
            // One or two of the calls index the table, the others are its
            // generated columns; a call without arguments (PI) is a constant,
            // which an index cannot be asked for, so it is a column.
            std::vector<site> sites = draw.sites(rng.between(2, 5), true);
            auto constants = std::stable_partition(sites.begin(), sites.end(),
                                                   [](const site& s) { return s.typmods.empty(); });
            size_t generated = std::max(size_t(constants - sites.begin()),
                                        sites.size() - size_t(rng.between(1, 2)));
            run_copy(c, k, draw.rows(std::move(sites), 12, false), generated, number);
            break;
        }
        }
    }

    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    k.summary();
    std::printf("pg_combined_calls: seed %llu: %ld statements (", (unsigned long long)seed,
                k.statements);
    const char* sep = "";
    for (const auto& [form, n] : k.forms) {
        std::printf("%s%ld %s", sep, n, form.c_str());
        sep = ", ";
    }
    std::printf("), %ld rows, %ld calls compared (%ld values, %ld NULLs, %ld errors) with %zu "
                "calls made alone, %ld mismatches, %.1f s\n",
                k.rows, k.calls, k.answers[outcome::value], k.answers[outcome::null],
                k.answers[outcome::error], oracle.calls(), k.mismatches, seconds);
    return k.mismatches ? 1 : 0;
}

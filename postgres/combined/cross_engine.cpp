// The same calls through the C entry points (the call builder), SQLite (the
// loadable extension), PostgreSQL (the extension, over libpq) and DuckDB (the
// extension, in DuckDB's own library), compared: every value, NULL and library
// message must agree after each engine's documented mapping, and a refusal of
// one front end must be a refusal of the others. Every PostgreSQL function of
// postgres/pg_mapping.hpp is called with random arguments and edge values,
// each under the four settings (overflow error or null, leap seconds off or
// on). DuckDB's answers are compared with the C call as the DuckDB front end
// lays it out (duckdb/README.md, "Values": a DECIMAL exact in its own
// precision and scale, a DECIMAL result in DECIMAL(38,10)); some
// calls give DuckDB the types only it has (BIGINT, also outside 32 bits,
// TIMESTAMP, BLOB for a multibyte form). The seed is printed.
//
//   cross_engine [--seed N] [--draws N] [--duckdb <sqafn.duckdb_extension> |
//                --without-duckdb <reason>] <libsqafn_sqlite.so> <libpq connection string>
//
// Exit status 0 when the engines agree, 1 with each difference reported.
#include <libpq-fe.h>
#include <sqlite3.h>
#ifdef SQAFN_CROSS_DUCKDB
#  include <duckdb.h>

#  include "duckdb_types.hpp"
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "call_builder.hpp"
#include "drawn_arguments.hpp"
#include "pg_session.hpp"
#include "pg_mapping.hpp"
#include "sqafn_codec.h"
#include "sqahost_control.h"

namespace {

using namespace sqafn_drawn;

// ---- Answers -------------------------------------------------------------------------

// What one engine answered, after its documented mapping: a value (as text:
// a float as %.17g of its double, bytes as they are), NULL, a library failure
// (its message) or a refusal of the front end (its own wording, not compared).
struct outcome {
    enum kind { value, null, library, refusal, none } kind = none;
    std::string text;
};

std::string shown(const std::string& s)
{
    constexpr size_t limit = 100;
    std::string out;
    for (unsigned char c : s.substr(0, limit)) {
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    if (s.size() > limit) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

std::string describe(const outcome& o)
{
    switch (o.kind) {
    case outcome::null: return "NULL";
    case outcome::library: return "library error \"" + o.text + "\"";
    case outcome::refusal: return "refused (" + shown(o.text) + ")";
    case outcome::none: return "not called";
    default: return "'" + shown(o.text) + "'";
    }
}

std::string float_text(double v)
{
    if (std::isnan(v)) return "NaN";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A DECIMAL zero is written without a sign by both front ends.
std::string unsigned_zero(std::string s)
{
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string unhex(const char* s, size_t n)
{
    std::string out;
    auto nib = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (size_t i = 2; i + 1 < n; i += 2) out += char(nib(s[i]) << 4 | nib(s[i + 1]));
    return out;
}

// A date as the library's years count it: PostgreSQL's 'YYYY-MM-DD BC' is
// year 1 - YYYY, so 1 BC is year 0 ('0000-MM-DD'); other texts as they are.
std::string date_as_held(const std::string& t)
{
    if (t.size() != 13 || t.compare(10, 3, " BC") != 0) return t;
    int year = 1 - std::atoi(t.substr(0, 4).c_str());
    if (year < 0) return t;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", year);
    return buf + t.substr(4, 6);
}

// The value text of a result of PostgreSQL type t, however the engine gave it.
std::string normalized(pg_type t, std::string text)
{
    if (t == pg_type::date) return date_as_held(text);
    if (t == pg_type::float8) return float_text(std::strtod(text.c_str(), nullptr));
    if (t == pg_type::numeric) return unsigned_zero(text);
    return text;
}

struct settings {
    bool overflow_null = false, leap_seconds = false;
    const char* overflow() const { return overflow_null ? "null" : "error"; }
    const char* leap() const { return leap_seconds ? "on" : "off"; }
    std::string name() const
    {
        return std::string("overflow ") + overflow() + ", leap seconds " + leap();
    }
};

// One call's arguments as drawn, with what STRTONUM's type argument stands
// for, and the DuckDB types of the call where DuckDB has more than one.
struct call_args {
    std::vector<drawn> args;
    typmod tm;                   // STRTONUM_D's result type
    bool duck_bigint = false;    // the INTEGER arguments as BIGINT
    bool duck_timestamp = false; // the timestamp texts as TIMESTAMP
    bool duck_blob = false;      // a multibyte form's text, by its suffixed name, as BLOB
    int duck_float_name = 0;     // STRTONUM(x, 'FLOAT'): which way the FLOAT form is asked for
    // Values only DuckDB has (a BIGINT outside 32 bits): DuckDB and C alone.
    bool duck_only = false;
};

std::string whole(const drawn& d)
{
    std::string s;
    for (int i = 0; i < d.count; ++i) s += d.unit;
    return s + d.text;
}

bool is_strtonum_type(const function& f, int i) { return f.e->fam == family::strtonum && i == 1; }

std::string describe_args(const function& f, const call_args& a)
{
    std::string out;
    for (size_t i = 0; i < a.args.size(); ++i) {
        const drawn& d = a.args[i];
        out += i ? ", " : "";
        if (d.null) {
            out += "NULL";
        } else if (is_strtonum_type(f, int(i))) {
            out += f.pg.result == pg_type::numeric
                       ? "DECIMAL(" + std::to_string(a.tm.p) + "," + std::to_string(a.tm.s) + ")"
                   : f.pg.result == pg_type::float8 ? "FLOAT"
                                                    : "INTEGER";
        } else if (d.count) {
            out += std::to_string(d.count) + " x '" + shown(d.unit) + "' || '" + shown(d.text) +
                   "' (" + std::to_string(whole(d).size()) + " bytes)";
        } else {
            out += "'" + shown(d.text) + "'";
        }
    }
    return out;
}

// ---- PostgreSQL --------------------------------------------------------------------

using pg_result = std::unique_ptr<PGresult, decltype(&PQclear)>;

class pg_engine {
public:
    explicit pg_engine(const char* conninfo) : c_(open_session("cross_engine", conninfo))
    {
        must("SET extra_float_digits = 1");
    }
    ~pg_engine() { PQfinish(c_); }

    void use(settings s)
    {
        must(std::string("SET sqafn.overflow = '") + s.overflow() + "'");
        must(std::string("SET sqafn.leap_seconds = '") + s.leap() + "'");
    }

    outcome call(const function& f, const call_args& a)
    {
        std::string sql = "SELECT " + f.name + "(";
        for (size_t i = 0; i < a.args.size(); ++i) {
            sql += i ? ", " : "";
            std::string type = sqafn_pg::type_name(f.pg.args[i]);
            if (is_strtonum_type(f, int(i)))
                sql += a.args[i].null
                           ? "NULL::" + type
                           : "0::" + type + (f.pg.result == pg_type::numeric ? a.tm.cast() : "");
            else
                sql += render(f.pg.args[i], encoding_of(f, int(i)), a.args[i]).sql;
        }
        sql += ")";
        pg_result r{PQexec(c_, sql.c_str()), &PQclear};
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            const char* message = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
            std::string st = state ? state : "?????", msg = message ? message : "";
            // A call PostgreSQL cannot even make is a fault of this test.
            if (st.compare(0, 2, "42") == 0) {
                std::fprintf(stderr, "cross_engine: %s\nfailed: %s %s\n", shown(sql).c_str(),
                             st.c_str(), msg.c_str());
                std::exit(1);
            }
            if (st == "38000") return {outcome::library, msg};
            return {outcome::refusal, st + ": " + msg};
        }
        if (PQgetisnull(r.get(), 0, 0)) return {outcome::null, ""};
        const char* v = PQgetvalue(r.get(), 0, 0);
        size_t n = size_t(PQgetlength(r.get(), 0, 0));
        if (f.pg.result == pg_type::bytea) return {outcome::value, unhex(v, n)};
        return {outcome::value, normalized(f.pg.result, std::string(v, n))};
    }

private:
    void must(const std::string& sql)
    {
        pg_result r{PQexec(c_, sql.c_str()), &PQclear};
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK &&
            PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "cross_engine: %s failed: %s", sql.c_str(),
                         PQresultErrorMessage(r.get()));
            std::exit(1);
        }
    }
    PGconn* c_;
};

// ---- SQLite ------------------------------------------------------------------------

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A time as PostgreSQL's time holds it, which SQLite gets as its text: the
// fraction of a second dropped (as the extension drops it) and a second 60
// carried ('23:59:60' is 24:00:00).
std::string as_postgresql_holds_it(std::string t)
{
    size_t dot = t.find('.');
    if (dot != std::string::npos) t.resize(dot);
    if (t == "23:59:60") t = "24:00:00";
    return t;
}

class sqlite_engine {
public:
    explicit sqlite_engine(const char* module)
    {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
            std::fprintf(stderr, "cross_engine: sqlite3_open: %s\n", sqlite3_errmsg(db_));
            std::exit(1);
        }
        sqlite3_enable_load_extension(db_, 1);
        char* err = nullptr;
        if (sqlite3_load_extension(db_, module, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "cross_engine: loading %s: %s\n", module, err ? err : "?");
            std::exit(1);
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT name FROM pragma_function_list", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            names_.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    ~sqlite_engine()
    {
        for (auto& [k, st] : statements_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    // The SQLite name of a PostgreSQL function: sqafn_<name> where SQLite has
    // that name, else the name in capitals.
    // A DECIMAL, DATE or TIME is TEXT in SQLite, which a name that also has a
    // string form takes as a string: those calls name the form by its suffix.
    std::string name_of(const function& f) const
    {
        variant v = f.e->suffix;
        bool text_typed = v == variant::d || v == variant::dt || v == variant::t;
        if (text_typed && f.pg.name.find('_') == std::string::npos && has_string_form(*f.e))
            return upper(f.pg.name + sqafn_pg::suffix_of(*f.e));
        std::string prefixed = "sqafn_" + f.pg.name;
        return names_.count(prefixed) ? prefixed : upper(f.pg.name);
    }
    static bool has_string_form(const entry& e)
    {
        for (const entry& o : sqafn_registry::entries)
            if (std::string_view(o.sql) == e.sql && o.nargs == e.nargs &&
                (o.suffix == variant::c || o.suffix == variant::m))
                return true;
        return false;
    }

    void use(settings s)
    {
        exec(std::string("SELECT sqafn_config('overflow', '") + s.overflow() + "')");
        exec(std::string("SELECT sqafn_config('leap_seconds', '") + s.leap() + "')");
    }

    outcome call(const function& f, const call_args& a)
    {
        std::string name = name_of(f);
        sqlite3_stmt* st = statement(name, int(a.args.size()));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        std::vector<std::string> keep(a.args.size());
        for (size_t k = 0; k < a.args.size(); ++k) {
            const drawn& d = a.args[k];
            int i = int(k) + 1;
            if (d.null) {
                sqlite3_bind_null(st, i);
                continue;
            }
            if (is_strtonum_type(f, int(k))) {
                keep[k] = f.pg.result == pg_type::numeric ? "DECIMAL(" + std::to_string(a.tm.p) +
                                                                "," + std::to_string(a.tm.s) + ")"
                          : f.pg.result == pg_type::float8 ? "FLOAT"
                                                           : "INTEGER";
                sqlite3_bind_text(st, i, keep[k].data(), int(keep[k].size()), SQLITE_STATIC);
                continue;
            }
            switch (f.pg.args[k]) {
            case pg_type::float8:
                sqlite3_bind_double(st, i, std::strtod(d.text.c_str(), nullptr));
                break;
            case pg_type::int4:
            case pg_type::int8:
                sqlite3_bind_int64(st, i, std::strtoll(d.text.c_str(), nullptr, 10));
                break;
            case pg_type::bytea:
                keep[k] = encoded(d.unit, encoding_of(f, int(k)));
                {
                    std::string u = keep[k];
                    keep[k].clear();
                    for (int n = 0; n < d.count; ++n) keep[k] += u;
                    keep[k] += encoded(d.text, encoding_of(f, int(k)));
                }
                sqlite3_bind_blob(st, i, keep[k].data(), int(keep[k].size()), SQLITE_STATIC);
                break;
            case pg_type::date:
                keep[k] = date_as_held(d.text);
                sqlite3_bind_text(st, i, keep[k].data(), int(keep[k].size()), SQLITE_STATIC);
                break;
            case pg_type::time:
                keep[k] = as_postgresql_holds_it(d.text);
                sqlite3_bind_text(st, i, keep[k].data(), int(keep[k].size()), SQLITE_STATIC);
                break;
            default:
                keep[k] = whole(d);
                sqlite3_bind_text(st, i, keep[k].data(), int(keep[k].size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) {
            std::string msg = sqlite3_errmsg(db_);
            // The front end's own errors start with the function's name.
            bool own = msg.rfind(std::string(f.e->sql) + ": ", 0) == 0 ||
                       msg.rfind(upper(name) + ": ", 0) == 0 || msg.rfind(name + ": ", 0) == 0;
            return {own ? outcome::refusal : outcome::library, msg};
        }
        outcome o;
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_NULL: o = {outcome::null, ""}; break;
        case SQLITE_INTEGER:
            o = {outcome::value, std::to_string(sqlite3_column_int64(st, 0))};
            break;
        case SQLITE_FLOAT: o = {outcome::value, float_text(sqlite3_column_double(st, 0))}; break;
        default: {
            const void* p = sqlite3_column_blob(st, 0);
            int n = sqlite3_column_bytes(st, 0);
            o = {outcome::value, std::string(static_cast<const char*>(p), size_t(n))};
            o.text = normalized(f.pg.result, o.text);
        }
        }
        return o;
    }

private:
    void exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "cross_engine: %s failed: %s\n", sql.c_str(), err ? err : "?");
            std::exit(1);
        }
    }
    sqlite3_stmt* statement(const std::string& name, int n)
    {
        std::string key = name + "/" + std::to_string(n);
        auto it = statements_.find(key);
        if (it != statements_.end()) return it->second;
        std::string sql = "SELECT " + name + "(";
        for (int i = 0; i < n; ++i) sql += i ? ", ?" : "?";
        sql += ")";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cross_engine: SQLite cannot prepare %s: %s\n", sql.c_str(),
                         sqlite3_errmsg(db_));
            std::exit(1);
        }
        return statements_.emplace(key, st).first->second;
    }
    sqlite3* db_ = nullptr;
    std::set<std::string> names_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// ---- The C entry points ------------------------------------------------------------

// What a call answered: its message, NULL, or its result as text.
outcome answer_of(const sqafn_registry::call& c)
{
    if (c.failed()) return {outcome::library, std::string(c.message())};
    if (c.is_null()) return {outcome::null, ""};
    const unsigned char* r = c.result();
    switch (c.target().result) {
    case vtype::FLOAT: return {outcome::value, float_text(c.result_float())};
    case vtype::INTEGER: return {outcome::value, std::to_string(c.result_integer())};
    case vtype::DECIMAL: {
        char buf[64];
        size_t n = sqa_decimal_to_text(r, buf, sizeof buf);
        return {outcome::value, unsigned_zero(std::string(buf, n))};
    }
    case vtype::DECIMAL1: return {outcome::value, std::to_string(sqa_decimal1_value(r[0]))};
    case vtype::DATE: {
        char buf[10];
        sqa_date_to_text(reinterpret_cast<const sqa_date*>(r), buf);
        return {outcome::value, std::string(buf, 10)};
    }
    case vtype::TIME: {
        char buf[8];
        sqa_time_to_text(reinterpret_cast<const sqa_time*>(r), buf);
        return {outcome::value, std::string(buf, 8)};
    }
    case vtype::INTERVAL:
        return {outcome::value,
                std::to_string(sqa_interval_to_int64(reinterpret_cast<const sqa_interval*>(r)))};
    default: return {outcome::value, std::string(c.result_bytes())};
    }
}

// A drawn date or time into argument i as the front ends hold it (a BC date
// by the library's years, a time without its fraction); false where the
// packed layout has no place for it.
bool set_date_text(sqafn_registry::call& c, int i, const std::string& t)
{
    std::string held = date_as_held(t);
    return held.size() == 10 && sqa_date_from_text(held.data(), held.size(),
                                                   reinterpret_cast<sqa_date*>(c.small_area(i)));
}

bool set_time_text(sqafn_registry::call& c, int i, const std::string& t)
{
    std::string held = as_postgresql_holds_it(t);
    return held.size() == 8 && sqa_time_from_text(held.data(), held.size(),
                                                  reinterpret_cast<sqa_time*>(c.small_area(i)));
}

// The call through the entry point, or none where an argument has no C layout
// (text a front end reads, such as '24:00:00' or a BC date, or a string longer
// than the longest argument) or the result has none (more than 38 digits).
// The C calls' workspace: the call builder lays out what a call reads, so
// one serves every call in turn.
sqafn_registry::call_workspace& c_workspace()
{
    static sqafn_registry::call_workspace ws;
    return ws;
}

outcome c_call(const function& f, const call_args& a, settings s)
{
    sqafn_registry::call_workspace& ws = c_workspace();
    void* fn = sqafn_registry::entry_address(*f.e);
    if (!fn) {
        std::fprintf(stderr, "cross_engine: the library does not export %s\n", f.e->stem);
        std::exit(1);
    }
    sqafn_registry::call c(*f.e, fn, &ws);
    for (size_t k = 0; k < a.args.size(); ++k) {
        int i = int(k);
        const drawn& d = a.args[k];
        if (d.null) {
            c.set_null(i);
            continue;
        }
        if (is_strtonum_type(f, i)) continue; // not read
        const std::string& t = d.text;
        switch (f.pg.args[k]) {
        case pg_type::float8: c.set_float(i, std::strtod(t.c_str(), nullptr)); break;
        case pg_type::int4: c.set_integer(i, int32_t(std::strtoll(t.c_str(), nullptr, 10))); break;
        case pg_type::int8:
            if (!c.set_interval(i, std::strtoll(t.c_str(), nullptr, 10))) return {};
            break;
        case pg_type::numeric:
            // Both front ends read '-0' as a zero without a sign.
            if (c.set_decimal_text(i, unsigned_zero(t)) != SQA_CODEC_OK) return {};
            break;
        case pg_type::date:
            if (!set_date_text(c, i, t)) return {};
            break;
        case pg_type::time:
            if (!set_time_text(c, i, t)) return {};
            break;
        default: {
            std::string bytes = encoded(whole(d), encoding_of(f, i));
            if (!c.set_string(i, bytes)) return {};
        }
        }
    }
    if (f.e->rule == sqafn_registry::result_rule::NAMED) c.name_result(a.tm.p, a.tm.s);
    // The SQLite front end sets the thread's policy for its calls: this call
    // sets its own.
    sqa_host_set_thread_overflow_error(s.overflow_null ? 0 : 1);
    sqa_host_set_thread_server_charset(SQA_CHARSET_UTF8);
    sqa_host_set_leap_seconds(s.leap_seconds ? 1 : 0);
    if (c.invoke() != sqafn_registry::call::status::called) return {};
    return answer_of(c);
}

// ---- DuckDB ------------------------------------------------------------------------

// A DECIMAL text's scale, as a DuckDB DECIMAL(38, s) of it is written (a text
// that is no number takes scale 0, and DuckDB's cast refuses it).
int scale_of(const std::string& t)
{
    size_t dot = t.find('.');
    if (dot == std::string::npos || t.find_first_not_of("+-0123456789.") != std::string::npos)
        return 0;
    return int(std::min<size_t>(38, t.size() - dot - 1));
}

// A DECIMAL text's precision, as the test binds it in DuckDB: its integer
// digits without leading zeros and its fraction digits, at least 1, at most 38.
int precision_of(const std::string& t)
{
    size_t dot = t.find('.');
    std::string whole = t.substr(t[0] == '-' || t[0] == '+' ? 1 : 0,
                                 dot == std::string::npos ? std::string::npos : dot - (t[0] == '-' || t[0] == '+'));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    return int(std::clamp<size_t>(whole.size() + size_t(scale_of(t)), 1, 38));
}

// The fraction digits of a DECIMAL text.
size_t fraction_digits(const std::string& t)
{
    size_t dot = t.find('.');
    return dot == std::string::npos ? 0 : t.size() - dot - 1;
}

// Whether every digit of a DECIMAL text reaches the DuckDB front end's
// DECIMAL forms: the test binds it as DECIMAL(p, s), its own digits, which
// holds it exactly where they are at most 38.
bool exact_in_duckdb(const std::string& t)
{
    unsigned char d[SQA_DECIMAL_MAX_SIZE];
    std::string v = unsigned_zero(t);
    return fraction_digits(t) <= 38 &&
           sqa_decimal_from_text(v.data(), v.size(), precision_of(t), scale_of(t), d) == SQA_CODEC_OK;
}

// A DECIMAL result text as DuckDB's DECIMAL(38,10) holds and writes it: a
// longer fraction rounded half away from zero, as DuckDB casts it; false for more
// than 28 integer digits, which the front end refuses.
bool in_duckdb_result(std::string& t)
{
    bool negative = !t.empty() && t[0] == '-';
    std::string digits = t.substr(negative ? 1 : 0);
    size_t dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    if (fraction.size() > 10) {
        bool up = fraction[10] >= '5';
        fraction.resize(10);
        std::string all = whole + fraction;
        for (size_t i = all.size(); up && i-- > 0;) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                up = false;
            }
        }
        if (up) all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - 10);
        fraction = all.substr(all.size() - 10);
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() > 28) return false;
    // Written as DuckDB writes DECIMAL(38,10): ten fraction digits.
    fraction.resize(10, '0');
    t = (negative ? "-" : "") + (whole.empty() ? "0" : whole) + "." + fraction;
    t = unsigned_zero(t);
    return true;
}

bool any_decimal_beyond_duckdb(const function& f, const call_args& a)
{
    for (size_t i = 0; i < a.args.size(); ++i)
        if (f.pg.args[i] == pg_type::numeric && !a.args[i].null && !is_strtonum_type(f, int(i)) &&
            !exact_in_duckdb(a.args[i].text))
            return true;
    return false;
}

// A timestamp text of the one shape DuckDB's TIMESTAMP gives the extension,
// of a date and time that TIMESTAMP holds as written.
bool plain_timestamp(const std::string& t)
{
    int y, mo, d, h, mi, s;
    char tail;
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' ||
        t[16] != ':' ||
        std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != ' ' && c != ':')
            return false;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    return mo >= 1 && mo <= 12 && d >= 1 && d <= (mo == 2 && !leap ? 28 : days[mo - 1]) &&
           h <= 23 && mi <= 59 && s <= 59;
}

// The DECIMAL form a generic INTEGER form's BIGINT outside 32 bits takes in
// DuckDB (the name's _d form of as many arguments), or null.
const entry* wide_form(const function& f)
{
    if (f.e->suffix != variant::i || f.pg.name != sqafn_pg::lower(f.e->sql)) return nullptr;
    for (const entry& o : sqafn_registry::entries)
        if (std::string_view(o.sql) == f.e->sql && o.nargs == f.e->nargs && o.suffix == variant::d)
            return &o;
    return nullptr;
}

bool outside_32_bits(long long v) { return v < INT32_MIN || v > INT32_MAX; }

// The C call as the DuckDB front end lays it out (duckdb/README.md, "Values"):
// a DECIMAL as DuckDB has it (here DECIMAL(p, s) of the text's own digits), a
// DECIMAL result in DECIMAL(38,10), STRTONUM's named so; a BIGINT outside
// 32 bits as DECIMAL(19,0) of the name's DECIMAL form; a TIME without its
// fraction. A refusal where the front end refuses the value (a string longer
// than 32767 bytes, a date outside the years 0000-9999, a BIGINT outside 32
// bits that no DECIMAL form takes, an interval of more than 14 digits); none
// where a DECIMAL argument does not reach the entry point as it was written.
outcome c_call_duckdb(const function& f, const call_args& a, settings s)
{
    sqafn_registry::call_workspace& ws = c_workspace();
    if (any_decimal_beyond_duckdb(f, a)) return {};
    const entry* target = f.e;
    bool any_null = false, wide = false;
    for (size_t k = 0; k < a.args.size(); ++k) {
        any_null |= a.args[k].null;
        if (f.pg.args[k] == pg_type::int4 && !a.args[k].null && !is_strtonum_type(f, int(k)) &&
            outside_32_bits(std::strtoll(a.args[k].text.c_str(), nullptr, 10)))
            wide = true;
    }
    // The front end answers NULL for a NULL argument before it reads the others.
    if (any_null) return {outcome::null, ""};
    if (wide) target = wide_form(f);
    const outcome refused{outcome::refusal, "as the DuckDB front end's mapping refuses it"};
    if (!target) return refused;
    sqafn_registry::call c(*target, sqafn_registry::entry_address(*target), &ws);
    for (size_t k = 0; k < a.args.size(); ++k) {
        int i = int(k);
        const drawn& d = a.args[k];
        if (is_strtonum_type(f, i)) continue; // not read
        const std::string& t = d.text;
        switch (f.pg.args[k]) {
        case pg_type::float8: c.set_float(i, std::strtod(t.c_str(), nullptr)); break;
        case pg_type::int4: {
            long long v = std::strtoll(t.c_str(), nullptr, 10);
            if (target->args[i] == vtype::DECIMAL) {
                std::string digits = std::to_string(v);
                sqa_decimal_from_text(digits.data(), digits.size(), 19, 0, c.small_area(i));
            } else if (outside_32_bits(v)) {
                return refused;
            } else {
                c.set_integer(i, int32_t(v));
            }
            break;
        }
        case pg_type::int8:
            if (!c.set_interval(i, std::strtoll(t.c_str(), nullptr, 10))) return refused;
            break;
        case pg_type::numeric: {
            std::string v = unsigned_zero(t);
            sqa_decimal_from_text(v.data(), v.size(), precision_of(t), scale_of(t), c.small_area(i));
            break;
        }
        case pg_type::date:
            if (!set_date_text(c, i, t)) return refused;
            break;
        case pg_type::time:
            if (!set_time_text(c, i, t)) return refused;
            break;
        default: {
            std::string bytes = encoded(whole(d), encoding_of(f, i));
            if (!c.set_string(i, bytes)) return refused;
        }
        }
    }
    if (target->rule == sqafn_registry::result_rule::NAMED && target->result == vtype::DECIMAL)
        c.name_result(38, 10);
    sqa_host_set_thread_overflow_error(s.overflow_null ? 0 : 1);
    sqa_host_set_thread_server_charset(SQA_CHARSET_UTF8);
    sqa_host_set_leap_seconds(s.leap_seconds ? 1 : 0);
    if (c.invoke() != sqafn_registry::call::status::called) return refused;
    outcome o = answer_of(c);
    if (!wide && target->result == vtype::DECIMAL && o.kind == outcome::value &&
        !in_duckdb_result(o.text))
        return refused;
    // The DECIMAL form's result of a BIGINT is a BIGINT.
    if (wide && o.kind == outcome::value) {
        errno = 0;
        std::strtoll(o.text.c_str(), nullptr, 10);
        if (errno == ERANGE) return refused;
    }
    return o;
}

// Whether t is valid UTF-8, as DuckDB's VARCHAR demands.
bool utf8(const std::string& t)
{
    for (size_t i = 0; i < t.size();) {
        auto b = static_cast<unsigned char>(t[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (!n || i + n > t.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

#ifdef SQAFN_CROSS_DUCKDB

std::string decimal_text(__int128 v, int scale)
{
    bool negative = v < 0;
    unsigned __int128 m =
        negative ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m);
    while (int(digits.size()) <= scale) digits.insert(digits.begin(), '0');
    if (scale) digits.insert(digits.end() - scale, '.');
    return (negative ? "-" : "") + digits;
}

class duckdb_engine {
public:
    explicit duckdb_engine(const char* extension)
    {
        duckdb_config config;
        duckdb_create_config(&config);
        // The extension is not signed; one thread is enough for one row a statement.
        duckdb_set_config(config, "allow_unsigned_extensions", "true");
        duckdb_set_config(config, "threads", "1");
        char* error = nullptr;
        if (duckdb_open_ext(nullptr, &db_, config, &error) == DuckDBError) {
            std::fprintf(stderr, "cross_engine: duckdb_open_ext: %s\n", error ? error : "?");
            std::exit(1);
        }
        duckdb_destroy_config(&config);
        duckdb_connect(db_, &con_);
        exec("LOAD " + quoted(extension));
        duckdb_result r;
        if (duckdb_query(con_, "SELECT DISTINCT function_name FROM duckdb_functions()", &r) ==
            DuckDBError) {
            std::fprintf(stderr, "cross_engine: duckdb_functions(): %s\n", duckdb_result_error(&r));
            std::exit(1);
        }
        for (idx_t row = 0; row < duckdb_row_count(&r); ++row) {
            char* name = duckdb_value_varchar(&r, 0, row);
            names_.insert(name);
            duckdb_free(name);
        }
        duckdb_destroy_result(&r);
    }
    ~duckdb_engine()
    {
        for (auto& [k, st] : statements_) duckdb_destroy_prepare(&st);
        duckdb_disconnect(&con_);
        duckdb_close(&db_);
    }
    duckdb_engine(const duckdb_engine&) = delete;
    duckdb_engine& operator=(const duckdb_engine&) = delete;

    // The DuckDB name of a PostgreSQL function: sqafn_<name> where the
    // extension registered it so (DuckDB has the name), else the name.
    std::string name_of(const function& f) const
    {
        std::string prefixed = "sqafn_" + f.pg.name;
        return names_.count(prefixed) ? prefixed : f.pg.name;
    }

    void use(settings s)
    {
        exec(std::string("SELECT sqafn_config('overflow', '") + s.overflow() + "')");
        exec(std::string("SELECT sqafn_config('leap_seconds', '") + s.leap() + "')");
    }

    // The DuckDB type of argument i of a call.
    static std::string type_of(const function& f, const call_args& a, int i)
    {
        const drawn& d = a.args[size_t(i)];
        switch (f.pg.args[size_t(i)]) {
        case pg_type::float8: return "DOUBLE";
        case pg_type::int4: return a.duck_bigint || a.duck_only ? "BIGINT" : "INTEGER";
        case pg_type::numeric:
            return d.null ? "DECIMAL(38,10)"
                          : "DECIMAL(" + std::to_string(precision_of(d.text)) + "," +
                                std::to_string(scale_of(d.text)) + ")";
        case pg_type::date: return "DATE";
        case pg_type::time: return "TIME";
        case pg_type::int8: return "BIGINT";
        default:
            if (a.duck_timestamp) return "TIMESTAMP";
            return sqafn_duckdb::takes_bytes(f.e->suffix) || a.duck_blob ? "BLOB" : "VARCHAR";
        }
    }

    // STRTONUM's type argument as SQL: a type name or a value of the type.
    static std::string type_argument(const function& f, const call_args& a)
    {
        bool null = a.args[1].null;
        if (f.pg.result == pg_type::numeric)
            return std::string(null ? "NULL" : "0") + "::DECIMAL(" + std::to_string(a.tm.p) + "," +
                   std::to_string(a.tm.s) + ")";
        if (f.pg.result == pg_type::int4) return null ? "NULL::INTEGER" : "0::INTEGER";
        static const char* const names[] = {"'FLOAT'", "'double'", "' Real '", "0::DOUBLE"};
        return null ? "NULL::VARCHAR" : names[a.duck_float_name];
    }

    std::string sql_of(const function& f, const call_args& a) const
    {
        std::string sql = "SELECT " + name_of(f) + "(";
        for (size_t i = 0; i < a.args.size(); ++i) {
            sql += i ? ", " : "";
            sql +=
                is_strtonum_type(f, int(i)) ? type_argument(f, a) : "?::" + type_of(f, a, int(i));
        }
        return sql + ")";
    }

    outcome call(const function& f, const call_args& a)
    {
        std::string sql = sql_of(f, a);
        duckdb_prepared_statement st = statement(sql);
        duckdb_clear_bindings(st);
        idx_t p = 0;
        for (size_t k = 0; k < a.args.size(); ++k) {
            if (is_strtonum_type(f, int(k))) continue;
            const drawn& d = a.args[k];
            ++p;
            duckdb_state ok = DuckDBSuccess;
            const std::string& t = d.text;
            if (d.null) {
                ok = duckdb_bind_null(st, p);
            } else {
                switch (f.pg.args[k]) {
                case pg_type::float8:
                    ok = duckdb_bind_double(st, p, std::strtod(t.c_str(), nullptr));
                    break;
                case pg_type::int4:
                    // Each value of the parameter's own type, so that DuckDB
                    // does not bind the statement again.
                    if (type_of(f, a, int(k)) == "INTEGER")
                        ok = duckdb_bind_int32(st, p, int32_t(std::strtol(t.c_str(), nullptr, 10)));
                    else
                        ok = duckdb_bind_int64(st, p, std::strtoll(t.c_str(), nullptr, 10));
                    break;
                case pg_type::int8:
                    ok = duckdb_bind_int64(st, p, std::strtoll(t.c_str(), nullptr, 10));
                    break;
                case pg_type::numeric: {
                    // A DECIMAL(p, s) of the text; text that none holds goes
                    // as VARCHAR, which DuckDB's cast refuses.
                    duckdb_decimal v;
                    if (decimal_of(t, v))
                        ok = duckdb_bind_decimal(st, p, v);
                    else
                        ok = duckdb_bind_varchar_length(st, p, t.data(), t.size());
                    break;
                }
                case pg_type::date: ok = duckdb_bind_date(st, p, {date_days(t)}); break;
                case pg_type::time: ok = duckdb_bind_time(st, p, {time_micros(t)}); break;
                default: {
                    std::string bytes = encoded(whole(d), encoding_of(f, int(k)));
                    if (a.duck_timestamp) {
                        int64_t micros = 0;
                        sqafn_duckdb::timestamp_of_text(bytes.data(), bytes.size(), micros);
                        ok = duckdb_bind_timestamp(st, p, {micros});
                    } else if (type_of(f, a, int(k)) == "BLOB") {
                        ok = duckdb_bind_blob(st, p, bytes.data(), bytes.size());
                    } else {
                        ok = duckdb_bind_varchar_length(st, p, bytes.data(), bytes.size());
                    }
                }
                }
            }
            if (ok != DuckDBSuccess) return {outcome::refusal, "DuckDB does not bind the value"};
        }
        duckdb_result r;
        if (duckdb_execute_prepared(st, &r) == DuckDBError) {
            std::string msg = duckdb_result_error(&r);
            duckdb_error_type type = duckdb_result_error_type(&r);
            duckdb_destroy_result(&r);
            // An error the extension sets is an Invalid Input Error; the front
            // end's own start with the function's name.
            const std::string prefix = "Invalid Input Error: ";
            if (type != DUCKDB_ERROR_INVALID_INPUT || msg.compare(0, prefix.size(), prefix) != 0)
                return {outcome::refusal, msg};
            msg.erase(0, prefix.size());
            bool own = msg.rfind(std::string(f.e->sql) + ": ", 0) == 0;
            return {own ? outcome::refusal : outcome::library, msg};
        }
        outcome o = answer(r);
        duckdb_destroy_result(&r);
        return o;
    }

private:
    // The DuckDB DECIMAL(p, s) of a decimal text, its own digits; false where
    // the text is no number or has too many digits for that.
    static bool decimal_of(const std::string& t, duckdb_decimal& out)
    {
        size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
        int scale = scale_of(t), digits = 0;
        unsigned __int128 m = 0;
        bool any = false;
        for (; i < t.size(); ++i) {
            if (t[i] == '.') continue;
            if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
            any = true;
            m = m * 10 + unsigned(t[i] - '0');
            if (m) ++digits;
        }
        if (!any || digits > 38) return false;
        __int128 v = t[0] == '-' ? -static_cast<__int128>(m) : static_cast<__int128>(m);
        if (!exact_in_duckdb(t)) return false;
        out.width = uint8_t(precision_of(t));
        out.scale = uint8_t(scale);
        out.value.lower = uint64_t(static_cast<unsigned __int128>(v));
        out.value.upper = int64_t(v >> 64);
        return true;
    }
    // A DuckDB DATE of a drawn text: days since 1970-01-01 of the date as the
    // library's years count it, DuckDB's infinities for PostgreSQL's.
    static int32_t date_days(const std::string& t)
    {
        if (t == "infinity") return INT32_MAX;
        if (t == "-infinity") return -INT32_MAX;
        int y = 0, m = 1, d = 1;
        std::sscanf(t.c_str(), "%d-%d-%d", &y, &m, &d);
        if (t.size() > 3 && t.compare(t.size() - 3, 3, " BC") == 0) y = 1 - y;
        return int32_t(sqafn_duckdb::days_from_civil(y, m, d));
    }
    // A DuckDB TIME: microseconds since midnight, fraction included; a second
    // 60 is 24:00:00, as PostgreSQL holds it.
    static int64_t time_micros(const std::string& t)
    {
        int h = 0, m = 0;
        double s = 0;
        std::sscanf(t.c_str(), "%d:%d:%lf", &h, &m, &s);
        if (h == 23 && m == 59 && s >= 60) return sqafn_duckdb::micros_per_day;
        return (int64_t(h) * 3600 + m * 60) * sqafn_duckdb::micros_per_second +
               std::llround(s * 1e6);
    }

    static outcome answer(duckdb_result& r)
    {
        duckdb_data_chunk chunk = duckdb_fetch_chunk(r);
        if (!chunk) return {outcome::refusal, "no row"};
        duckdb_vector v = duckdb_data_chunk_get_vector(chunk, 0);
        uint64_t* valid = duckdb_vector_get_validity(v);
        const void* data = duckdb_vector_get_data(v);
        duckdb_logical_type lt = duckdb_vector_get_column_type(v);
        outcome o{outcome::value, ""};
        if (valid && !duckdb_validity_row_is_valid(valid, 0)) {
            o = {outcome::null, ""};
        } else {
            switch (duckdb_get_type_id(lt)) {
            case DUCKDB_TYPE_DOUBLE: o.text = float_text(*static_cast<const double*>(data)); break;
            case DUCKDB_TYPE_INTEGER:
                o.text = std::to_string(*static_cast<const int32_t*>(data));
                break;
            case DUCKDB_TYPE_BIGINT:
                o.text = std::to_string(*static_cast<const int64_t*>(data));
                break;
            case DUCKDB_TYPE_DECIMAL:
                o.text = decimal_text(sqafn_duckdb::load_decimal(data, 0, duckdb_decimal_width(lt)),
                                      duckdb_decimal_scale(lt));
                break;
            case DUCKDB_TYPE_DATE: {
                int y, m, d;
                sqafn_duckdb::civil_from_days(*static_cast<const int32_t*>(data), y, m, d);
                char buf[32];
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
                o.text = buf;
                break;
            }
            case DUCKDB_TYPE_TIME: {
                int64_t micros = *static_cast<const int64_t*>(data);
                int h, m, s;
                sqafn_duckdb::time_fields(micros, h, m, s);
                char buf[32];
                std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
                o.text = buf;
                if (micros % sqafn_duckdb::micros_per_second) o.text += " and a fraction";
                break;
            }
            case DUCKDB_TYPE_TIMESTAMP: {
                char buf[SQA_TIMESTAMP_LENGTH];
                if (sqafn_duckdb::timestamp_text(*static_cast<const int64_t*>(data), buf))
                    o.text.assign(buf, sizeof buf);
                else
                    o.text = "a TIMESTAMP outside the years 0000-9999";
                break;
            }
            case DUCKDB_TYPE_VARCHAR:
            case DUCKDB_TYPE_BLOB: {
                const auto& s = static_cast<const duckdb_string_t*>(data)[0];
                uint32_t n = s.value.inlined.length;
                o.text.assign(n <= 12 ? s.value.inlined.inlined : s.value.pointer.ptr, n);
                break;
            }
            default: o = {outcome::refusal, "a result of another DuckDB type"};
            }
        }
        duckdb_destroy_logical_type(&lt);
        duckdb_destroy_data_chunk(&chunk);
        return o;
    }

    void exec(const std::string& sql)
    {
        duckdb_result r;
        if (duckdb_query(con_, sql.c_str(), &r) == DuckDBError) {
            std::fprintf(stderr, "cross_engine: DuckDB: %s failed: %s\n", sql.c_str(),
                         duckdb_result_error(&r));
            std::exit(1);
        }
        duckdb_destroy_result(&r);
    }
    duckdb_prepared_statement statement(const std::string& sql)
    {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        duckdb_prepared_statement st = nullptr;
        if (duckdb_prepare(con_, sql.c_str(), &st) == DuckDBError) {
            // A call DuckDB cannot even make is a fault of this test or of the
            // extension's overloads.
            std::fprintf(stderr, "cross_engine: DuckDB cannot prepare %s: %s\n", sql.c_str(),
                         duckdb_prepare_error(st));
            std::exit(1);
        }
        return statements_.emplace(sql, st).first->second;
    }

    duckdb_database db_ = nullptr;
    duckdb_connection con_ = nullptr;
    std::set<std::string> names_;
    std::map<std::string, duckdb_prepared_statement> statements_;
};

#else

// Built without DuckDB: the engine is left out, and main says why.
class duckdb_engine {
public:
    explicit duckdb_engine(const char*) {}
    std::string name_of(const function& f) const { return f.pg.name; }
    void use(settings) {}
    outcome call(const function&, const call_args&) { return {}; }
};

#endif

// ---- Comparing -----------------------------------------------------------------------

bool same(const outcome& a, const outcome& b)
{
    if (a.kind != b.kind) return false;
    // A refusal is compared as a refusal, not by its wording.
    return a.kind == outcome::refusal || a.text == b.text;
}

// Differences between the engines that their documented mappings give: each
// is named, counted and printed once, and does not fail the run.
const char* known_difference(const function& f, const call_args& a, const outcome& c,
                             const outcome& lite, const outcome& pg)
{
    (void)c;
    // SQLite stores no NaN: a NaN FLOAT result is NULL there.
    if (f.pg.result == pg_type::float8 && lite.kind == outcome::null && pg.kind == outcome::value &&
        pg.text == "NaN")
        return "a NaN FLOAT result is NULL in SQLite";
    // PostgreSQL's text holds only valid characters of the database encoding
    // and no NUL byte, so a byte that CHR makes of a code (0, or 128 and up in
    // UTF-8) is refused there (22021) and is a value in SQLite: the
    // reference's CHR says so.
    if (f.e->rule == sqafn_registry::result_rule::CHAR1 && pg.kind == outcome::refusal &&
        pg.text.compare(0, 5, "22021") == 0 && lite.kind == outcome::value)
        return "a text result that is no UTF-8 text is refused by PostgreSQL (22021)";
    // SQLite counts the zeros before the first digit of a DECIMAL text
    // ('0123.5' is DECIMAL(5,1)); PostgreSQL's numeric keeps none (DECIMAL(4,1)),
    // so a precision, an overflow or a 38-digit limit differ: both READMEs say
    // so.
    for (size_t i = 0; i < a.args.size(); ++i) {
        const std::string& t = a.args[i].text;
        size_t at = !t.empty() && t[0] == '-' ? 1 : 0;
        if (f.pg.args[i] == pg_type::numeric && !a.args[i].null && t.size() > at + 1 &&
            t[at] == '0' && std::isdigit(static_cast<unsigned char>(t[at + 1])))
            return "a DECIMAL text with leading zeros has another precision in SQLite";
    }
    return nullptr;
}

// A DECIMAL text without the zeros that end its fraction, so that answers
// of two scales compare by value; other texts as they are.
std::string by_value(std::string t)
{
    if (t.find('.') == std::string::npos ||
        t.find_first_not_of("-0123456789.") != std::string::npos)
        return t;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return unsigned_zero(t);
}

bool same_by_value(const outcome& a, const outcome& b)
{
    if (a.kind != b.kind) return false;
    return a.kind == outcome::refusal || by_value(a.text) == by_value(b.text);
}

// Differences between DuckDB and the C call that DuckDB's documented mapping
// gives (duckdb/README.md, "Values"): each is named, counted and printed once,
// and does not fail the run.
const char* known_duckdb_difference(const function& f, const call_args& a, const outcome& c,
                                    const outcome& duck)
{
    // A DECIMAL text of more than 38 digits, or fraction digits, is no
    // DECIMAL(38, s) that the test can bind: DuckDB's cast refuses or rounds it.
    if (any_decimal_beyond_duckdb(f, a))
        return "a DECIMAL beyond 38 digits reaches DuckDB rounded, or is refused";
    // A DuckDB VARCHAR holds only UTF-8 text: a byte that CHR makes of a code
    // of 128 and up is refused there, as in PostgreSQL.
    if (f.e->rule == sqafn_registry::result_rule::CHAR1 && duck.kind == outcome::refusal &&
        c.kind == outcome::value && !utf8(c.text))
        return "a text result that is no UTF-8 text is refused by DuckDB's VARCHAR";
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    uint64_t seed = default_seed;
    int draws = 200;
    const char* duckdb_extension = nullptr;
    std::string without_duckdb;
    std::vector<const char*> rest;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--draws") && i + 1 < argc)
            draws = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--duckdb") && i + 1 < argc)
            duckdb_extension = argv[++i];
        else if (!std::strcmp(argv[i], "--without-duckdb") && i + 1 < argc)
            without_duckdb = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    if (rest.size() != 2) {
        std::fprintf(stderr,
                     "usage: cross_engine [--seed N] [--draws N] [--duckdb "
                     "<sqafn.duckdb_extension> | --without-duckdb <reason>] <SQLite module> "
                     "<libpq connection string>\n");
        return 2;
    }
#ifndef SQAFN_CROSS_DUCKDB
    if (duckdb_extension) {
        std::fprintf(stderr, "cross_engine: --duckdb: this program was built without DuckDB\n");
        return 2;
    }
    if (without_duckdb.empty()) without_duckdb = "the program was built without DuckDB";
#endif
    bool with_duckdb = duckdb_extension != nullptr;
    if (!with_duckdb && without_duckdb.empty()) without_duckdb = "no --duckdb extension was given";
    std::printf("cross_engine: seed %llu (--seed %llu repeats this run)\n",
                (unsigned long long)seed, (unsigned long long)seed);
    if (!with_duckdb) std::printf("cross_engine: DuckDB left out: %s\n", without_duckdb.c_str());
    std::fflush(stdout);

    auto start = std::chrono::steady_clock::now();
    sqlite_engine lite(rest[0]);
    pg_engine pg(rest[1]);
    std::unique_ptr<duckdb_engine> duck;
    if (with_duckdb) duck = std::make_unique<duckdb_engine>(duckdb_extension);
    random_source rng{std::mt19937_64(seed)};
    value_source values(rng);
    // DuckDB's own choices from a generator of their own, so that the other
    // engines' calls are those of the seed with or without DuckDB.
    random_source duck_rng{std::mt19937_64(seed ^ 0x5DEECE66Dull)};
    value_source duck_values(duck_rng);
    std::vector<function> all = list_functions();
    const settings every_setting[] = {{false, false}, {true, false}, {false, true}, {true, true}};

    // DuckDB's types for a call where it has more than one.
    auto choose_duckdb_types = [&](const function& f, call_args& a) {
        bool integers = false, texts = !a.args.empty(), all_timestamps = true;
        for (size_t i = 0; i < a.args.size(); ++i) {
            pg_type t = f.pg.args[i];
            integers |= t == pg_type::int4 && !is_strtonum_type(f, int(i));
            if (t == pg_type::text && !a.args[i].null)
                all_timestamps &= !a.args[i].count && plain_timestamp(a.args[i].text);
            texts &= t != pg_type::text || kind_of(*f.e, int(i)) == text_kind::timestamp;
        }
        a.duck_bigint = integers && duck_rng.chance(0.3);
        a.duck_timestamp = f.e->fam == family::interval && f.e->suffix == variant::none && texts &&
                           all_timestamps && duck_rng.chance(0.5);
        a.duck_blob = f.e->suffix == variant::m && f.pg.name.size() > 2 &&
                      f.pg.name.compare(f.pg.name.size() - 2, 2, "_m") == 0 && duck_rng.chance(0.3);
        a.duck_float_name = int(duck_rng.below(4));
    };

    // Draws per function, each run under every setting.
    struct drawn_call {
        const function* f;
        call_args a;
    };
    std::vector<drawn_call> calls;
    for (const function& f : all) {
        int n = f.e->nargs;
        for (int k = 0; k < draws; ++k) {
            call_args a;
            if (f.e->fam == family::strtonum) {
                int p = rng.between(1, 38);
                a.tm = {p, rng.between(0, p)};
            }
            for (int i = 0; i < n; ++i) {
                drawn d;
                for (;;) {
                    d = values.draw(f, i, {}, i ? &a.args[0] : nullptr);
                    // SQLite stores no NaN: a NaN argument would reach it as NULL.
                    bool nan = !d.null && f.pg.args[i] == pg_type::float8 && d.text == "NaN";
                    // The first draws put a NULL in each position in turn, the others not.
                    if (!nan && !(k < n && k != i && d.null)) break;
                }
                if (k < n && k == i) d = drawn{true, {}, {}, 0};
                a.args.push_back(d);
            }
            choose_duckdb_types(f, a);
            calls.push_back({&f, std::move(a)});
        }
    }
    // BIGINT values outside 32 bits, which only DuckDB has: the generic
    // INTEGER forms whose name has a DECIMAL form take them as DECIMAL(19,0),
    // the others refuse them. Some of a call's INTEGER arguments get one.
    static const long long wide_edges[] = {
        2147483648LL, -2147483649LL,         3000000000LL, -3000000000LL, 4294967296LL,
        9999999999LL, 1000000000000000000LL, INT64_MAX,    INT64_MIN,     -999999999999999999LL};
    long duck_only_draws = 0;
    if (with_duckdb)
        for (const function& f : all) {
            bool integers = false;
            for (int i = 0; i < f.e->nargs; ++i) integers |= f.pg.args[i] == pg_type::int4;
            if (!integers || f.e->fam == family::strtonum) continue;
            for (int k = 0; k < draws / 10; ++k) {
                call_args a;
                a.duck_only = true;
                bool wide = false;
                for (int i = 0; i < f.e->nargs; ++i) {
                    drawn d = duck_values.draw(f, i, {}, i ? &a.args[0] : nullptr);
                    if (f.pg.args[i] == pg_type::int4 && duck_rng.chance(0.6)) {
                        long long v = duck_rng.chance(0.5)
                                          ? duck_rng.pick(wide_edges)
                                          : (long long)(duck_rng.gen() >> duck_rng.between(1, 32));
                        if (duck_rng.chance(0.3)) v = -v;
                        d = drawn{false, std::to_string(v), {}, 0};
                        wide |= outside_32_bits(v);
                    }
                    if (!d.null && f.pg.args[i] == pg_type::float8 && d.text == "NaN") d.text = "0";
                    a.args.push_back(d);
                }
                if (!wide) continue;
                calls.push_back({&f, std::move(a)});
                ++duck_only_draws;
            }
        }

    long made = 0, c_made = 0, duck_made = 0, failures = 0;
    long duck_bigint = 0, duck_timestamp = 0, duck_blob = 0;
    // The time each engine takes, for the summary.
    double spent_lite = 0, spent_pg = 0, spent_duck = 0;
    auto timed = [](double& spent, auto&& call) {
        auto t0 = std::chrono::steady_clock::now();
        outcome o = call();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return o;
    };
    std::map<std::string, long> known;
    long kinds[outcome::none + 1] = {}, duck_kinds[outcome::none + 1] = {};
    for (const settings& s : every_setting) {
        std::printf("cross_engine: %zu calls under %s\n", calls.size(), s.name().c_str());
        std::fflush(stdout);
        lite.use(s);
        pg.use(s);
        if (duck) duck->use(s);
        for (const drawn_call& dc : calls) {
            const function& f = *dc.f;
            outcome o_lite, o_pg, o_c, o_duck, o_cduck;
            bool agree = true;
            const char* kind = nullptr;
            if (!dc.a.duck_only) {
                o_lite = timed(spent_lite, [&] { return lite.call(f, dc.a); });
                o_pg = timed(spent_pg, [&] { return pg.call(f, dc.a); });
                // The C call answers where no front end refused the arguments.
                if (o_lite.kind != outcome::refusal && o_pg.kind != outcome::refusal) {
                    o_c = c_call(f, dc.a, s);
                    if (o_c.kind != outcome::none) ++c_made;
                }
                ++made;
                ++kinds[o_pg.kind];
                agree = same(o_lite, o_pg) && (o_c.kind == outcome::none || same(o_c, o_lite));
                if (!agree) kind = known_difference(f, dc.a, o_c, o_lite, o_pg);
            }
            bool duck_agrees = true;
            const char* duck_kind = nullptr;
            if (duck) {
                o_duck = timed(spent_duck, [&] { return duck->call(f, dc.a); });
                o_cduck = c_call_duckdb(f, dc.a, s);
                ++duck_made;
                duck_bigint += dc.a.duck_bigint || dc.a.duck_only;
                duck_timestamp += dc.a.duck_timestamp;
                duck_blob += dc.a.duck_blob;
                ++duck_kinds[o_duck.kind];
                // Where DuckDB's mapping lays the arguments out as written, the
                // C call so laid out; else the other engines, by value.
                if (o_cduck.kind != outcome::none)
                    duck_agrees = same(o_duck, o_cduck);
                else
                    duck_agrees = same_by_value(o_duck, o_c.kind != outcome::none ? o_c : o_pg);
                if (!duck_agrees)
                    duck_kind = known_duckdb_difference(
                        f, dc.a, o_cduck.kind != outcome::none ? o_cduck : o_c, o_duck);
            }
            if (agree && duck_agrees) continue;
            bool unknown = (!agree && !kind) || (!duck_agrees && !duck_kind);
            for (const char* k : {kind, duck_kind}) {
                if (!k || unknown) continue;
                if (known[k]++ < 20)
                    std::printf(
                        "cross_engine: known difference \"%s\": %s(%s) under %s: C %s, "
                        "SQLite %s, PostgreSQL %s, DuckDB %s (C as DuckDB lays it out %s)\n",
                        k, f.name.c_str(), describe_args(f, dc.a).c_str(), s.name().c_str(),
                        describe(o_c).c_str(), describe(o_lite).c_str(), describe(o_pg).c_str(),
                        describe(o_duck).c_str(), describe(o_cduck).c_str());
            }
            if (!unknown) continue;
            if (++failures <= 200) {
                std::printf("cross_engine: %s(%s) [%s, SQLite %s] under %s:\n  C:          %s\n"
                            "  SQLite:     %s\n  PostgreSQL: %s\n",
                            f.name.c_str(), describe_args(f, dc.a).c_str(), f.e->stem,
                            lite.name_of(f).c_str(), s.name().c_str(), describe(o_c).c_str(),
                            describe(o_lite).c_str(), describe(o_pg).c_str());
#ifdef SQAFN_CROSS_DUCKDB
                if (duck)
                    std::printf("  DuckDB:     %s\n    (%s)\n  C as DuckDB lays it out: %s\n",
                                describe(o_duck).c_str(), duck->sql_of(f, dc.a).c_str(),
                                describe(o_cduck).c_str());
#endif
            }
        }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& [k, n] : known)
        std::printf("cross_engine: known difference \"%s\": %ld calls\n", k.c_str(), n);
    std::printf("cross_engine: PostgreSQL answered %ld values, %ld NULLs, %ld library errors and "
                "%ld refusals\n",
                kinds[outcome::value], kinds[outcome::null], kinds[outcome::library],
                kinds[outcome::refusal]);
    if (duck)
        std::printf("cross_engine: DuckDB answered %ld values, %ld NULLs, %ld library errors and "
                    "%ld refusals\n",
                    duck_kinds[outcome::value], duck_kinds[outcome::null],
                    duck_kinds[outcome::library], duck_kinds[outcome::refusal]);
    if (duck)
        std::printf("cross_engine: DuckDB's own types: %ld calls with BIGINT for INTEGER (%ld "
                    "outside 32 bits), %ld with TIMESTAMP for a timestamp text, %ld with BLOB for "
                    "a multibyte form's text\n",
                    duck_bigint, 4 * duck_only_draws, duck_timestamp, duck_blob);
    std::printf("cross_engine: %zu functions, %d draws each, 4 settings: %ld calls in SQLite and "
                "in PostgreSQL, %ld through the C entry points, ",
                all.size(), draws, made, c_made);
    if (duck)
        std::printf("%ld in DuckDB, %.1f s (SQLite %.1f s, PostgreSQL %.1f s, DuckDB %.1f s)",
                    duck_made, secs, spent_lite, spent_pg, spent_duck);
    else
        std::printf("none in DuckDB (%s), %.1f s (SQLite %.1f s, PostgreSQL %.1f s)",
                    without_duckdb.c_str(), secs, spent_lite, spent_pg);
    std::printf("; %ld differences\n", failures);
    return failures ? 1 : 0;
}

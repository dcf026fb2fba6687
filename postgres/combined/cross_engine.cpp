// The same calls through the C entry points (the call builder), SQLite (the
// loadable extension) and PostgreSQL (the extension, over libpq), compared:
// every value, NULL and library message must agree after each engine's
// documented mapping, and a refusal of one front end must be a refusal of the
// other. Every PostgreSQL function of postgres/pg_mapping.hpp is called with
// random arguments and edge values, each under the four settings (overflow
// error or null, leap seconds off or on). The seed is printed.
//
//   cross_engine [--seed N] [--draws N] <libsqafn_sqlite.so> <libpq connection string>
//
// Exit status 0 when the engines agree, 1 with each difference reported.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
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

// One call's arguments as drawn, with what STRTONUM's type argument stands for.
struct call_args {
    std::vector<drawn> args;
    typmod tm; // STRTONUM_D's result type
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
    explicit pg_engine(const char* conninfo) : c_(PQconnectdb(conninfo))
    {
        if (PQstatus(c_) != CONNECTION_OK) {
            std::fprintf(stderr, "cross_engine: cannot connect (%s): %s", conninfo,
                         PQerrorMessage(c_));
            std::exit(1);
        }
        PQsetNoticeProcessor(
            c_, [](void*, const char*) {}, nullptr);
        must("SET datestyle = ISO");
        must("SET client_encoding = UTF8");
        must("SET extra_float_digits = 1");
        must("LOAD 'sqafn'");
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

// The call through the entry point, or none where an argument has no C layout
// (text a front end reads, such as '24:00:00' or a BC date, or a string longer
// than the longest argument) or the result has none (more than 38 digits).
outcome c_call(const function& f, const call_args& a, settings s)
{
    static sqafn_registry::call_workspace ws;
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
        case pg_type::date: {
            std::string held = date_as_held(t);
            if (held.size() != 10 ||
                sqa_date_from_text(held.data(), held.size(),
                                   reinterpret_cast<sqa_date*>(c.small_area(i))) != SQA_CODEC_OK)
                return {};
            break;
        }
        case pg_type::time: {
            std::string held = as_postgresql_holds_it(t);
            if (held.size() != 8 ||
                sqa_time_from_text(held.data(), held.size(),
                                   reinterpret_cast<sqa_time*>(c.small_area(i))) != SQA_CODEC_OK)
                return {};
            break;
        }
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
    if (c.failed()) return {outcome::library, std::string(c.message())};
    if (c.is_null()) return {outcome::null, ""};
    const unsigned char* r = c.result();
    switch (f.e->result) {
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

} // namespace

int main(int argc, char** argv)
{
    uint64_t seed = default_seed;
    int draws = 200;
    std::vector<const char*> rest;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--draws") && i + 1 < argc)
            draws = std::atoi(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (rest.size() != 2) {
        std::fprintf(stderr, "usage: cross_engine [--seed N] [--draws N] <SQLite module> "
                             "<libpq connection string>\n");
        return 2;
    }
    std::printf("cross_engine: seed %llu (--seed %llu repeats this run)\n",
                (unsigned long long)seed, (unsigned long long)seed);
    std::fflush(stdout);

    auto start = std::chrono::steady_clock::now();
    sqlite_engine lite(rest[0]);
    pg_engine pg(rest[1]);
    random_source rng{std::mt19937_64(seed)};
    value_source values(rng);
    std::vector<function> all = list_functions();
    const settings every_setting[] = {{false, false}, {true, false}, {false, true}, {true, true}};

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
            calls.push_back({&f, std::move(a)});
        }
    }

    long made = 0, c_made = 0, failures = 0;
    std::map<std::string, long> known;
    long kinds[outcome::none + 1] = {};
    for (const settings& s : every_setting) {
        lite.use(s);
        pg.use(s);
        for (const drawn_call& dc : calls) {
            const function& f = *dc.f;
            outcome o_lite = lite.call(f, dc.a);
            outcome o_pg = pg.call(f, dc.a);
            outcome o_c;
            // The C call answers where no front end refused the arguments.
            if (o_lite.kind != outcome::refusal && o_pg.kind != outcome::refusal) {
                o_c = c_call(f, dc.a, s);
                if (o_c.kind != outcome::none) ++c_made;
            }
            ++made;
            ++kinds[o_pg.kind];
            bool agree = same(o_lite, o_pg) && (o_c.kind == outcome::none || same(o_c, o_lite));
            if (agree) continue;
            if (const char* k = known_difference(f, dc.a, o_c, o_lite, o_pg)) {
                if (known[k]++ < 20)
                    std::printf("cross_engine: known difference \"%s\": %s(%s) under %s: C %s, "
                                "SQLite %s, PostgreSQL %s\n",
                                k, f.name.c_str(), describe_args(f, dc.a).c_str(), s.name().c_str(),
                                describe(o_c).c_str(), describe(o_lite).c_str(),
                                describe(o_pg).c_str());
                continue;
            }
            if (++failures <= 200)
                std::printf("cross_engine: %s(%s) [%s, SQLite %s] under %s:\n  C:          %s\n"
                            "  SQLite:     %s\n  PostgreSQL: %s\n",
                            f.name.c_str(), describe_args(f, dc.a).c_str(), f.e->stem,
                            lite.name_of(f).c_str(), s.name().c_str(), describe(o_c).c_str(),
                            describe(o_lite).c_str(), describe(o_pg).c_str());
        }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& [k, n] : known)
        std::printf("cross_engine: known difference \"%s\": %ld calls\n", k.c_str(), n);
    std::printf("cross_engine: PostgreSQL answered %ld values, %ld NULLs, %ld library errors and "
                "%ld refusals\n",
                kinds[outcome::value], kinds[outcome::null], kinds[outcome::library],
                kinds[outcome::refusal]);
    std::printf("cross_engine: %zu functions, %d draws each, 4 settings: %ld calls in SQLite and "
                "in PostgreSQL, %ld through the C entry points, %.1f s; %ld differences\n",
                all.size(), draws, made, c_made, secs, failures);
    return failures ? 1 : 0;
}

// How the library's entry points appear as PostgreSQL functions: their names,
// schemas and PostgreSQL types. The install script is generated from this and
// the entry-point list, and the glue reads the same rules, so the two agree.
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "entry_registry.hpp"

namespace sqafn_pg {

using sqafn_registry::entry;
using sqafn_registry::vtype;

enum class pg_type { float8, int4, numeric, date, time, int8, text, bytea };

inline const char* type_name(pg_type t)
{
    switch (t) {
    case pg_type::float8: return "double precision";
    case pg_type::int4: return "integer";
    case pg_type::numeric: return "numeric";
    case pg_type::date: return "date";
    case pg_type::time: return "time";
    case pg_type::int8: return "bigint";
    case pg_type::text: return "text";
    case pg_type::bytea: return "bytea";
    }
    return "?";
}

using sqafn_registry::variant;

// "_c_utf16" of leftstr_c_utf16, "" of pi: what a suffixed name adds.
inline std::string suffix_of(const entry& e)
{
    std::string_view v = sqafn_registry::variant_name(e.suffix);
    return v.empty() ? std::string() : "_" + std::string(v);
}

inline std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// GREATEST and LEAST are SQL syntax, not catalog functions: an unqualified
// greatest(a, b) is always PostgreSQL's expression, so the extension's
// functions of these names go into the schema sqafn wherever it is installed.
inline constexpr std::string_view sql_syntax_names[] = {"greatest", "least"};

inline bool is_sql_syntax(std::string_view name)
{
    for (std::string_view s : sql_syntax_names)
        if (s == name) return true;
    return false;
}

// The names of the list that the catalog of a database with nothing but
// PostgreSQL 15 has (pg_proc of a fresh database; the regression test names
// checks it). The install script decides for the database it runs in, from
// that database's catalog; this says what it decides in a plain one, for the
// reference.
inline bool postgresql_has(std::string_view name)
{
    static constexpr std::string_view names[] = {
        "acos", "asin",  "atan",    "atan2", "cos",   "cosh",    "degrees", "exp",  "log",  "log10",
        "pi",   "power", "radians", "sin",   "sinh",  "sqrt",    "tan",     "tanh", "ceil", "floor",
        "sign", "round", "trunc",   "ltrim", "rtrim", "replace", "ascii",   "chr"};
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// Single-byte, national, UTF-16 and EBCDIK strings are byte strings (bytea);
// the multibyte forms take text in the database encoding.
inline bool takes_bytes(variant v)
{
    return v == variant::c || v == variant::c_utf16 || v == variant::n ||
           sqafn_registry::is_ebcdik(v);
}

// Forms that walk text by the server character set: the database encoding.
// (The national forms read the host's national blank, on bytea.)
inline bool uses_server_charset(const entry& e)
{
    return (e.flags & sqafn_registry::F_CHARSET) && !takes_bytes(e.suffix);
}

// One PostgreSQL function: name, argument and result types, the C symbol of
// its glue and whether a setting can change its result.
struct pg_function {
    // "sqafn" or "@extschema@": where the function lands in a database with
    // nothing but PostgreSQL's own functions. The install script decides it
    // from the catalog of the database it runs in (gen_sql.cpp).
    std::string schema;
    std::string name;
    std::vector<pg_type> args;
    pg_type result;
    std::string symbol;
    // sqafn.overflow or sqafn.leap_seconds reaches the result: STABLE, so that
    // plans and indexes do not keep an answer of another setting. The server
    // character set is the database encoding, which a database never changes,
    // so it alone leaves a function IMMUTABLE.
    bool reads_settings = false;

    const char* volatility() const { return reads_settings ? "STABLE" : "IMMUTABLE"; }
};

inline pg_type value_type(vtype t, pg_type string_type)
{
    switch (t) {
    case vtype::FLOAT: return pg_type::float8;
    case vtype::INTEGER: return pg_type::int4;
    case vtype::DECIMAL:
    case vtype::DECIMAL1: return pg_type::numeric;
    case vtype::DATE: return pg_type::date;
    case vtype::TIME: return pg_type::time;
    case vtype::INTERVAL: return pg_type::int8;
    default: return string_type;
    }
}

inline pg_function make_function(const entry& e, std::string name, pg_type string_type)
{
    pg_function f;
    f.schema = postgresql_has(name) || is_sql_syntax(name) ? "sqafn" : "@extschema@";
    f.name = std::move(name);
    f.result = value_type(e.result, string_type);
    for (int i = 0; i < e.nargs; ++i)
        // STRTONUM's second argument is not read: it stands for the result type.
        f.args.push_back(e.args[i] == vtype::ANY ? f.result : value_type(e.args[i], string_type));
    f.symbol = std::string("sqafn_") + e.stem;
    f.reads_settings = (e.flags & (sqafn_registry::F_OVERFLOW | sqafn_registry::F_LEAP)) != 0;
    return f;
}

// Every PostgreSQL function of the extension. Each entry point is callable by
// its SQL name with its suffix (leftstr_n, ceil_d, numedit_d_ebcdik); the SQL
// name alone is overloaded by type: text takes the multibyte form (_m), bytea the
// single-byte one (_c), numeric _d, double precision _f, integer _i, date _dt,
// time _t. Forms without a suffix take text.
inline std::vector<pg_function> functions()
{
    std::vector<pg_function> all;
    auto group_has = [](const entry& e, variant v) {
        for (const entry& o : sqafn_registry::entries)
            if (std::string_view(o.sql) == e.sql && o.nargs == e.nargs && o.suffix == v)
                return true;
        return false;
    };
    for (const entry& e : sqafn_registry::entries) {
        std::string sql = lower(e.sql);
        switch (e.suffix) {
        case variant::none:
        case variant::m:
        case variant::d:
        case variant::f:
        case variant::i:
        case variant::dt:
        case variant::t: all.push_back(make_function(e, sql, pg_type::text)); break;
        case variant::c:
            all.push_back(make_function(e, sql, pg_type::bytea));
            // GREATEST and LEAST compare strings byte by byte only: text takes that form too.
            if (!group_has(e, variant::m)) all.push_back(make_function(e, sql, pg_type::text));
            break;
        default: break;
        }
        if (e.suffix != variant::none)
            all.push_back(make_function(e, sql + lower(suffix_of(e)),
                                        takes_bytes(e.suffix) ? pg_type::bytea : pg_type::text));
    }
    return all;
}

} // namespace sqafn_pg

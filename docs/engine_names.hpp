// How the entries of the library's list appear to a user: their C signatures,
// the SQLite names and types they are called with, and the PostgreSQL functions
// of the extension, with the volatility and determinism that the flags give.
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "name_forms.hpp"
#include "pg_mapping.hpp"

namespace sqafn_docs {

using namespace sqafn_registry;

// One row of the entry-point list, with its columns as text.
struct list_entry {
    std::string stem, sql, variant, family, rule;
    unsigned flags;
    std::vector<std::string> args;
    std::string result;
};

#define SQA_TEXT_ARGS(...) #__VA_ARGS__
#define SQA_ROW(stem, sql, V, FAM, RULE, FLAGS, ...)                                               \
  {#stem, sql, #V, #FAM, #RULE, FLAGS, split_types(SQA_TEXT_ARGS(__VA_ARGS__)), ""},

inline std::vector<std::string> split_types(std::string_view text)
{
    std::vector<std::string> out;
    std::string item;
    for (char c : text) {
        if (c == ',') {
            out.push_back(item);
            item.clear();
        } else if (c != ' ') {
            item += c;
        }
    }
    out.push_back(item);
    return out;
}

inline std::vector<list_entry> list_entries()
{
#define SQA_ENTRY0 SQA_ROW
#define SQA_ENTRY1 SQA_ROW
#define SQA_ENTRY2 SQA_ROW
#define SQA_ENTRY3 SQA_ROW
#define SQA_ENTRY4 SQA_ROW
    std::vector<list_entry> all = {
#include "sqafn_entry_points.def"
    };
#undef SQA_ENTRY0
#undef SQA_ENTRY1
#undef SQA_ENTRY2
#undef SQA_ENTRY3
#undef SQA_ENTRY4
    // The last type of a row is the result's.
    for (list_entry& e : all) {
        e.result = e.args.back();
        e.args.pop_back();
    }
    return all;
}

#undef SQA_ROW
#undef SQA_TEXT_ARGS

inline std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

inline std::string lower(std::string_view s) { return sqafn_pg::lower(s); }

inline std::string c_type(const std::string& t)
{
    if (t == "FLOAT") return "double";
    if (t == "INTEGER") return "int32_t";
    if (t == "DECIMAL") return "sqa_decimal";
    if (t == "DECIMAL1") return "packed byte";
    if (t == "DATE") return "sqa_date";
    if (t == "TIME") return "sqa_time";
    if (t == "STRING") return "sqa_string";
    if (t == "VARCHAR") return "sqa_varchar";
    if (t == "CHAR") return "char[]";
    if (t == "INTERVAL") return "sqa_interval";
    return "(unread)";
}

// Character data travels as BLOB unless it is the server's multibyte text or
// text without a variant of its own (timestamps, patterns, names).
inline bool bytes_variant(const std::string& v)
{
    return v == "c" || v == "n" || v == "c_utf16" || v.find("ebcdik") != std::string::npos;
}

// The SQLite type of an argument or result of the entry; text_too: the
// single-byte form also takes TEXT (and gives back what it took).
inline std::string sqlite_type(const std::string& t, const list_entry& e, bool text_too)
{
    bool string = t == "STRING" || t == "VARCHAR";
    if (string && e.variant == "c" && text_too) return "TEXT or BLOB";
    if (t == "FLOAT") return "REAL";
    if (t == "INTEGER") return "INTEGER";
    if (t == "DECIMAL" || t == "DECIMAL1") return "TEXT decimal";
    if (t == "DATE") return "TEXT date";
    if (t == "TIME") return "TEXT time";
    if (t == "INTERVAL") return "INTEGER interval";
    if (t == "ANY") return "type name or value";
    if (t == "CHAR" && e.rule == "CHAR1") return "TEXT (BLOB from 128)";
    if (t == "CHAR") return bytes_variant(e.variant) ? "BLOB timestamp" : "TEXT timestamp";
    return bytes_variant(e.variant) ? "BLOB" : "TEXT";
}

// What a call reads besides its arguments, for the C table.
inline std::string reads(unsigned flags)
{
    std::string out;
    auto add = [&](unsigned f, const char* what) {
        if (flags & f) out += std::string(out.empty() ? "" : ", ") + what;
    };
    add(F_OVERFLOW, "overflow policy");
    add(F_LEAP, "leap seconds");
    add(F_CHARSET, "server character set");
    add(F_CONFIG, "configuration block");
    add(F_QUIET, "leaves SQLSTATE and message alone");
    return out;
}

inline std::string result_layout(const std::string& rule, const std::string& result)
{
    if (rule == "LIKE_FIRST") return "precision and scale of argument 1";
    if (rule == "WIDEST")
        return result == "DECIMAL" || result == "STRING" ? "wide enough for every argument" : "";
    if (rule == "NAMED") return "the type argument 2 names";
    if (rule == "WIDE") return "up to 32767 bytes";
    if (rule == "LONG") return "up to 32000 bytes";
    if (rule == "CHAR1") return "one byte";
    if (rule == "TIMESTAMP") return "19 characters";
    return "";
}

// SQLite: a name that SQLite has built in is registered with the prefix sqafn_.
struct sqlite_names {
    std::set<std::string> builtin; // lower case, from pragma_function_list

    std::string plain(const std::string& sql) const
    {
        return builtin.count(lower(sql)) ? "sqafn_" + lower(sql) : sql;
    }
    static std::string suffixed(const list_entry& e) { return e.sql + "_" + upper(e.variant); }
};

// DuckDB: a name DuckDB has (a scalar function, aggregate or macro of
// DuckDB 1.4.4 and 2.0.0) is registered as sqafn_<name>; every other SQL name
// and suffixed name keeps its own, in lower case. The DuckDB examples test
// checks every name against what the extension registers.
struct duckdb_names {
    static const std::set<std::string>& builtin()
    {
        static const std::set<std::string> names = {
            "acos",    "ascii",     "asin",      "atan",     "atan2",     "ceil",    "century",
            "chr",     "cos",       "cosh",      "dayname",  "dayofweek", "dayofyear", "degrees",
            "exp",     "floor",     "greatest",  "last_day", "least",     "log",     "log10",
            "ltrim",   "monthname", "pi",        "power",    "quarter",   "radians", "replace",
            "round",   "rtrim",     "sign",      "sin",      "sinh",      "sqrt",    "tan",
            "tanh",    "trunc",     "week"};
        return names;
    }
    static std::string of(const std::string& name)
    {
        std::string l = lower(name);
        return builtin().count(l) ? "sqafn_" + l : l;
    }
};

// The variants a plain SQLite name chooses among by the types of the values.
inline bool reached_by_plain_name(const std::string& variant)
{
    static const std::set<std::string> forms = {"none", "c", "m", "d", "f", "i", "dt", "t"};
    return forms.count(variant) != 0;
}

} // namespace sqafn_docs

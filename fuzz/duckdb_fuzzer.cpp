// libFuzzer target that drives the DuckDB extension through DuckDB's own
// library: each input is a sequence of calls of the extension's overloads, as
// duckdb_functions() lists them, over a few rows of fuzzed values of the
// overload's DuckDB types (INTEGER, BIGINT, DOUBLE and FLOAT of any bits,
// for an ANY parameter a DECIMAL of a fuzzed precision and scale or an
// integer type, DECIMAL from fuzzed digits, DATE of any day, TIME, TIMESTAMP, VARCHAR of any UTF-8,
// BLOB of any bytes, and NULLs), bound as parameters; now and then a setting
// changes through sqafn_config, with fuzzed or known words in any case.
//
// The extension's code is built with the sanitizers and runs in DuckDB's
// chunks, so a sanitizer report in its callbacks (value conversion, the
// straight path, results written into DuckDB's vectors) is a failure. So is
// an error other than one of the library's messages about the function, the
// extension's own (which start with the function's name) or DuckDB's casting
// the parameters; and, for a call over several rows, an answer other than
// what each row gives alone: the same values, or one of the errors of the
// rows alone.
#include <duckdb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entry_registry.hpp"
#include "fuzz_input.hpp"
#include "error_texts.hpp"

#ifndef SQAFN_DUCKDB_EXTENSION
#  error "SQAFN_DUCKDB_EXTENSION: the build passes the extension's path"
#endif

namespace {

using namespace sqafn_registry;
using sqafn_fuzz::digits;
using sqafn_fuzz::reader;

std::string lower(std::string s)
{
    for (char& c : s) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return s;
}

[[noreturn]] void fail(const std::string& sql, const char* what, const std::string& text)
{
    std::fprintf(stderr, "duckdb_fuzzer: %s gave %s: %s\n", sql.c_str(), what, text.c_str());
    std::abort();
}

// One overload of the extension: its name, the library's SQL name it serves
// (for its messages) and the DuckDB types of its parameters.
struct overload {
    std::string name, sql;
    std::vector<std::string> types;
};

struct database {
    duckdb_database db = nullptr;
    duckdb_connection con = nullptr;

    explicit database(bool load)
    {
        duckdb_config config;
        duckdb_create_config(&config);
        duckdb_set_config(config, "allow_unsigned_extensions", "true");
        // One worker, so that a failing input fails again alone.
        duckdb_set_config(config, "threads", "1");
        char* error = nullptr;
        if (duckdb_open_ext(nullptr, &db, config, &error) == DuckDBError ||
            duckdb_connect(db, &con) == DuckDBError) {
            std::fprintf(stderr, "duckdb_fuzzer: cannot open a database: %s\n", error ? error : "");
            std::abort();
        }
        duckdb_destroy_config(&config);
        if (load) {
            std::string sql = std::string("LOAD '") + SQAFN_DUCKDB_EXTENSION + "'";
            duckdb_result r;
            if (duckdb_query(con, sql.c_str(), &r) == DuckDBError)
                fail(sql, "an error", duckdb_result_error(&r));
            duckdb_destroy_result(&r);
        }
    }

    ~database()
    {
        duckdb_disconnect(&con);
        duckdb_close(&db);
    }
    database(const database&) = delete;
    database& operator=(const database&) = delete;

    // Each row of a query's result, its values joined by '|'.
    std::vector<std::string> rows(const char* sql) const
    {
        duckdb_result r;
        if (duckdb_query(con, sql, &r) == DuckDBError) fail(sql, "an error", duckdb_result_error(&r));
        std::vector<std::string> out;
        for (idx_t row = 0; row < duckdb_row_count(&r); ++row) {
            std::string line;
            for (idx_t col = 0; col < duckdb_column_count(&r); ++col) {
                char* v = duckdb_value_varchar(&r, col, row);
                line += (col ? "|" : "") + std::string(v ? v : "");
                duckdb_free(v);
            }
            out.push_back(line);
        }
        duckdb_destroy_result(&r);
        return out;
    }
};

const char* overloads_sql = "SELECT function_name, array_to_string(parameter_types, ';') "
                            "FROM duckdb_functions() WHERE function_type = 'scalar' "
                            "ORDER BY function_name, parameter_types::VARCHAR";

struct state {
    database db{true};
    std::vector<overload> overloads;

    state()
    {
        // The library's SQL name of every name the extension may give a function.
        std::map<std::string, std::string> sql_of;
        for (const entry& e : entries) {
            std::string plain = lower(e.sql);
            std::string suffixed = plain + "_" + std::string(variant_name(e.suffix));
            for (const std::string& n : {plain, suffixed}) {
                sql_of[n] = e.sql;
                sql_of["sqafn_" + n] = e.sql;
            }
        }
        sql_of["sqafn_config"] = "sqafn_config";
        database plain(false);
        std::vector<std::string> own = plain.rows(overloads_sql);
        std::set<std::string> duckdb_has(own.begin(), own.end());
        for (const std::string& row : db.rows(overloads_sql)) {
            if (duckdb_has.count(row)) continue;
            size_t bar = row.find('|');
            overload o;
            o.name = row.substr(0, bar);
            auto it = sql_of.find(o.name);
            if (it == sql_of.end()) continue;
            o.sql = it->second;
            std::string types = row.substr(bar + 1);
            for (size_t at = 0; !types.empty() && at != std::string::npos;) {
                size_t end = types.find(';', at);
                o.types.push_back(types.substr(at, end == std::string::npos ? end : end - at));
                at = end == std::string::npos ? end : end + 1;
            }
            overloads.push_back(o);
        }
        if (overloads.size() < 100) {
            std::fprintf(stderr, "duckdb_fuzzer: the extension registered only %zu overloads\n",
                         overloads.size());
            std::abort();
        }
    }
};

state& the_state()
{
    static state s;
    return s;
}

// UTF-8 text: ASCII, or characters of two, three and four bytes, blanks and
// the ideographic space; a run of one character for the long ones.
std::string utf8_text(reader& in)
{
    static const char* const wide[] = {"\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80",
                                       "\xE3\x80\x80", " ", "\xEF\xBC\x91", "0", "\xC2\x80"};
    size_t n = in.length();
    std::string s;
    if (n > 64) {
        unsigned b = in.byte();
        std::string one = b < 128 ? std::string(1, char(b ? b : 'a')) : wide[b % 8];
        while (s.size() < n) s += one;
        return s;
    }
    for (size_t i = 0; i < n; ++i) {
        unsigned b = in.byte();
        if (b < 128)
            s += char(b ? b : ' ');
        else
            s += wide[b % 8];
    }
    return s;
}

// A text of one of the shapes the functions read, with fuzzed digits.
std::string shaped_text(reader& in)
{
    switch (in.byte() % 6) {
    case 0: return digits(in, 4) + "-" + digits(in, 2) + "-" + digits(in, 2);
    case 1:
        return digits(in, 4) + "-" + digits(in, 2) + "-" + digits(in, 2) + " " + digits(in, 2) +
               ":" + digits(in, 2) + ":" + digits(in, 2);
    case 2: {
        std::string s = in.byte() & 1 ? "-" : "";
        s += digits(in, int(in.byte() % 20));
        if (in.byte() & 1) s += "." + digits(in, int(in.byte() % 12));
        return s;
    }
    case 3: {
        static const char* const patterns[] = {"9,999.99", "-9.9E+99", "$9", "999V99", "*",
                                               "CR",       "E.2",      "9-9", ">999"};
        std::string p = patterns[in.byte() % 9];
        return in.byte() & 1 ? p + utf8_text(in) : p;
    }
    case 4: {
        static const char* const names[] = {"FLOAT", "double", " Real ", "INTEGER", "dec"};
        return names[in.byte() % 5];
    }
    default: return utf8_text(in);
    }
}

// A value of a DuckDB type, or NULL, bound as parameter k.
void bind(duckdb_prepared_statement st, idx_t k, const std::string& type, reader& in)
{
    unsigned pick = in.byte();
    if (pick % 11 == 0) {
        duckdb_bind_null(st, k);
        return;
    }
    bool edge = pick % 11 == 1;
    if (type == "INTEGER") {
        static const int32_t edges[] = {0, -1, 1, INT32_MIN, INT32_MAX, 32767, 32768, -32768};
        duckdb_bind_int32(st, k, edge ? edges[in.byte() % 8] : int32_t(in.word()));
    } else if (type == "BIGINT") {
        static const int64_t edges[] = {INT32_MAX + int64_t(1), INT32_MIN - int64_t(1), INT64_MIN,
                                        INT64_MAX, 99999999999999, 100000000000000, -1};
        duckdb_bind_int64(st, k, edge ? edges[in.byte() % 7] : int64_t(in.word()));
    } else if (type == "DOUBLE" || type == "FLOAT") {
        uint64_t w = in.word();
        double d;
        std::memcpy(&d, &w, sizeof d);
        if (edge) d = double(int8_t(in.byte())) / 4;
        duckdb_bind_double(st, k, d);
    } else if (type == "DATE") {
        // Any day DuckDB holds: before year 0 and after 9999 too.
        int32_t days = edge ? int32_t(int16_t(in.word())) * 4 : int32_t(in.word() % 5000000) - 1000000;
        duckdb_bind_date(st, k, duckdb_date{days});
    } else if (type == "TIME") {
        duckdb_bind_time(st, k, duckdb_time{int64_t(in.word() % 86400000001)});
    } else if (type == "TIMESTAMP") {
        int64_t micros = int64_t(in.word());
        if (micros == INT64_MIN || edge) micros = int64_t(int32_t(in.word())) * 1000000;
        duckdb_bind_timestamp(st, k, duckdb_timestamp{micros});
    } else if (type == "BLOB") {
        std::string b = in.bytes(in.length());
        duckdb_bind_blob(st, k, b.data(), b.size());
    } else if (type.rfind("DECIMAL", 0) == 0 || type.find("INT") != std::string::npos) {
        // From its digits, which DuckDB casts: up to 38 and now and then more
        // (a TINYINT to UHUGEINT of an ANY parameter without a fraction).
        bool decimal = type[0] == 'D';
        std::string t = pick % 5 == 2 ? shaped_text(in) : in.byte() & 1 ? "-" : "";
        t += digits(in, int(in.byte() % (decimal ? 31 : 41)));
        if (decimal && in.byte() & 1) t += "." + digits(in, int(in.byte() % 40));
        duckdb_bind_varchar_length(st, k, t.data(), t.size());
    } else {
        std::string t = pick % 3 ? utf8_text(in) : shaped_text(in);
        // DuckDB refuses a VARCHAR that is not UTF-8: the texts made here are.
        if (duckdb_bind_varchar_length(st, k, t.data(), t.size()) == DuckDBError)
            fail("a VARCHAR parameter", "an error", "the fuzzer made a text that is not UTF-8");
    }
}

// The answers of a prepared statement: each row's value, or its error.
std::vector<std::string> answers(duckdb_prepared_statement st)
{
    duckdb_result r;
    std::vector<std::string> out;
    if (duckdb_execute_prepared(st, &r) == DuckDBError) {
        // The first line: DuckDB's next lines quote the statement.
        std::string message = duckdb_result_error(&r);
        out.push_back("error: " + message.substr(0, message.find('\n')));
    } else {
        for (idx_t row = 0; row < duckdb_row_count(&r); ++row) {
            char* v = duckdb_value_varchar(&r, 0, row);
            out.push_back(duckdb_value_is_null(&r, 0, row) ? "NULL" : "=" + std::string(v ? v : ""));
            duckdb_free(v);
        }
    }
    duckdb_destroy_result(&r);
    return out;
}

// A statement prepared once and kept: preparing costs more than running one.
duckdb_prepared_statement prepare(const database& d, const std::string& sql)
{
    static std::map<std::string, duckdb_prepared_statement> kept;
    auto it = kept.find(sql);
    if (it != kept.end()) {
        duckdb_clear_bindings(it->second);
        return it->second;
    }
    // Bounded: DuckDB's memory for them would grow with every overload tried.
    if (kept.size() >= 2000) {
        for (auto& [text, statement] : kept) duckdb_destroy_prepare(&statement);
        kept.clear();
    }
    duckdb_prepared_statement st;
    if (duckdb_prepare(d.con, sql.c_str(), &st) == DuckDBError)
        fail(sql, "a prepare error", duckdb_prepare_error(st));
    return kept[sql] = st;
}

// An error a call may give: the library's message about the function or the
// extension's own, raised in the call, or DuckDB's casting of a parameter.
bool allowed_error(const std::string& error, const overload& o)
{
    const std::string raised = "error: Invalid Input Error: ";
    if (error.rfind(raised, 0) == 0)
        return sqafn_sqlite::is_known_error(std::string_view(error).substr(raised.size()), o.sql);
    for (const char* cast : {"error: Conversion Error: ", "error: Out of Range Error: "})
        if (error.rfind(cast, 0) == 0) return true;
    return false;
}

// The call of one overload over one to four rows of values, and the same call
// on each row alone.
void call_rows(const database& d, const overload& given, reader& in)
{
    // An ANY parameter (a DECIMAL form's) gets a type of the input's choice:
    // a DECIMAL of any precision and scale, or an integer type.
    overload o = given;
    for (std::string& t : o.types) {
        if (t != "ANY") continue;
        static const char* const integers[] = {"TINYINT", "SMALLINT", "INTEGER", "BIGINT", "HUGEINT",
                                               "UBIGINT", "UHUGEINT"};
        unsigned pick = in.byte();
        if (pick % 4 == 3) {
            t = integers[in.byte() % 7];
        } else {
            int p = 1 + int(in.byte() % 38), s = int(in.byte() % unsigned(p + 1));
            t = "DECIMAL(" + std::to_string(p) + "," + std::to_string(s) + ")";
        }
    }
    int rows = 1 + int(in.byte() % 4);
    std::string args, values;
    for (size_t i = 0; i < o.types.size(); ++i) args += (i ? ", c" : "c") + std::to_string(i);
    std::string one_row = "(";
    for (size_t i = 0; i < o.types.size(); ++i) one_row += (i ? ", ?::" : "?::") + o.types[i];
    one_row += o.types.empty() ? "0)" : ")";
    for (int r = 0; r < rows; ++r) values += (r ? ", " : "") + one_row;
    std::string call = o.name + "(" + args + ")";
    std::string columns = o.types.empty() ? "t(unused)" : "t(" + args + ")";
    std::string sql = "SELECT " + call + " FROM (VALUES " + values + ") " + columns;
    std::string alone_sql = "SELECT " + call + " FROM (VALUES " + one_row + ") " + columns;

    // Each row's values from the input once, bound to both statements alike.
    std::vector<std::string> row_inputs;
    for (int r = 0; r < rows; ++r) row_inputs.push_back(in.bytes(8 + in.byte() % 64));

    duckdb_prepared_statement all = prepare(d, sql), alone = prepare(d, alone_sql);
    std::vector<std::string> each, errors;
    for (int r = 0; r < rows; ++r) {
        const std::string& bytes = row_inputs[size_t(r)];
        reader row_in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        reader again(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        for (size_t i = 0; i < o.types.size(); ++i) {
            bind(all, idx_t(r) * o.types.size() + i + 1, o.types[i], row_in);
            bind(alone, i + 1, o.types[i], again);
        }
        std::vector<std::string> one = answers(alone);
        if (one.size() != 1) fail(alone_sql, "a row count other than 1", std::to_string(one.size()));
        if (one[0].rfind("error: ", 0) == 0) {
            if (!allowed_error(one[0], o)) fail(alone_sql, "an unknown error", one[0]);
            errors.push_back(one[0]);
        }
        each.push_back(one[0]);
    }
    std::vector<std::string> together = answers(all);
    bool same = errors.empty() ? together == each
                               : together.size() == 1 &&
                                     std::find(errors.begin(), errors.end(), together[0]) != errors.end();
    if (!same)
        fail(sql, "an answer other than its rows give alone",
             together.empty() ? "no row" : together[0] + " / alone " + each[0]);
}

// sqafn_config with known words in a fuzzed case, or fuzzed text.
void change_a_setting(const database& d, reader& in)
{
    static const char* const words[][4] = {{"overflow", "error", "null", nullptr},
                                           {"leap_seconds", "on", "off", nullptr},
                                           {"charset", "utf8", "sjis", "eucjp"}};
    const char* const* w = words[in.byte() % 3];
    std::string key = w[0], value = w[1 + in.byte() % (w[3] ? 3 : 2)];
    unsigned cases = in.byte();
    for (std::string* t : {&key, &value})
        for (size_t i = 0; i < t->size(); ++i)
            if (cases >> (i % 8) & 1 && (*t)[i] >= 'a' && (*t)[i] <= 'z') (*t)[i] = char((*t)[i] - 32);
    if (cases % 7 == 0) key = utf8_text(in);
    if (cases % 5 == 0) value = utf8_text(in);
    duckdb_prepared_statement st = prepare(d, "SELECT sqafn_config(?, ?)");
    duckdb_bind_varchar_length(st, 1, key.data(), key.size());
    duckdb_bind_varchar_length(st, 2, value.data(), value.size());
    std::vector<std::string> got = answers(st);
    if (got.size() != 1 || (got[0].rfind("error: Invalid Input Error: sqafn_config: ", 0) != 0 &&
                            got[0] != "=" + lower(value)))
        fail("sqafn_config('" + key + "', '" + value + "')", "an unexpected answer",
             got.empty() ? "no row" : got[0]);
}

} // namespace

// No leak checks: LeakSanitizer takes what DuckDB keeps for its prepared
// statements and its catalog, through pointers it does not see, for leaks.
extern "C" int __lsan_is_turned_off() { return 1; }

// The extension is loaded before fuzzing starts, so that its code is covered.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    the_state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    state& s = the_state();
    // Every input starts from the default settings, so that it fails alone as it failed in the run.
    s.db.rows("SELECT sqafn_config('overflow', 'error'), sqafn_config('leap_seconds', 'off'), "
              "sqafn_config('charset', 'utf8')");
    reader in(data, size);
    for (int n = 0; n < 6 && !in.empty(); ++n) {
        unsigned pick = in.byte() << 8 | in.byte();
        if (pick % 16 == 0)
            change_a_setting(s.db, in);
        else
            call_rows(s.db, s.overloads[(pick / 16) % s.overloads.size()], in);
    }
    return 0;
}

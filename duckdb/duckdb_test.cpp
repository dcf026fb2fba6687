// The DuckDB extension through DuckDB's own library: names, the values of
// every DuckDB type each way, NULLs, errors, settings, many rows on many
// threads, and a database file that keeps a view over the functions.
//
//   duckdb_test v1.4.4     (the DuckDB version the library found must report)
#include <duckdb.h>
#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "call_builder.hpp"
#include "duckdb_types.hpp"
#include "entry_registry.hpp"

namespace {

const char* expected_version = nullptr;

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

bool starts_with(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool contains(const std::string& s, const std::string& p) { return s.find(p) != std::string::npos; }

// A database with the extension loaded on its first connection.
class database {
public:
    explicit database(const std::string& path = "", bool load = true)
    {
        duckdb_config config;
        duckdb_create_config(&config);
        duckdb_set_config(config, "allow_unsigned_extensions", "true");
        char* error = nullptr;
        if (duckdb_open_ext(path.empty() ? nullptr : path.c_str(), &db_, config, &error) ==
            DuckDBError) {
            ADD_FAILURE() << "cannot open " << path << ": " << (error ? error : "");
            duckdb_free(error);
        }
        duckdb_destroy_config(&config);
        duckdb_connect(db_, &con_);
        if (load) {
            EXPECT_EQ(exec("LOAD " + quoted(SQAFN_DUCKDB_EXTENSION)), "");
        }
    }
    ~database()
    {
        duckdb_disconnect(&con_);
        duckdb_close(&db_);
    }
    database(const database&) = delete;
    database& operator=(const database&) = delete;

    duckdb_connection connection() const { return con_; }
    duckdb_database handle() const { return db_; }

    // Every row, each value as DuckDB writes it as VARCHAR ("NULL" for NULL);
    // one row "error: <message>" when the statement fails.
    static std::vector<std::vector<std::string>> rows(duckdb_connection con, const std::string& sql)
    {
        duckdb_result r;
        std::vector<std::vector<std::string>> out;
        if (duckdb_query(con, sql.c_str(), &r) == DuckDBError) {
            out.push_back({std::string("error: ") + duckdb_result_error(&r)});
            duckdb_destroy_result(&r);
            return out;
        }
        for (idx_t row = 0; row < duckdb_row_count(&r); ++row) {
            std::vector<std::string> values;
            for (idx_t col = 0; col < duckdb_column_count(&r); ++col) {
                char* v = duckdb_value_varchar(&r, col, row);
                values.push_back(v && !duckdb_value_is_null(&r, col, row) ? v : "NULL");
                duckdb_free(v);
            }
            out.push_back(values);
        }
        duckdb_destroy_result(&r);
        return out;
    }
    std::vector<std::vector<std::string>> rows(const std::string& sql) const { return rows(con_, sql); }

    // Runs a statement: "" when it succeeds, else "error: <message>".
    std::string exec(const std::string& sql) const
    {
        auto r = rows(sql);
        return !r.empty() && !r[0].empty() && starts_with(r[0][0], "error: ") ? r[0][0] : "";
    }

    // The first value of the first row, "NULL" also when there is no row.
    static std::string value(duckdb_connection con, const std::string& sql)
    {
        auto r = rows(con, sql);
        return r.empty() || r[0].empty() ? "NULL" : r[0][0];
    }
    std::string value(const std::string& sql) const { return value(con_, sql); }

private:
    duckdb_database db_ = nullptr;
    duckdb_connection con_ = nullptr;
};

TEST(DuckDB, RunsTheVersionAskedFor)
{
    database db;
    EXPECT_EQ(db.value("SELECT version()"), expected_version);
    EXPECT_EQ(db.value("SELECT sqafn_version()"), SQAFN_VERSION);
}

// Loading changes none of DuckDB's functions: every overload DuckDB had is
// there as it was, and no name DuckDB had gained one.
TEST(DuckDB, LeavesDuckDBsOwnFunctionsAlone)
{
    const char* list = "SELECT function_name, parameter_types::VARCHAR, return_type, "
                       "coalesce(varargs, '') FROM duckdb_functions() "
                       "WHERE function_type IN ('scalar', 'aggregate', 'macro')";
    database plain("", false), loaded;
    auto before = plain.rows(list), after = loaded.rows(list);
    std::set<std::vector<std::string>> had(before.begin(), before.end());
    std::set<std::string> names;
    for (const auto& r : before) names.insert(r[0]);
    size_t kept = 0;
    for (const auto& r : after) {
        if (had.count(r)) ++kept;
        else EXPECT_FALSE(names.count(r[0])) << "an overload was added to DuckDB's " << r[0];
    }
    EXPECT_EQ(kept, had.size());
    // Names DuckDB has take the prefix; the others and the suffixed names do not.
    struct named {
        const char* name;
        bool present;
    };
    for (named n : {named{"sqafn_round", true}, {"round_d", true}, {"sqafn_dayname", true},
                    {"leftstr", true}, {"leftstr_n", true}, {"numedit", true}, {"sqafn_leftstr", false},
                    {"sqafn_config", true}})
        EXPECT_EQ(loaded.value("SELECT count(*) > 0 FROM duckdb_functions() WHERE function_name = '" +
                               std::string(n.name) + "'"),
                  n.present ? "true" : "false")
            << n.name;
}

// A function that a setting can change is volatile, every other consistent;
// VARCHAR is always UTF-8, so the character set reaches only BLOBs.
TEST(DuckDB, VolatileExactlyWhereASettingReachesTheResult)
{
    database db;
    struct row {
        const char* name;
        const char* types;
        const char* stability;
    };
    for (row r : {row{"sqafn_exp", "[DOUBLE]", "VOLATILE"},
                  {"sqafn_acos", "[DOUBLE]", "CONSISTENT"},
                  {"leftstr", "[VARCHAR, INTEGER]", "CONSISTENT"},
                  {"leftstr", "[BLOB, INTEGER]", "CONSISTENT"},
                  {"leftstr_m", "[BLOB, INTEGER]", "VOLATILE"},
                  {"leftstr_m", "[VARCHAR, INTEGER]", "CONSISTENT"},
                  {"midnightseconds", "[TIME]", "VOLATILE"},
                  {"sqafn_ceil", "[INTEGER]", "CONSISTENT"},
                  {"sqafn_ceil", "[DOUBLE]", "VOLATILE"}})
        EXPECT_EQ(db.value(std::string("SELECT stability FROM duckdb_functions() WHERE function_name = '") +
                           r.name + "' AND parameter_types::VARCHAR = '" + r.types + "'"),
                  r.stability)
            << r.name << r.types;
}

struct call_case {
    const char* sql; // an expression
    const char* expected;
};

void check_calls(const database& db, std::initializer_list<call_case> cases)
{
    for (const call_case& c : cases)
        EXPECT_EQ(db.value(std::string("SELECT ") + c.sql), c.expected) << c.sql;
}

// Typical calls of every family, each DuckDB type taken and given.
TEST(DuckDB, TypicalCallsOfEachFamily)
{
    database db;
    check_calls(db, {
        // Math on DOUBLE, POWER also on INTEGER.
        {"sqafn_acos(0.5::DOUBLE)", "1.0471975511965979"},
        {"sqafn_power(2, 10)", "1024"},
        {"sqafn_power(2.0::DOUBLE, 0.5::DOUBLE)", "1.4142135623730951"},
        {"typeof(sqafn_power(2, 10))", "INTEGER"},
        // CEIL, FLOOR, SIGN: DOUBLE, INTEGER, BIGINT and DECIMAL.
        {"sqafn_ceil(-2.5::DOUBLE)", "-2.0"},
        {"sqafn_ceil(7)", "7"},
        {"sqafn_floor(-2.25)", "-3.0000000000"},
        {"typeof(sqafn_floor(-2.25))", "DECIMAL(38,10)"},
        {"sqafn_ceil(3000000000)", "3000000000"},
        {"typeof(sqafn_ceil(3000000000))", "BIGINT"},
        {"sqafn_sign(-3)", "-1"},
        {"sqafn_sign(-3000000000)", "-1"},
        {"sqafn_sign(0.25)", "1"},
        // ROUND and TRUNC.
        {"sqafn_round(2.345, 2)", "2.3500000000"},
        {"sqafn_round(2.5::DOUBLE)", "3.0"},
        {"sqafn_round(1250, -2)", "1300"},
        {"sqafn_round(123456789012, -3)", "123456789000"},
        {"sqafn_trunc(-2.75::DOUBLE, 1)", "-2.7"},
        {"sqafn_round(1250::BIGINT, -2::BIGINT)", "1300"},
        {"typeof(sqafn_round(1250::BIGINT, -2::BIGINT))", "BIGINT"},
        {"sqafn_power(2::BIGINT, 10::BIGINT)", "1024"},
        {"leftstr('hello', 2::BIGINT)", "he"},
        // GREATEST and LEAST of one type.
        {"sqafn_greatest(3, 5)", "5"},
        {"sqafn_greatest(3000000000, 5)", "3000000000"},
        {"sqafn_least(1.5, 1.25)", "1.2500000000"},
        {"sqafn_greatest(DATE '2024-01-01', DATE '2023-06-30')", "2024-01-01"},
        {"sqafn_least(TIME '12:00:00', TIME '08:30:00')", "08:30:00"},
        {"hex(sqafn_greatest('ab'::BLOB, 'b'::BLOB))", "62"},
        // VARCHAR too, compared byte by byte: by code point.
        {"sqafn_greatest('ab', 'ab ') || '|'", "ab |"},
        {"sqafn_least('é', 'z', 'a')", "a"},
        {"sqafn_greatest('é', 'z')", "é"},
        {"typeof(sqafn_least('a', 'b'))", "VARCHAR"},
        // Calendar fields on DATE and TIME.
        {"sqafn_dayname(DATE '2024-03-09')", "Saturday"},
        {"sqafn_last_day(DATE '2024-02-10')", "2024-02-29"},
        {"midnightseconds(TIME '01:00:01')", "3601"},
        {"sqafn_quarter(DATE '2024-05-01')", "2"},
        // Timestamp texts, and TIMESTAMP values for them.
        {"add_interval('2000-01-31 00:00:00', 100000000)", "2000-02-29 00:00:00"},
        {"add_interval(TIMESTAMP '2000-01-31 00:00:00', 100000000)", "2000-02-29 00:00:00"},
        {"typeof(add_interval(TIMESTAMP '2000-01-31 00:00:00', 100000000))", "TIMESTAMP"},
        {"interval_datetimes('2000-01-02 00:00:00', '2000-01-01 00:00:00')", "1000000"},
        {"interval_datetimes(TIMESTAMP '2000-01-02 00:00:00', TIMESTAMP '2000-01-01 00:00:00')",
         "1000000"},
        {"date_time(DATE '2024-03-09', TIME '12:34:56')", "2024-03-09 12:34:56"},
        // Substrings: VARCHAR is the multibyte form, BLOB the single-byte one.
        {"leftstr('héllo', 2)", "hé"},
        {"hex(leftstr('h\\xC3\\xA9llo'::BLOB, 2))", "68C3"},
        {"rightstr('héllo', 4)", "éllo"},
        {"posstr('hello', 'l')", "3"},
        {"reversestr('abc')", "cba"},
        {"hex(leftstr_n('\\x30\\x42\\x30\\x44'::BLOB, 1))", "3042"},
        // A multibyte form's BLOB, by its suffixed name, takes a BIGINT as the VARCHAR does.
        {"hex(leftstr_m('h\\xC3\\xA9llo'::BLOB, 2::BIGINT))", "68C3A9"},
        {"leftstr_m('héllo', 2::BIGINT)", "hé"},
        // Trimming, insertion, replacement, translation.
        {"sqafn_ltrim('xxab', 'x')", "ab"},
        {"ltrims('  ab')", "ab"},
        {"insertstr('abcdef', 3, 2, 'XY')", "abXYef"},
        {"sqafn_replace('abcabc', 'b', 'X')", "aXcaXc"},
        {"transl('abcabc', 'abc', 'xyz')", "xyzxyz"},
        {"transl('abcabc', 'abc', 'x', '*')", "x**x**"},
        // Character tests and codes.
        {"isdigits('123')", "1"},
        {"sqafn_ascii('A')", "65"},
        {"sqafn_chr(65)", "A"},
        // Numbers and text.
        {"numedit(1234.5, '9,999.99')", " 1,234.5"},
        {"numedit(7, '>999')", "   7"},
        {"strtonum('1.5e3', 'FLOAT')", "1500.0"},
        {"strtonum(' 42 ', 0)", "42"},
        {"strtonum('12.345', 0.0)", "12.3450000000"},
    });
}

// A NULL among the values of a column gives NULL in its row and leaves the
// others, for every DuckDB type an argument takes; over several chunks.
TEST(DuckDB, NullsOfEveryArgumentType)
{
    database db;
    struct null_case {
        const char* type;
        const char* value; // a literal of the type
        const char* call;  // with the column v
        const char* expected;
    };
    const null_case cases[] = {
        {"DOUBLE", "0.5", "sqafn_acos(v)", "1.0471975511965979"},
        {"INTEGER", "7", "sqafn_ceil(v)", "7"},
        {"BIGINT", "3000000000", "sqafn_ceil(v)", "3000000000"},
        {"DECIMAL(38,10)", "2.25", "sqafn_ceil(v)", "3.0000000000"},
        {"DATE", "DATE '2024-03-09'", "sqafn_dayname(v)", "Saturday"},
        {"TIME", "TIME '01:00:01'", "midnightseconds(v)", "3601"},
        {"TIMESTAMP", "TIMESTAMP '2000-01-31 00:00:00'", "add_interval(v, 100000000)",
         "2000-02-29 00:00:00"},
        {"VARCHAR", "'héllo'", "leftstr(v, 2)", "hé"},
        {"BLOB", "'hello'::BLOB", "hex(leftstr(v, 2))", "6865"},
        {"INTEGER", "2", "leftstr('hello', v)", "he"},
    };
    for (const null_case& c : cases) {
        // 5000 rows, every third one NULL: several chunks, and validity words
        // past the first.
        std::string t = std::string("CREATE OR REPLACE TABLE t AS SELECT i, CASE WHEN i % 3 = 1 "
                                    "THEN NULL ELSE ") + c.value + "::" + c.type +
                        " END AS v FROM range(5000) r(i)";
        ASSERT_EQ(db.exec(t), "") << t;
        std::string q = std::string("SELECT count(*) FILTER (WHERE r IS NULL), "
                                    "count(*) FILTER (WHERE r::VARCHAR = '") + c.expected +
                        "'), count(*) FILTER (WHERE r IS NULL AND i % 3 <> 1) FROM (SELECT i, " +
                        c.call + " AS r FROM t)";
        auto r = db.rows(q);
        ASSERT_EQ(r.size(), 1u) << q;
        EXPECT_EQ(r[0], (std::vector<std::string>{"1667", "3333", "0"})) << c.call << " on " << c.type;
    }
}

// Errors: the library's message as it is; an error of the extension starts
// with the function's name and says what was wrong. Each is raised from a
// chunk of a table's rows as from a constant.
TEST(DuckDB, ErrorsOfEveryArgumentType)
{
    database db;
    struct error_case {
        const char* type;
        const char* value;
        const char* call;
        const char* message;
    };
    const error_case cases[] = {
        {"DOUBLE", "2.0", "sqafn_acos(v)", "Domain error in function ACOS"},
        {"INTEGER", "0", "insertstr('abc', v, 1, 'XY')",
         "Invalid value of 2nd argument for function INSERTSTR"},
        {"BIGINT", "9223372036854775807", "sqafn_round(v, -1)",
         "ROUND: the result is outside the BIGINT range"},
        {"DECIMAL(38,10)", "9999999999999999999999999999.5", "sqafn_ceil(v)",
         "Overflow error in function CEIL"},
        {"DATE", "DATE '10000-01-01'", "sqafn_dayname(v)",
         "DAYNAME: argument 1 is outside the years 0000-9999"},
        {"TIMESTAMP", "TIMESTAMP '10000-01-01 00:00:00'", "add_interval(v, 1)",
         "ADD_INTERVAL: argument 1 is outside the years 0000-9999"},
        {"VARCHAR", "repeat('a', 40000)", "leftstr(v, 1)",
         "LEFTSTR: argument 1 is longer than 32767 bytes"},
        {"BLOB", "'abc'::BLOB", "leftstr_n(v, 1)",
         "LEFTSTR: argument 1 has an odd number of bytes, not whole 2-byte units"},
        {"VARCHAR", "'INTEGER'", "strtonum('1', v)", "STRTONUM: a type name gives a DOUBLE"},
        {"INTEGER", "200", "sqafn_chr(v)", "CHR: the result is not UTF-8 text"},
        {"BIGINT", "3000000000", "leftstr('hello', v)",
         "LEFTSTR: argument 2 is outside the 32-bit INTEGER range"},
        {"BIGINT", "-3000000000", "sqafn_round(1250, v)",
         "ROUND: argument 2 is outside the 32-bit INTEGER range"},
    };
    for (const error_case& c : cases) {
        ASSERT_EQ(db.exec(std::string("CREATE OR REPLACE TABLE t AS SELECT ") + c.value + "::" +
                           c.type + " AS v FROM range(3000)"),
                  "");
        // The same call on a constant: v replaced where it stands as an argument.
        std::string constant = c.call;
        for (size_t at = 1; at + 1 < constant.size(); ++at)
            if (constant[at] == 'v' && (constant[at - 1] == '(' || constant[at - 1] == ' ') &&
                (constant[at + 1] == ',' || constant[at + 1] == ')')) {
                constant.replace(at, 1, std::string(c.value) + "::" + c.type);
                break;
            }
        for (std::string q : {std::string("SELECT ") + c.call + " FROM t", "SELECT " + constant}) {
            std::string got = db.value(q);
            EXPECT_TRUE(starts_with(got, "error: ") && contains(got, c.message))
                << q << "\n  gives " << got;
        }
    }
}

// Settings: sqafn_config sets and shows them, refuses what it does not know.
TEST(DuckDB, SettingsOfTheDatabase)
{
    database db;
    check_calls(db, {
        {"sqafn_config()", "overflow=error, leap_seconds=off, charset=utf8"},
        {"sqafn_config('overflow', 'null')", "null"},
        {"sqafn_exp(1000.0::DOUBLE)", "NULL"},
        {"sqafn_config('overflow')", "null"},
        {"sqafn_config('overflow', 'error')", "error"},
        {"sqafn_config('leap_seconds', 'on')", "on"},
        {"interval_datetimes('2016-12-31 23:59:60', '2016-12-31 23:59:59')", "1"},
        // The character set reaches a BLOB given to an _m form; VARCHAR stays UTF-8.
        {"hex(leftstr_m(from_hex('82A082A2'), 1))", "82"},
        {"sqafn_config('charset', 'sjis')", "sjis"},
        {"hex(leftstr_m(from_hex('82A082A2'), 1))", "82A0"},
        {"leftstr_m('あい', 1)", "あ"},
        {"sqafn_config()", "overflow=error, leap_seconds=on, charset=sjis"},
        {"sqafn_config('color', 'red')",
         "error: Invalid Input Error: sqafn_config: unknown setting 'color' (overflow, leap_seconds, charset)"},
        {"sqafn_config('overflow', 'maybe')",
         "error: Invalid Input Error: sqafn_config: overflow is 'error' or 'null'"},
    });
    EXPECT_TRUE(contains(db.value("SELECT sqafn_exp(1000.0::DOUBLE)"), "Overflow error in function EXP"));
    EXPECT_TRUE(contains(db.value("SELECT sqafn_config('leap_seconds', 'off'), "
                                  "interval_datetimes('2016-12-31 23:59:60', '2016-12-31 23:59:59')"),
                         "error"));
}

// Keys and values in any case of their letters, by their full length, as the
// SQLite extension takes them; what is not a word is refused with a short,
// printable prefix of it.
TEST(DuckDB, SettingWordsInAnyCase)
{
    database db;
    const std::string refused = "error: Invalid Input Error: sqafn_config: ";
    check_calls(db, {
        {"sqafn_config('OVERFLOW', 'Null')", "null"},
        {"sqafn_config('Overflow')", "null"},
        {"sqafn_exp(1000.0::DOUBLE)", "NULL"},
        {"sqafn_config('overflow', 'ERROR')", "error"},
        {"sqafn_config('Leap_Seconds', 'ON')", "on"},
        {"sqafn_config('CHARSET', 'EucJP')", "eucjp"},
        {"sqafn_config()", "overflow=error, leap_seconds=on, charset=eucjp"},
        {"sqafn_config('charset', 'Utf8')", "utf8"},
        {"sqafn_config('leap_seconds', 'Off')", "off"},
    });
    struct refusal_case {
        const char* call;
        std::string message;
    };
    const refusal_case cases[] = {
        {"sqafn_config('charset', 'UTF-8')", refused + "charset is 'utf8', 'sjis' or 'eucjp'"},
        {"sqafn_config('leap_seconds', 'yes')", refused + "leap_seconds is 'on' or 'off'"},
        {"sqafn_config('overflow', 'null' || chr(0))", refused + "overflow is 'error' or 'null'"},
        {"sqafn_config('overflo')", refused + "unknown setting 'overflo' (overflow, leap_seconds, charset)"},
        {"sqafn_config('overflow' || chr(10))",
         refused + "unknown setting 'overflow?' (overflow, leap_seconds, charset)"},
        {"sqafn_config(repeat('k', 40) || 'é')",
         refused + "unknown setting '" + std::string(32, 'k') + "'... (overflow, leap_seconds, charset)"},
        {"sqafn_config(repeat('k', 31) || 'é')",
         refused + "unknown setting '" + std::string(31, 'k') + "'... (overflow, leap_seconds, charset)"},
    };
    for (const refusal_case& c : cases) EXPECT_EQ(db.value(std::string("SELECT ") + c.call), c.message) << c.call;
    EXPECT_EQ(db.value("SELECT sqafn_config()"), "overflow=error, leap_seconds=off, charset=utf8");
}

// The settings belong to the database: one set on either of two connections
// of it decides the calls on both, and a second database keeps its own.
TEST(DuckDB, TwoConnectionsOfOneDatabaseShareTheSettings)
{
    database db, elsewhere;
    duckdb_connection first = db.connection(), second;
    ASSERT_EQ(duckdb_connect(db.handle(), &second), DuckDBSuccess);
    const char* overflow = "SELECT sqafn_exp(1000.0::DOUBLE) IS NULL";
    EXPECT_TRUE(contains(database::value(first, overflow), "Overflow error in function EXP"));
    EXPECT_EQ(database::value(second, "SELECT sqafn_config('overflow', 'null')"), "null");
    EXPECT_EQ(database::value(first, overflow), "true");
    EXPECT_EQ(database::value(second, overflow), "true");
    EXPECT_TRUE(contains(elsewhere.value(overflow), "Overflow error in function EXP"));
    EXPECT_EQ(database::value(first, "SELECT sqafn_config('charset', 'sjis')"), "sjis");
    EXPECT_EQ(database::value(second, "SELECT hex(leftstr_m(from_hex('82A082A2'), 1))"), "82A0");
    EXPECT_EQ(elsewhere.value("SELECT hex(leftstr_m(from_hex('82A082A2'), 1))"), "82");
    EXPECT_EQ(database::value(first, "SELECT sqafn_config('overflow', 'error')"), "error");
    EXPECT_TRUE(contains(database::value(second, overflow), "Overflow error in function EXP"));
    EXPECT_EQ(database::value(second, "SELECT sqafn_config()"),
              "overflow=error, leap_seconds=off, charset=sjis");
    duckdb_disconnect(&second);
}

// Two databases with different settings run at once, each on all its
// threads: every chunk runs with its own database's settings.
TEST(DuckDB, TwoDatabasesWithOtherSettingsAtOnce)
{
    database lenient, strict;
    ASSERT_EQ(lenient.value("SELECT sqafn_config('overflow', 'null') || sqafn_config('leap_seconds', 'on')"),
              "nullon");
    const char* data = "CREATE TABLE t AS SELECT i, 700.0 + (i % 20) * 1.0 AS x, "
                       "CASE WHEN i % 2 = 0 THEN '2016-12-31 23:59:60' ELSE '2016-12-31 23:59:58' END AS s "
                       "FROM range(400000) r(i)";
    ASSERT_EQ(lenient.exec(data), "");
    ASSERT_EQ(strict.exec(data), "");
    std::atomic<int> wrong{0};
    auto run = [&](const database& db, bool lenient_one) {
        for (int k = 0; k < 6; ++k) {
            std::string overflow = db.value("SELECT count(*) FILTER (WHERE sqafn_exp(x) IS NULL) FROM t");
            std::string leap = db.value(
                "SELECT count(*) FILTER (WHERE interval_datetimes(s, '2016-12-31 23:59:58') = 2) FROM t "
                "WHERE i % 2 = 0");
            if (lenient_one ? overflow != "200000" || leap != "200000"
                            : !contains(overflow, "Overflow error in function EXP") ||
                                  !contains(leap, "error"))
                ++wrong, std::fprintf(stderr, "%s: %s / %s\n", lenient_one ? "lenient" : "strict",
                                      overflow.c_str(), leap.c_str());
        }
    };
    std::thread a(run, std::cref(lenient), true), b(run, std::cref(strict), false);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Several functions in one statement over a million rows on eight threads
// give what each gives alone on one thread.
TEST(DuckDB, CombinedCallsOnAllThreadsMatchSingleCalls)
{
    database db;
    ASSERT_EQ(db.exec("CREATE TABLE t AS SELECT i, (i % 2000 - 1000) / 8.0 AS d, (i % 97)::INTEGER AS n, "
                       "'x' || repeat('é', (i % 13)::INTEGER) || i::VARCHAR || '  ' AS s, "
                       "DATE '2000-01-01' + (i % 9000)::INTEGER AS day, "
                       "(i % 100000 - 50000)::DECIMAL(38,10) / 16 AS m FROM range(1000000) r(i)"),
              "");
    const char* calls[] = {
        "sqafn_round(d, 1)", "leftstr(s, n % 7)", "sqafn_dayname(day)", "rtrims(s)",
        "posstr(s, '1')", "numedit(m, '9,999.9999')", "sqafn_ceil(m)", "sqafn_sign(n - 48)",
    };
    std::string all = "CREATE TABLE combined AS SELECT i";
    int n = 0;
    for (const char* c : calls) all += std::string(", ") + c + " AS r" + std::to_string(++n);
    all += " FROM t";
    ASSERT_EQ(db.exec("SET threads = 8"), "");
    ASSERT_EQ(db.exec(all), "");
    ASSERT_EQ(db.exec("SET threads = 1"), "");
    int k = 1;
    for (const char* c : calls) {
        std::string alone = "single" + std::to_string(k);
        ASSERT_EQ(db.exec("CREATE TABLE " + alone + " AS SELECT i, " + c + " AS r FROM t"), "");
        EXPECT_EQ(db.value("SELECT count(*) FROM combined c JOIN " + alone + " USING (i) WHERE c.r" +
                           std::to_string(k) + " IS DISTINCT FROM " + alone + ".r"),
                  "0")
            << c;
        EXPECT_EQ(db.value("SELECT count(DISTINCT r) >= 3 FROM " + alone), "true") << c;
        ++k;
    }
}

// A view over the functions in a database file works after the file is
// opened again and the extension loaded, and names them when it is not.
// Character results of chunks of many rows, NULLs among them, of lengths on
// both sides of DuckDB's 12 inline bytes: each row's value is that of the same
// call alone (a one-row chunk), so that no result lands on another row.
TEST(DuckDB, CharacterResultsOfLongChunksStayOnTheirRows)
{
    database db;
    ASSERT_EQ(db.exec("CREATE TABLE t AS SELECT i, "
                      "CASE WHEN i % 7 = 3 THEN NULL ELSE repeat('ab', (i % 11)::INTEGER) || i::VARCHAR END AS s, "
                      "(i % 19)::INTEGER AS n, "
                      "CASE WHEN i % 5 = 1 THEN NULL ELSE DATE '1999-12-25' + (i * 37 % 4000)::INTEGER END AS day "
                      "FROM range(2500) r(i)"),
              "");
    ASSERT_EQ(db.exec("SET threads = 1"), "");
    auto rows = db.rows("SELECT s, n, day::VARCHAR, leftstr(s, n), sqafn_dayname(day), ltrims('  ' || s) "
                        "FROM t ORDER BY i");
    ASSERT_EQ(rows.size(), 2500u);
    int compared = 0;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 6u);
        std::string s = r[0] == "NULL" ? "NULL" : quoted(r[0]);
        std::string day = r[2] == "NULL" ? "NULL" : "DATE " + quoted(r[2]);
        EXPECT_EQ(db.value("SELECT leftstr(" + s + ", " + r[1] + ")"), r[3]) << s;
        EXPECT_EQ(db.value("SELECT sqafn_dayname(" + day + ")"), r[4]) << day;
        EXPECT_EQ(db.value("SELECT ltrims('  ' || " + s + ")"), r[5]) << s;
        compared += r[3] != "NULL" && r[4] != "NULL";
    }
    EXPECT_GT(compared, 1000);
}

// Character results of 0, 11, 12, 13 and 40 bytes, either side of DuckDB's 12
// inline bytes, written straight into the result vector or through DuckDB's
// string heap, over three full chunks and a part: each byte is what DuckDB's
// own function gives, with NULLs in either argument, a constant or a column
// in either place, VARCHAR and BLOB, the straight path and the general one
// (a BIGINT length), on one thread and on eight.
TEST(DuckDB, CharacterResultsOfEveryLengthMatchDuckDBs)
{
    database db;
    ASSERT_EQ(db.exec("CREATE TABLE t AS SELECT i, "
                      "CASE WHEN i % 9 = 4 THEN NULL ELSE chr(65 + (i % 26)::INTEGER) || "
                      "lpad(i::VARCHAR, 11, '0') || repeat(chr(97 + (i % 23)::INTEGER), 30) END AS s, "
                      "CASE WHEN i % 13 = 6 THEN NULL ELSE [0, 11, 12, 13, 40][(i % 5)::INTEGER + 1] END AS n "
                      "FROM range(3 * 2048 + 7) r(i)"),
              "");
    const std::string text = "'a constant of more than thirteen bytes'";
    struct pair {
        std::string extension, duckdb;
    };
    std::vector<pair> pairs = {
        {"leftstr(s, n)", "left(s, n)"},
        {"rightstr(s, n)", "right(s, n)"},
        {"leftstr(s::BLOB, n)", "left(s, n)::BLOB"},
        {"leftstr(s, n::BIGINT)", "left(s, n)"},
        {"leftstr(" + text + ", n)", "left(" + text + ", n)"},
        {"rightstr(" + text + ", n)", "right(" + text + ", n)"},
    };
    for (const char* n : {"0", "11", "12", "13", "40", "NULL::INTEGER"}) {
        pairs.push_back({std::string("leftstr(s, ") + n + ")", std::string("left(s, ") + n + ")"});
        pairs.push_back({std::string("rightstr(s::BLOB, ") + n + ")",
                         std::string("right(s, ") + n + ")::BLOB"});
    }
    for (const char* threads : {"1", "8"}) {
        ASSERT_EQ(db.exec(std::string("SET threads = ") + threads), "");
        for (const pair& p : pairs) {
            std::string q = "SELECT count(*) FILTER (WHERE a IS DISTINCT FROM b), count(DISTINCT octet_length(a::BLOB)), "
                            "count(a) FROM (SELECT " + p.extension + " AS a, " + p.duckdb + " AS b FROM t)";
            auto r = db.rows(q);
            ASSERT_EQ(r.size(), 1u) << q;
            ASSERT_EQ(r[0].size(), 3u) << r[0][0];
            EXPECT_EQ(r[0][0], "0") << p.extension << " on " << threads << " threads";
            // Not all NULL and, for a column of lengths, every length.
            if (!contains(p.extension, "NULL")) {
                EXPECT_GT(std::stoi(r[0][2]), 5000) << p.extension;
                if (contains(p.extension, ", n")) {
                    EXPECT_EQ(r[0][1], "5") << p.extension;
                }
            }
        }
    }
}

// DATE arguments in the orders a column has them: every day of the years
// 0001-9999 in order, each day repeated, every other day, days backwards, a
// constant, with NULLs between; month ends, leap days and chunk edges among
// them. Each row's day of the year, day name and month name are DuckDB's.
TEST(DuckDB, DatesInEveryOrderGiveTheirOwnDays)
{
    database db;
    const long days = 3652059; // 0001-01-01 to 9999-12-31
    ASSERT_EQ(db.exec("CREATE TABLE t AS SELECT i, "
                      "DATE '0001-01-01' + i::INTEGER AS in_order, "
                      "DATE '0001-01-01' + (i // 3)::INTEGER AS repeated, "
                      "DATE '0001-01-01' + (2 * i % " + std::to_string(days) + ")::INTEGER AS every_other, "
                      "DATE '9999-12-31' - i::INTEGER AS backwards, "
                      "CASE WHEN i % 17 = 5 THEN NULL ELSE DATE '0001-01-01' + i::INTEGER END AS with_nulls "
                      "FROM range(" + std::to_string(days) + ") r(i)"),
              "");
    for (const char* threads : {"1", "8"}) {
        ASSERT_EQ(db.exec(std::string("SET threads = ") + threads), "");
        for (const char* x : {"in_order", "repeated", "every_other", "backwards", "with_nulls",
                              "DATE '2024-02-28'", "DATE '2024-02-29'"}) {
            std::string q = std::string("SELECT count(*) FILTER (WHERE sqafn_dayofyear(x) IS DISTINCT FROM dayofyear(x) "
                            "OR sqafn_dayname(x) IS DISTINCT FROM dayname(x) "
                            "OR sqafn_monthname(x) IS DISTINCT FROM monthname(x)), count(x) "
                            "FROM (SELECT ") + x + " AS x FROM t)";
            auto r = db.rows(q);
            ASSERT_EQ(r.size(), 1u) << q;
            ASSERT_EQ(r[0].size(), 2u) << r[0][0];
            EXPECT_EQ(r[0][0], "0") << x << " on " << threads << " threads";
            EXPECT_GT(std::stol(r[0][1]), 3000000L) << x;
        }
    }
}

TEST(DuckDB, DatabaseFileWithAViewReopened)
{
    auto dir = std::filesystem::temp_directory_path() /
               ("sqafn_duckdb_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "v.duckdb").string();
    {
        database db(path);
        ASSERT_EQ(db.exec("CREATE TABLE t AS SELECT DATE '2024-03-09' AS d, 'héllo' AS s"), "");
        ASSERT_EQ(db.exec("CREATE VIEW v AS SELECT sqafn_dayname(d) AS day, leftstr(s, 2) AS l FROM t"),
                  "");
    }
    {
        database db(path);
        EXPECT_EQ(db.rows("SELECT * FROM v"), (std::vector<std::vector<std::string>>{{"Saturday", "hé"}}));
    }
    {
        database db(path, false);
        EXPECT_TRUE(contains(db.value("SELECT * FROM v"), "sqafn_dayname"));
        // INSTALL copies the file into the extension directory; LOAD then finds it by name.
        EXPECT_EQ(db.exec("SET extension_directory = " + quoted((dir / "extensions").string())), "");
        EXPECT_EQ(db.exec("INSTALL " + quoted(SQAFN_DUCKDB_EXTENSION)), "");
        EXPECT_EQ(db.exec("LOAD sqafn"), "");
        EXPECT_EQ(db.value("SELECT l FROM v"), "hé");
    }
    std::filesystem::remove_all(dir);
}

// ---- The same values through DuckDB and through the entry points ----------------

using sqafn_registry::call;
using sqafn_registry::call_workspace;
using sqafn_registry::entries;
using sqafn_registry::entry;
using sqafn_registry::variant;
using sqafn_registry::vtype;

bool bytes_form(variant v)
{
    return v == variant::c || v == variant::c_utf16 || v == variant::n || sqafn_registry::is_ebcdik(v);
}

std::string hex(std::string_view b)
{
    static const char* digits = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : b) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// A value of one argument: its SQL literal and how the entry point gets it.
// DOUBLE literals are texts, which DuckDB reads exactly (a number literal is
// a DECIMAL first, and its cast to DOUBLE can miss by a unit in the last place).
struct sample {
    std::string sql;
    double f = 0;
    int32_t i = 0;
    std::string bytes;
    int fields[3] = {};
};

std::vector<sample> samples(vtype t, variant v)
{
    std::vector<sample> out;
    switch (t) {
    case vtype::FLOAT:
        for (double x : {0.5, -2.25, 123456.789, 1e300}) {
            sample s;
            char b[40];
            std::snprintf(b, sizeof b, "'%.17g'::DOUBLE", x);
            s.sql = b;
            s.f = x;
            out.push_back(s);
        }
        break;
    case vtype::INTEGER:
        for (int x : {0, 3, -2, 40}) {
            sample s;
            s.sql = std::to_string(x) + "::INTEGER";
            s.i = x;
            out.push_back(s);
        }
        break;
    case vtype::STRING:
    case vtype::VARCHAR:
        if (bytes_form(v)) {
            for (std::string b : {std::string(), std::string("AB"), std::string("  A B "),
                                  std::string("\x30\x42\x30\x44", 4)}) {
                sample s;
                s.sql = "from_hex('" + hex(b) + "')";
                s.bytes = b;
                out.push_back(s);
            }
        } else {
            for (const char* b : {"", "abc", "  h\xC3\xA9llo  ", "a,b;c"}) {
                sample s;
                s.sql = quoted(b);
                s.bytes = b;
                out.push_back(s);
            }
        }
        break;
    case vtype::DATE:
        for (auto d : {std::array<int, 3>{2024, 3, 9}, {2000, 2, 29}, {1999, 12, 31}}) {
            sample s;
            char b[32];
            std::snprintf(b, sizeof b, "DATE '%04d-%02d-%02d'", d[0], d[1], d[2]);
            s.sql = b;
            std::copy(d.begin(), d.end(), s.fields);
            out.push_back(s);
        }
        break;
    case vtype::TIME:
        for (auto d : {std::array<int, 3>{0, 0, 0}, {12, 34, 56}}) {
            sample s;
            char b[32];
            std::snprintf(b, sizeof b, "TIME '%02d:%02d:%02d'", d[0], d[1], d[2]);
            s.sql = b;
            std::copy(d.begin(), d.end(), s.fields);
            out.push_back(s);
        }
        break;
    default: break;
    }
    return out;
}

// Whether the DuckDB side of an entry takes its types as the samples give them.
bool comparable(const entry& e)
{
    for (int i = 0; i < e.nargs; ++i)
        switch (e.args[i]) {
        case vtype::FLOAT:
        case vtype::INTEGER:
        case vtype::STRING:
        case vtype::VARCHAR:
        case vtype::DATE:
        case vtype::TIME: break;
        default: return false;
        }
    switch (e.result) {
    case vtype::FLOAT:
    case vtype::INTEGER:
    case vtype::STRING:
    case vtype::VARCHAR:
    case vtype::DATE:
    case vtype::TIME: return true;
    case vtype::CHAR: return e.rule == sqafn_registry::result_rule::TIMESTAMP;
    default: return false;
    }
}

// What the entry point answers, as an SQL expression DuckDB's result must
// not be distinct from; or "error: MESSAGE".
std::string expected(const entry& e, const std::vector<const sample*>& args, call_workspace& ws)
{
    call c(e, sqafn_registry::entry_address(e), &ws);
    for (int i = 0; i < e.nargs; ++i) {
        const sample& s = *args[i];
        switch (e.args[i]) {
        case vtype::FLOAT: c.set_float(i, s.f); break;
        case vtype::INTEGER: c.set_integer(i, s.i); break;
        case vtype::DATE: c.set_date(i, s.fields[0], s.fields[1], s.fields[2]); break;
        case vtype::TIME: c.set_time(i, s.fields[0], s.fields[1], s.fields[2]); break;
        default: c.set_string(i, s.bytes); break;
        }
    }
    EXPECT_EQ(c.invoke(), call::status::called) << e.stem;
    if (c.failed()) return "error: " + std::string(c.message());
    if (c.is_null()) return "NULL";
    char b[64];
    switch (e.result) {
    case vtype::FLOAT: {
        double x = c.result_float();
        if (std::isnan(x)) return "'NaN'::DOUBLE";
        if (std::isinf(x)) return x > 0 ? "'inf'::DOUBLE" : "'-inf'::DOUBLE";
        std::snprintf(b, sizeof b, "'%.17g'::DOUBLE", x);
        return b;
    }
    case vtype::INTEGER: return std::to_string(c.result_integer()) + "::INTEGER";
    case vtype::DATE: {
        char t[10];
        sqa_date_to_text(reinterpret_cast<const sqa_date*>(c.result()), t);
        return "DATE '" + std::string(t, 10) + "'";
    }
    case vtype::TIME: {
        char t[8];
        sqa_time_to_text(reinterpret_cast<const sqa_time*>(c.result()), t);
        return "TIME '" + std::string(t, 8) + "'";
    }
    default:
        return bytes_form(e.suffix) ? "from_hex('" + hex(c.result_bytes()) + "')"
                                    : quoted(std::string(c.result_bytes()));
    }
}

// Every entry point of fixed, character, DATE and TIME values gives in DuckDB
// what it gives called directly, for every combination of a few values of
// each argument: the value, NULL, or the message.
TEST(DuckDB, AgreesWithTheEntryPoints)
{
    database db;
    call_workspace ws;
    int compared = 0;
    for (const entry& e : entries) {
        if (!comparable(e)) continue;
        std::string name = sqafn_registry::variant_name(e.suffix).empty()
                               ? std::string(e.sql)
                               : std::string(e.sql) + "_" + std::string(sqafn_registry::variant_name(e.suffix));
        for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (db.value("SELECT count(*) FROM duckdb_functions() WHERE function_name = 'sqafn_" + name + "'") != "0")
            name = "sqafn_" + name;
        std::vector<std::vector<sample>> pools;
        for (int i = 0; i < e.nargs; ++i) pools.push_back(samples(e.args[i], e.suffix));
        std::vector<size_t> at(size_t(e.nargs), 0);
        for (bool more = true; more;) {
            std::vector<const sample*> args;
            std::string sql = name + "(";
            for (int i = 0; i < e.nargs; ++i) {
                args.push_back(&pools[i][at[i]]);
                sql += (i ? ", " : "") + pools[i][at[i]].sql;
            }
            sql += ")";
            std::string want = expected(e, args, ws);
            if (starts_with(want, "error: ")) {
                std::string got = db.value("SELECT " + sql);
                EXPECT_TRUE(starts_with(got, "error: ") && contains(got, want.substr(7)))
                    << e.stem << ": " << sql << " gives " << got << ", the entry point " << want;
            } else {
                EXPECT_EQ(db.value("SELECT " + sql + " IS NOT DISTINCT FROM " + want), "true")
                    << e.stem << ": " << sql << " gives " << db.value("SELECT " + sql)
                    << ", the entry point " << want;
            }
            ++compared;
            more = false;
            for (int i = 0; i < e.nargs && !more; ++i) {
                if (++at[i] < pools[i].size()) more = true;
                else at[i] = 0;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

// The unscaled value v of scale s as text: "-0.05" for -5 at scale 2.
std::string unscaled_text(__int128 v, int s)
{
    unsigned __int128 m = v < 0 ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    std::string d;
    do {
        d.insert(d.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m);
    while (int(d.size()) <= s) d.insert(d.begin(), '0');
    if (s) d.insert(d.end() - s, '.');
    return (v < 0 ? "-" : "") + d;
}

const entry& entry_named(std::string_view stem)
{
    for (const entry& e : entries)
        if (e.stem == stem) return e;
    ADD_FAILURE() << "no entry " << stem;
    return entries[0];
}

// A DECIMAL(p,s) of every precision 1 to 38 and every scale 0 to p reaches
// the DECIMAL forms exact, in its own precision and scale: the largest and
// smallest values of the type, one unit of its last digit, a value of every
// digit, NULL. Each result is the entry point's for that exact value, put in
// DECIMAL(38,10) as DuckDB's own cast puts it (a longer fraction rounded),
// or, where that cast fails (more than 28 integer digits), refused with a
// message that says so. Over a table's vector, NULLs in its validity mask.
TEST(DuckDB, DecimalsOfEveryPrecisionAndScale)
{
    database db;
    call_workspace ws;
    using u128 = unsigned __int128;
    struct form {
        const char* stem;
        const char* sql; // over the columns v and w (w = -v)
    };
    const form forms[] = {{"ceil_d", "sqafn_ceil(v)"},
                          {"round_d", "sqafn_round(v, K)"},
                          {"greatest_d", "sqafn_greatest(v, w)"},
                          {"sign_d", "sqafn_sign(v)"}};
    std::mt19937_64 rng(1038);
    int compared = 0, refused = 0;
    for (int p = 1; p <= 38; ++p) {
        for (int s = 0; s <= p; ++s) {
            u128 max = sqafn_duckdb::ten_to(p) - 1, digits = 0;
            for (int k = 0; k < p; ++k) digits = digits * 10 + (rng() % 10);
            const std::vector<__int128> values = {__int128(max), -__int128(max), 1, -1,
                                                  __int128(digits), -__int128(digits), 0};
            std::string type = "DECIMAL(" + std::to_string(p) + "," + std::to_string(s) + ")";
            // Row 0 is NULL; row i + 1 holds values[i].
            std::string t = "CREATE OR REPLACE TABLE t AS SELECT * FROM (VALUES (0, NULL::" + type +
                            ", NULL::" + type + ")";
            for (size_t i = 0; i < values.size(); ++i)
                t += ", (" + std::to_string(i + 1) + ", '" + unscaled_text(values[i], s) + "'::" + type +
                     ", '" + unscaled_text(-values[i], s) + "'::" + type + ")";
            t += ") x(id, v, w)";
            ASSERT_EQ(db.exec(t), "") << t;
            int k = s / 2;
            for (const form& f : forms) {
                const entry& e = entry_named(f.stem);
                std::string sql = f.sql;
                if (auto at = sql.find('K'); at != std::string::npos) sql.replace(at, 1, std::to_string(k));
                // What the entry point gives each row, as DuckDB must show it.
                std::vector<std::string> want{"NULL"}, messages;
                // Typed NULLs: DuckDB 2.0.0's C API fails on a column of NULL type.
                std::string oracle = "SELECT NULL::VARCHAR";
                for (__int128 v : values) {
                    call c(e, sqafn_registry::entry_address(e), &ws);
                    ASSERT_TRUE(sqafn_duckdb::pack_decimal(v, p, s, c.small_area(0)));
                    if (e.nargs > 1 && e.args[1] == vtype::INTEGER) c.set_integer(1, k);
                    if (e.nargs > 1 && e.args[1] == vtype::DECIMAL) {
                        ASSERT_TRUE(sqafn_duckdb::pack_decimal(-v, p, s, c.small_area(1)));
                    }
                    ASSERT_EQ(c.invoke(), call::status::called) << f.stem;
                    if (c.failed()) {
                        messages.push_back(std::string(c.message()));
                        oracle += ", NULL::VARCHAR";
                        continue;
                    }
                    messages.push_back("");
                    if (e.result == vtype::DECIMAL1) {
                        oracle += ", " + std::to_string(sqa_decimal1_value(c.result()[0]));
                        continue;
                    }
                    char text[64];
                    size_t n = sqa_decimal_to_text(c.result(), text, sizeof text);
                    oracle += ", TRY_CAST('" + std::string(text, n) + "'::DECIMAL(" +
                              std::to_string(c.result()[0]) + "," + std::to_string(c.result()[1]) +
                              ") AS DECIMAL(38,10))";
                }
                auto r = db.rows(oracle);
                ASSERT_EQ(r.size(), 1u) << oracle;
                std::string keep = "0";
                for (size_t i = 0; i < values.size(); ++i) {
                    std::string id = std::to_string(i + 1);
                    const std::string& o = r[0][i + 1];
                    if (!messages[i].empty() || o == "NULL") {
                        // Refused: the library's message, or the result does not fit.
                        std::string got = db.value("SELECT " + sql + " FROM t WHERE id = " + id);
                        std::string expect = messages[i].empty() ? "more than 28 integer digits" : messages[i];
                        EXPECT_TRUE(contains(got, expect))
                            << sql << " on " << unscaled_text(values[i], s) << "::" << type << " gives "
                            << got << ", expected " << expect;
                        ++refused;
                    } else {
                        keep += ", " + id;
                        want.push_back(o);
                    }
                }
                auto got = db.rows("SELECT (" + sql + ")::VARCHAR FROM t WHERE id IN (" + keep +
                                   ") ORDER BY id");
                std::vector<std::string> flat;
                for (auto& row : got) flat.push_back(row.empty() ? "" : row[0]);
                EXPECT_EQ(flat, want) << sql << " on " << type;
                compared += int(want.size());
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(compared, 10000);
}

// The ANY parameter of a DECIMAL form takes every integer type exactly, as a
// DECIMAL of its type's digits, HUGEINT and UHUGEINT up to 38 digits; FLOAT
// and DOUBLE keep the FLOAT form, beside other numbers too; INTEGER and
// BIGINT mixed keep the integer forms; other types are refused by name.
TEST(DuckDB, WhatReachesTheDecimalForms)
{
    database db;
    check_calls(db, {
        {"typeof(sqafn_ceil(2.5::DECIMAL(4,1)))", "DECIMAL(38,10)"},
        {"sqafn_ceil(-7::TINYINT)", "-7.0000000000"},
        {"sqafn_ceil(300::SMALLINT)", "300.0000000000"},
        {"sqafn_ceil(4000000000::UINTEGER)", "4000000000.0000000000"},
        {"sqafn_floor(18446744073709551615::UBIGINT)", "18446744073709551615.0000000000"},
        {"sqafn_ceil(9999999999999999999999999999::HUGEINT)", "9999999999999999999999999999.0000000000"},
        {"sqafn_ceil(-9999999999999999999999999999::HUGEINT)", "-9999999999999999999999999999.0000000000"},
        {"sqafn_sign(-170141183460469231731687303715884105727::HUGEINT + 1)", "error: Invalid Input Error: SIGN: argument 1 has more than 38 digits"},
        {"sqafn_sign(99999999999999999999999999999999999999::HUGEINT)", "1"},
        {"sqafn_sign(-99999999999999999999999999999999999999::HUGEINT)", "-1"},
        {"sqafn_sign(340282366920938463463374607431768211455::UHUGEINT)", "error: Invalid Input Error: SIGN: argument 1 has more than 38 digits"},
        {"sqafn_ceil(99999999999999999999999999999::HUGEINT)",
         "error: Invalid Input Error: CEIL: the result has more than 28 integer digits, beyond DECIMAL(38,10)"},
        {"sqafn_ceil(NULL) IS NULL", "true"},
        // The fraction digits beyond 10 count, and are rounded only in the result.
        {"sqafn_ceil('0.0000000000000000000000000000000000001'::DECIMAL(38,37))", "1.0000000000"},
        {"sqafn_floor('-0.00000000000000000000000000000000000001'::DECIMAL(38,38))",
         "error: Invalid Input Error: Overflow error in function FLOOR"},
        {"sqafn_round('0.123456789049'::DECIMAL(12,12), 11)", "0.1234567891"},
        {"sqafn_round('-0.123456789049'::DECIMAL(12,12), 11)", "-0.1234567891"},
        {"sqafn_greatest('0.00000000005'::DECIMAL(11,11), '0.00000000004'::DECIMAL(11,11))", "0.0000000001"},
        // The argument's own precision: the result holds its digits only.
        {"sqafn_ceil(999.5)", "error: Invalid Input Error: Overflow error in function CEIL"},
        {"sqafn_ceil(999.5::DECIMAL(5,1))", "1000.0000000000"},
        // FLOAT and DOUBLE keep the FLOAT form, also beside an INTEGER or DECIMAL.
        {"typeof(sqafn_ceil(1.5::FLOAT))", "DOUBLE"},
        {"sqafn_ceil(1.5::FLOAT)", "2.0"},
        {"typeof(sqafn_round(1.25::FLOAT, 1))", "DOUBLE"},
        {"typeof(sqafn_greatest(1.5::DOUBLE, 2))", "DOUBLE"},
        {"sqafn_greatest(1.5::DOUBLE, 2.25)", "2.25"},
        {"sqafn_least(2, 1.5::DOUBLE, 3.0)", "1.5"},
        {"sqafn_greatest(1.5::FLOAT, 2.5::FLOAT)", "2.5"},
        // A FLOAT beside a DOUBLE, a DECIMAL or an integer, in any place: the FLOAT form.
        {"sqafn_greatest(1.5::FLOAT, 2.5)", "2.5"},
        {"typeof(sqafn_greatest(1.5::FLOAT, 2))", "DOUBLE"},
        {"sqafn_greatest(1.5::FLOAT, 2.25::DOUBLE)", "2.25"},
        {"sqafn_greatest(2.25::DOUBLE, 1.5::FLOAT)", "2.25"},
        {"sqafn_least(2.5, 1.5::FLOAT, 3::DOUBLE)", "1.5"},
        {"sqafn_least(1.5::FLOAT, 2.5::DOUBLE, 0.5::FLOAT)", "0.5"},
        {"sqafn_greatest(7, 1.5::FLOAT, 2.5::FLOAT)", "7.0"},
        {"typeof(sqafn_greatest(1.5::FLOAT, 2.5::FLOAT, 3::BIGINT))", "DOUBLE"},
        {"strtonum('1.5', 0::FLOAT)", "1.5"},
        // INTEGER beside BIGINT: the integer forms, the DECIMAL one outside 32 bits.
        {"typeof(sqafn_round(123456789012, -3))", "BIGINT"},
        {"sqafn_round(123456789012, -3)", "123456789000"},
        {"typeof(sqafn_greatest(3000000000, 5))", "BIGINT"},
        {"typeof(sqafn_greatest(5, 3000000000, 7))", "BIGINT"},
        // A DECIMAL beside an integer: exact.
        {"sqafn_greatest(2, 2.5)", "2.5000000000"},
        {"sqafn_least(-3::SMALLINT, 2.5)", "-3.0000000000"},
        {"strtonum('12.345', 0::DECIMAL(5,1))", "12.3450000000"},
        // Other types: an error naming the function and what it takes.
        {"sqafn_ceil(true)", "error: Invalid Input Error: CEIL: argument 1 is a BOOLEAN, where a DECIMAL or an integer is taken (cast the arguments to DOUBLE for the FLOAT form)"},
        {"sqafn_ceil('1.5')", "error: Invalid Input Error: CEIL: argument 1 is a VARCHAR, where a DECIMAL or an integer is taken (cast the arguments to DOUBLE for the FLOAT form)"},
        {"sqafn_greatest(1.5::DOUBLE, DATE '2024-01-01')", "error: Invalid Input Error: GREATEST: argument 2 is a DATE, where a number is taken"},
    });
}

// A DECIMAL column beside constants, in chunks with NULLs: every row's own
// value, the constant's in every row (a NULL argument gives NULL, where
// DuckDB's greatest passes over it).
TEST(DuckDB, DecimalColumnsBesideConstants)
{
    database db;
    ASSERT_EQ(db.exec("CREATE TABLE t AS SELECT i, CASE WHEN i % 5 = 2 THEN NULL ELSE "
                      "CAST(((i - 5000) * 7) / 1000 AS DECIMAL(9,3)) END AS v FROM range(10000) r(i)"),
              "");
    auto r = db.rows("SELECT count(*) FILTER (WHERE a IS NOT DISTINCT FROM b), count(*) FILTER "
                     "(WHERE a IS NULL), count(*) FROM (SELECT sqafn_round(v, 2) AS a, "
                     "round(v, 2)::DECIMAL(38,10) AS b FROM t UNION ALL SELECT sqafn_greatest(v, 0.5), "
                     "(CASE WHEN v IS NOT NULL THEN greatest(v, 0.5)::DECIMAL(38,10) END) FROM t UNION ALL SELECT sqafn_ceil(v), "
                     "ceil(v)::DECIMAL(38,10) FROM t)");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"30000", "6000", "30000"}));
}

// The conversions of the extension's straight path against the plain ones
// they stand for: every DuckDB DATE of the years 0000-9999 and the days just
// outside, and packed DECIMALs of every precision both ways, malformed bytes
// included.
TEST(DuckDBConversions, PackedDateOfEveryDay)
{
    using namespace sqafn_duckdb;
    const int32_t first = int32_t(days_from_civil(0, 1, 1)), last = int32_t(days_from_civil(9999, 12, 31));
    long mismatches = 0;
    for (int32_t days = first - 400; days <= last + 400; ++days) {
        int y, m, d;
        civil_from_days(days, y, m, d);
        bool inside = y >= 0 && y <= 9999;
        sqa_date want{}, got{};
        if (inside) sqa_date_from_fields(y, m, d, &want);
        uint32_t day_of_month = 0;
        bool ok = packed_date_of_days(days, got.bytes, day_of_month);
        if ((ok != inside || (ok && (std::memcmp(got.bytes, want.bytes, 4) || int(day_of_month) != d))) &&
            ++mismatches <= 5)
            ADD_FAILURE() << "day " << days << " (" << y << "-" << m << "-" << d << ")";
        // The next day from this one's packed bytes, where it is in the same
        // month: the next day's bytes.
        sqa_date next_want{};
        bool next_inside = ok && packed_date_of_days(days + 1, next_want.bytes);
        if (ok && next_packed_date(got.bytes, day_of_month) &&
            (d >= 28 || !next_inside || std::memcmp(got.bytes, next_want.bytes, 4) ||
             int(day_of_month) != d + 1) &&
            ++mismatches <= 5)
            ADD_FAILURE() << "the day after " << days << " (" << y << "-" << m << "-" << d << ")";
        if (ok && d < 28 && day_of_month != uint32_t(d + 1) && ++mismatches <= 5)
            ADD_FAILURE() << "no next day in the month after " << days;
    }
    EXPECT_EQ(mismatches, 0);
    unsigned char bytes[4];
    EXPECT_FALSE(packed_date_of_days(INT32_MIN, bytes));
    EXPECT_FALSE(packed_date_of_days(INT32_MAX, bytes));
}

TEST(DuckDBConversions, PackedDecimalsBothWays)
{
    using namespace sqafn_duckdb;
    using u128 = unsigned __int128;
    // The digit-by-digit forms: one digit at a time through the codec.
    auto pack_by_digits = [](__int128 v, int p, int s, unsigned char* out) {
        u128 m = v < 0 ? 0 - u128(v) : u128(v);
        uint8_t digits[SQA_DECIMAL_MAX_DIGITS];
        for (int k = p - 1; k >= 0; --k, m /= 10) digits[k] = uint8_t(m % 10);
        if (m) return false;
        sqa_decimal_pack(out, p, s, digits, v < 0 ? 0xDu : 0xCu);
        return true;
    };
    auto unpack_by_digits = [](const unsigned char* packed, __int128& v) {
        u128 m = 0;
        for (int k = 0; k < packed[0]; ++k) {
            unsigned d = sqa_decimal_digit(packed, k);
            if (d > 9) return false;
            m = m * 10 + d;
        }
        v = sqa_decimal_sign(packed) == 0xD ? -__int128(m) : __int128(m);
        return true;
    };
    std::mt19937_64 rng(38);
    long mismatches = 0;
    for (int round = 0; round < 400000; ++round) {
        int p = int(rng() % 38) + 1, s = int(rng() % uint64_t(p + 1));
        // Up to one digit more than p holds; runs of nines and zeros.
        int digits = int(rng() % uint64_t(p + 2));
        u128 m = 0;
        for (int k = 0; k < digits; ++k) m = m * 10 + (rng() % 4 == 0 ? (rng() & 1) * 9 : rng() % 10);
        __int128 v = rng() & 1 ? -__int128(m) : __int128(m);
        unsigned char want[SQA_DECIMAL_MAX_SIZE + 4], got[sizeof want];
        std::memset(want, 0xAA, sizeof want);
        std::memset(got, 0xAA, sizeof got);
        bool w = pack_by_digits(v, p, s, want), g = pack_decimal(v, p, s, got);
        if ((w != g || std::memcmp(want, got, sizeof want)) && ++mismatches <= 5)
            ADD_FAILURE() << "pack: precision " << p << ", " << digits << " digits";
        // Unpacked: well-formed bytes, and any bytes at all.
        unsigned char packed[SQA_DECIMAL_MAX_SIZE];
        for (unsigned char& b : packed) b = uint8_t(rng());
        if (round % 2)
            for (unsigned char& b : packed) b = uint8_t((b >> 4) % 10 << 4 | (b & 15) % 10);
        packed[0] = uint8_t(p);
        if (round % 4 == 1) packed[2 + p / 2] = uint8_t((packed[2 + p / 2] & 0xF0) | 0xD);
        __int128 a = 0, b = 0;
        bool x = unpack_by_digits(packed, a), y = unpack_decimal(packed, b);
        if ((x != y || (x && a != b)) && ++mismatches <= 5)
            ADD_FAILURE() << "unpack: precision " << p;
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: duckdb_test VERSION (v1.4.4: what SELECT version() must give)\n");
        return 2;
    }
    expected_version = argv[1];
    return RUN_ALL_TESTS();
}

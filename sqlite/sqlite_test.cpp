// The SQLite extension through the real SQLite library: per family a table of
// SQL expressions with their expected results or error texts, the connection
// settings, every function of the entry-point list called by its SQL name and
// by its suffixed name, and two connections with different settings used from
// two threads at once.
//
// Results are written as SQL literals, so that a row also checks the SQLite
// type: 42 is an INTEGER, 42.0 a REAL, '42' a TEXT, x'2A' a BLOB, NULL, or
// "error: " and the error text.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "call_builder.hpp"
#include "entry_registry.hpp"
#include "error_texts.hpp"
#include "value_pools.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The ideographic space U+3000 in UTF-8, the full-width blank of UTF-8 text.
#define IDEO_SPACE "\xE3\x80\x80"

namespace {

// What a connection starts with: the extension by its default entry point,
// by a named one, or nothing.
struct with {
    // Null leaves the choice to sqlite3_load_extension, which then looks for SQLite's standard
    // entry point names in the library. A test that wants the plain names gives the symbol itself,
    // as in with{"sqlite3_sqafn_plain_init"}, and load keeps its default of true.
    const char* entry_point = nullptr;
    // When false, the constructor opens the connection and enables extension loading but loads
    // nothing. The connection then has SQLite's own functions alone until the test calls load() or
    // runs load_extension() in SQL.
    bool load = true;
};
// Stands for a bare connection: SQLite's own answers for comparison, database files whose schema
// is built before the extension exists, and tests in which the loading itself is the thing under
// test.
constexpr with without_extension{nullptr, false};

// Owns one SQLite connection and turns what happens on it into strings that a test can compare
// with a literal. Failures are part of those strings and throw nothing: "prepare: " marks SQL that
// did not compile, "error: " a failure while running. Both SELECT helpers finalize their statement
// before they return, so no statement stays open between two calls on the same object.
class db {
public:
    // With no arguments the result is a private in-memory database with the extension loaded by
    // its default entry point, which is what most tests want from a plain "db d;". A file name is
    // needed where one connection must build a schema that another connection opens later.
    explicit db(with how = {}, const std::string& file = ":memory:")
    {
        // Every ":memory:" open creates a separate database, so two db objects in one test share
        // neither tables nor connection state. The tests on settings per connection and on threads
        // depend on that separation.
        sqlite3_open(file.c_str(), &db_);
        // SQLite refuses extension loading on a new connection until this switch is on, for the C
        // call and for the SQL function load_extension() alike. It stands before the check of
        // how.load because tests that start without the extension still load it later, by either
        // way.
        sqlite3_enable_load_extension(db_, 1);
        if (how.load) {
            // The load result is kept as text so that the reason SQLite gives ends up in the test
            // log. An empty string is the success value of load(), hence the test on empty()
            // below.
            std::string err = load(how.entry_point);
            // A fatal ASSERT_ macro cannot be used in a constructor, so the failure is recorded
            // without stopping. The test goes on, and its rows then fail as well with "no such
            // function"; this message, printed first, names the cause.
            if (!err.empty()) ADD_FAILURE() << "cannot load the extension: " << err;
        }
    }
    // sqlite3_close declines to close a connection that still has unfinalized statements. eval and
    // column finalize theirs on the way out, and sqlite3_exec does so itself, so nothing is
    // pending here. A new helper that prepares a statement must keep to the same rule.
    ~db() { sqlite3_close(db_); }
    // A copy would hold the same handle, and the second destructor would close a connection that
    // is already closed. Declaring the copy operations also suppresses the moves, which is why the
    // test that needs a list of connections stores them through unique_ptr.
    db(const db&) = delete;
    db& operator=(const db&) = delete;

    // Loads the extension through the C interface; the error text, empty on success.
    std::string load(const char* entry_point = nullptr)
    {
        // Starts as null because SQLite may fail without supplying a text; the "?" below then
        // stands in, so that a failure can never look like the empty string that means success.
        char* err = nullptr;
        // SQAFN_SQLITE_EXTENSION is a string literal with the path of the library, defined by the
        // build. A null entry_point is passed through unchanged and selects SQLite's default
        // lookup of the entry point.
        if (sqlite3_load_extension(db_, SQAFN_SQLITE_EXTENSION, entry_point, &err) == SQLITE_OK)
            return "";
        // The text has to be copied before the next line releases it. SQLite allocated it, so it
        // goes back through sqlite3_free, not through free or delete.
        std::string text = err ? err : "?";
        sqlite3_free(err);
        return text;
    }

    // Runs statements; "ok" or "error: " and SQLite's message.
    std::string exec(const std::string& sql)
    {
        // Null on entry for the same reason as in load(): the message is optional, and the "?"
        // fallback depends on telling a missing text from a present one.
        char* err = nullptr;
        // sqlite3_exec runs all the statements of the string in turn and stops at the first that
        // fails, without undoing those before it. With "CREATE VIEW w ...; SELECT * FROM w", an
        // error of the SELECT is what comes back while the view stays in the schema. Rows are
        // dropped because no callback is given.
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return "ok";
        std::string text = std::string("error: ") + (err ? err : "?");
        sqlite3_free(err);
        return text;
    }

    // The first column of every row of a query, as SQL literals.
    std::vector<std::string> column(const std::string& sql)
    {
        // One entry per row in the order SQLite delivers them, so a query whose order matters
        // needs an ORDER BY. A query without rows gives an empty vector, which differs from one
        // row holding NULL, written as "NULL".
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // A compile error is returned as a vector with a single "prepare: " entry. Comparing it
        // with the expected rows then fails and prints SQLite's message in place of an unexplained
        // empty list. On this path no statement was created, so there is nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return {std::string("prepare: ") + sqlite3_errmsg(db_)};
        // Keeps the code that ended the loop. Anything but SQLITE_DONE means that a row failed:
        // the rows read before it stay in the vector and the error is added as the last entry, so
        // a failure in the third row gives two literals and one "error: " text.
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) out.push_back(literal(st));
        if (rc != SQLITE_DONE) out.push_back(std::string("error: ") + sqlite3_errmsg(db_));
        // Comes after the message was read, since finalizing is another call on the connection and
        // may change what sqlite3_errmsg returns. It also frees the connection for a later schema
        // change, load or close.
        sqlite3_finalize(st);
        return out;
    }

    // The first column of the first row of SELECT expr, as an SQL literal.
    std::string eval(const std::string& expr)
    {
        // The argument is whatever may follow SELECT, not just one expression: tests pass
        // "count(*) FROM t WHERE ..." or "o FROM v" as well. Column 0 of the first row is what
        // counts.
        std::string sql = "SELECT " + expr;
        sqlite3_stmt* st = nullptr;
        // "prepare: " is kept apart from "error: " so that a test can tell a name or argument
        // count that is not registered from a function that was called and refused its values. An
        // unknown function gives "prepare: no such function: LEFTSTR", for example.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("prepare: ") + sqlite3_errmsg(db_);
        // One step is enough, since a single value is wanted. Any step result other than a row
        // takes the else branch, a query that finds no row included, so the SQL passed in should
        // yield a row unless an error is expected.
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW)
            out = literal(st);
        else
            out = std::string("error: ") + sqlite3_errmsg(db_);
        // A statement that has delivered its first row still counts as running until it is reset
        // or finalized. Left open, it would block a later DROP or the loading of the plain entry
        // point, which replaces functions and is refused while a statement runs.
        sqlite3_finalize(st);
        return out;
    }

private:
    // Writes column 0 of the current row as an SQL literal whose form shows the storage class, so
    // that 42, 42.0 and '42' compare as different. The statement must just have returned
    // SQLITE_ROW. Numbers and texts never begin with "error: ", so a literal cannot be mistaken
    // for the failure texts of the callers.
    static std::string literal(sqlite3_stmt* st)
    {
        // The type is asked before any value is fetched, because SQLite converts a column in place
        // when it is read as another type, and its type is no longer defined after that.
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_NULL: return "NULL";
        // Read as 64 bits although the library's INTEGER has 32, because some results are wider:
        // the interval 99981130235959 is one example, and values that SQLite computes itself are
        // another.
        case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, 0));
        case SQLITE_FLOAT: {
            // The shortest text that reads back as the same double, in plain
            // notation unless that is long, with ".0" where it would otherwise
            // look like an INTEGER.
            double x = sqlite3_column_double(st, 0);
            // Fixed notation of a double can be long: the largest value has 309 digits before the
            // point, and the smallest ones need more than 320 characters after the sign. With 400
            // bytes both fit, so to_chars does not run out of room.
            char buf[400];
            auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
            // Past 24 characters the value is written again from the start of the buffer in
            // whichever notation is shorter. 100000 stays "100000", while 1e308, which takes 309
            // characters in fixed form, becomes "1e+308". The expected values in the tables have
            // to follow this same rule.
            if (r.ec != std::errc() || r.ptr - buf > 24)
                r = std::to_chars(buf, buf + sizeof buf, x);
            std::string t(buf, r.ptr);
            // A text of nothing but digits and a minus sign gets ".0": 8 becomes "8.0", and
            // negative zero, which to_chars writes as "-0", becomes "-0.0", so rows can tell the
            // two zeros apart. "6.25", "1e+308" and "inf" contain another character and stay as
            // they are.
            if (t.find_first_not_of("-0123456789") == std::string::npos) t += ".0";
            return t;
        }
        case SQLITE_TEXT: {
            // The order matters: sqlite3_column_text settles the UTF-8 form of the value, and
            // sqlite3_column_bytes then gives the length of that form.
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string t = "'";
            // Runs by length and not to a terminating zero, so that a text with a NUL byte inside
            // is shown whole and not cut short to something that happens to match.
            for (int i = 0, n = sqlite3_column_bytes(st, 0); i < n; ++i) {
                // An apostrophe is doubled as SQL requires, so that the result could be pasted
                // back into a statement: it's is written 'it''s'.
                if (p[i] == '\'') t += '\'';
                t += p[i];
            }
            return t + "'";
        }
        default: {
            // BLOB is the one storage class left for this branch. For a BLOB of no bytes SQLite
            // returns a null pointer with length 0; the loop then does not run, nothing is read
            // through the pointer, and the result is x''.
            const unsigned char* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
            static const char* hexd = "0123456789ABCDEF";
            std::string t = "x'";
            for (int i = 0, n = sqlite3_column_bytes(st, 0); i < n; ++i) {
                // High half first, in capitals, so the expected literals in the tables must use
                // capital hex digits: byte 0x2A gives "2A", not "2a". The pointer is to unsigned
                // char, so a byte such as 0xE3 shifts to 14 and not to a negative index.
                t += hexd[b[i] >> 4];
                t += hexd[b[i] & 0xF];
            }
            return t + "'";
        }
        }
    }

    // Owned by this object alone from the constructor to the destructor. Null until sqlite3_open
    // fills it in.
    sqlite3* db_ = nullptr;
};

// One line of a table: SQL for db::eval and the literal it must give. Both members are bare
// pointers that own nothing, so texts built at run time must live in a variable, or in a temporary
// of the same full expression, until check_table returns.
struct row {
    const char* expr;
    const char* expected;
};

// Runs the rows in order on one connection, so that a table may change a
// setting with sqafn_config and the rows after it see the change.
void check_table(db& d, std::initializer_list<row> rows)
{
    // EXPECT_ rather than ASSERT_, so a wrong row does not stop the table: the rows after it still
    // run, including those that set a changed setting back. The left side is a std::string, so
    // contents are compared, not pointers.
    for (const auto& r : rows) EXPECT_EQ(d.eval(r.expr), r.expected) << "SELECT " << r.expr;
}

} // namespace

// Follows each numeric function through its FLOAT, DECIMAL and INTEGER forms. The literal in a row
// picks the form: 2.5 is FLOAT, '2.5' DECIMAL, 5 INTEGER. The limits of INTEGER show in a pair of
// rows: (-2) to the 31st is -2147483648 and fits, while 2 to the 31st is 2147483648, one above the
// largest value, and overflows.
TEST(sqlite, numeric_functions)
{
    // A new connection has overflow reporting at 'error', so the overflow rows expect a text and
    // not NULL. "Domain error in function SQRT" and its like reject a value that was understood,
    // while "SQRT: argument 1 is not a number" rejects an argument that could not be converted to
    // the function's type at all.
    db d;
    // The DECIMAL rows keep the digits of the argument as the size of the result. '9.995' has four
    // digits, three of them after the point; rounded at 2 it would be 10.000, which needs five, so
    // it overflows. The place may run from the scale down to one less than the digits before the
    // point: '123.45' takes 2 to -2. '.125' has no digit before the point, so even the default
    // place 0 is refused, with a message about a 2nd argument that was not written.
    check_table(
        d,
        {
            // Elementary functions on FLOAT; INTEGER and numeric TEXT are taken as FLOAT.
            {"sqafn_acos(1.0)", "0.0"},
            {"sqafn_acos(-1.0)", "3.141592653589793"},
            {"sqafn_acos(1.0000001)", "error: Domain error in function ACOS"},
            {"sqafn_acos(2)", "error: Domain error in function ACOS"},
            {"sqafn_acos(' 1 ')", "0.0"},
            {"sqafn_asin(1)", "1.5707963267948966"},
            {"sqafn_asin(-1.5)", "error: Domain error in function ASIN"},
            {"sqafn_atan(1)", "0.7853981633974483"},
            {"sqafn_atan(0)", "0.0"},
            {"sqafn_atan2(1, 0)", "1.5707963267948966"},
            {"sqafn_atan2(0, 1)", "0.0"},
            {"sqafn_atan2(0, 0)", "error: Domain error in function ATAN2"},
            {"sqafn_atan2(0.0, -0.0)", "error: Domain error in function ATAN2"},
            {"sqafn_atan2(NULL, 0)", "NULL"},
            {"sqafn_cos(0)", "1.0"},
            {"sqafn_cos(NULL)", "NULL"},
            {"sqafn_cosh(0)", "1.0"},
            {"sqafn_cosh(1000)", "error: Overflow error in function COSH"},
            {"sqafn_sin(0)", "0.0"},
            {"sqafn_sinh(0)", "0.0"},
            {"sqafn_sinh(-1000)", "error: Overflow error in function SINH"},
            {"sqafn_tan(0)", "0.0"},
            {"sqafn_tanh(1000)", "1.0"},
            {"sqafn_degrees(sqafn_pi())", "180.0"},
            {"sqafn_degrees(1e308)", "error: Overflow error in function DEGREES"},
            {"sqafn_radians(180)", "3.141592653589793"},
            {"sqafn_radians(1e999)", "error: Overflow error in function RADIANS"},
            {"sqafn_exp(0)", "1.0"},
            {"sqafn_exp(710)", "error: Overflow error in function EXP"},
            {"sqafn_exp(-1000)", "0.0"},
            {"sqafn_log(1)", "0.0"},
            {"sqafn_log(0)", "error: Domain error in function LOG"},
            {"sqafn_log(-1)", "error: Domain error in function LOG"},
            {"sqafn_log10(100)", "2.0"},
            {"sqafn_log10(0)", "error: Domain error in function LOG10"},
            {"sqafn_sqrt(4)", "2.0"},
            {"sqafn_sqrt(2)", "1.4142135623730951"},
            {"sqafn_sqrt(0)", "0.0"},
            {"sqafn_sqrt(-0.0)", "0.0"},
            {"sqafn_sqrt(-1e-300)", "error: Domain error in function SQRT"},
            {"sqafn_sqrt(NULL)", "NULL"},
            {"sqafn_pi()", "3.141592653589793"},
            {"sqafn_sqrt('four')", "error: SQRT: argument 1 is not a number"},
            {"sqafn_sqrt(x'04')", "error: SQRT: argument 1 is not a number"},

            // POWER: two INTEGERs take the INTEGER form, REALs the FLOAT form.
            {"sqafn_power(2, 10)", "1024"},
            // Numbers written as text take the INTEGER or the FLOAT form.
            {"sqafn_power('2', 3)", "8"},
            {"sqafn_power('+2', '3')", "8"},
            {"LEFTSTR('abc', '+2')", "'ab'"},
            {"ADD_INTERVAL('2000-01-31 00:00:00', '+100000000')", "'2000-02-29 00:00:00'"},
            {"sqafn_power('2.5', 2)", "6.25"},
            {"sqafn_power(-2, 31)", "-2147483648"},
            {"sqafn_power(2, 31)", "error: Overflow error in function POWER"},
            {"sqafn_power(2, -1)", "0"},
            {"sqafn_power(-1, -3)", "-1"},
            {"sqafn_power(0, -1)", "error: Division by zero in function POWER"},
            {"sqafn_power(2.0, 0.5)", "1.4142135623730951"},
            {"sqafn_power(2.5, 2)", "6.25"},
            {"sqafn_power(2, 0.5)", "1.4142135623730951"},
            {"sqafn_power(4, -0.5)", "0.5"},
            {"sqafn_power(0.0, 0.0)", "1.0"},
            {"sqafn_power(0.0, -1.0)", "error: Division by zero in function POWER"},
            {"sqafn_power(-8.0, 1.0 / 3)", "error: Domain error in function POWER"},
            {"sqafn_power(10.0, 400.0)", "error: Overflow error in function POWER"},
            {"sqafn_power(NULL, 0)", "NULL"},
            {"POWER_F(2, 3)", "8.0"},
            {"POWER_I(2.0, 3)", "8"},
            {"POWER_I(2.5, 3)", "error: POWER: argument 1 is not an integer"},
            {"sqafn_power(4294967296, 1)",
             "error: POWER: argument 1 is outside the 32-bit INTEGER range"},

            // CEIL, FLOOR, SIGN: TEXT is a DECIMAL with the precision and scale it is written with.
            {"sqafn_ceil('123.45')", "'124.00'"},
            {"sqafn_floor('123.45')", "'123.00'"},
            {"sqafn_floor('-123.45')", "'-124.00'"},
            {"sqafn_ceil('-123.45')", "'-123.00'"},
            {"sqafn_ceil('999.5')", "error: Overflow error in function CEIL"},
            // Leading zeros count as digits: they leave room for the carry.
            {"sqafn_ceil('0999.5')", "'1000.0'"},
            {"sqafn_ceil('0.5')", "'1.0'"},
            {"sqafn_round('9.5')", "error: Overflow error in function ROUND"},
            {"sqafn_round('09.5')", "'10.0'"},
            {"sqafn_floor('-9.9')", "error: Overflow error in function FLOOR"},
            {"sqafn_floor('9.9')", "'9.0'"},
            {"sqafn_ceil('.001')", "error: Overflow error in function CEIL"},
            {"sqafn_ceil('-.50')", "'0.00'"},
            {"sqafn_ceil('.00')", "'0.00'"},
            {"sqafn_ceil('7')", "'7'"},
            {"sqafn_ceil('1234567890123456789012345678901234567.5')",
             "'1234567890123456789012345678901234568.0'"},
            {"sqafn_floor('12.0')", "'12.0'"},
            {"sqafn_ceil(2.5)", "3.0"},
            {"sqafn_floor(-2.5)", "-3.0"},
            {"sqafn_ceil(1e999)", "error: Overflow error in function CEIL"},
            {"sqafn_floor(-1e999)", "error: Overflow error in function FLOOR"},
            {"sqafn_ceil(7)", "7"},
            {"sqafn_floor(-7)", "-7"},
            {"sqafn_ceil(NULL)", "NULL"},
            {"sqafn_sign('.01')", "'1'"},
            {"sqafn_sign('-12.5')", "'-1'"},
            {"sqafn_sign('.00')", "'0'"},
            {"sqafn_sign('-0')", "'0'"},
            {"sqafn_sign(-3.5)", "-1.0"},
            {"sqafn_sign(0.0)", "0.0"},
            {"sqafn_sign(-0.0)", "0.0"},
            {"sqafn_sign(2.0)", "1.0"},
            {"sqafn_sign(-2147483648)", "-1"},
            {"sqafn_sign(0)", "0"},
            {"sqafn_sign(5)", "1"},
            {"CEIL_D(7)", "'7'"},
            // An integer beyond 32 bits takes the DECIMAL form, as its text does;
            // the INTEGER form and the arguments that are INTEGER refuse it.
            {"sqafn_round(3000000000)", "'3000000000'"},
            {"sqafn_round(3000000000, -2)", "'3000000000'"},
            {"sqafn_round(-9223372036854775808, -3)", "'-9223372036854776000'"},
            {"sqafn_ceil(3000000000)", "'3000000000'"},
            {"sqafn_floor(-3000000000)", "'-3000000000'"},
            {"sqafn_sign(-3000000000)", "'-1'"},
            {"sqafn_trunc(9223372036854775807, -5)", "'9223372036854700000'"},
            {"sqafn_round(2147483647)", "2147483647"},
            {"sqafn_round(2147483648)", "'2147483648'"},
            {"ROUND_I(3000000000)", "error: ROUND: argument 1 is outside the 32-bit INTEGER range"},
            {"sqafn_round(1, 3000000000)",
             "error: ROUND: argument 2 is outside the 32-bit INTEGER range"},
            {"CEIL_D(1.25)", "'2.00'"},
            {"CEIL_F(7)", "7.0"},
            {"CEIL_I('7')", "7"},
            {"FLOOR_D(-1.25)", "'-2.00'"},
            {"FLOOR_F('-1.25')", "-2.0"},
            {"FLOOR_I(-7.0)", "-7"},
            {"SIGN_D(-4)", "'-1'"},
            {"SIGN_F(-4)", "-1.0"},
            {"SIGN_I(-4.0)", "-1"},
            {"sqafn_ceil(x'01')", "error: CEIL: a BLOB is not a number"},
            {"sqafn_ceil('abc')", "error: CEIL: argument 1 is not a decimal number"},
            {"sqafn_ceil('1e5')", "error: CEIL: argument 1 is not a decimal number"},
            {"sqafn_ceil('123456789012345678901234567890123456789')",
             "error: CEIL: argument 1 has more than 38 digits"},

            // ROUND and TRUNC on DECIMAL: digit by digit, the result at the argument's scale.
            {"sqafn_round('123.45', 2)", "'123.45'"},
            {"sqafn_round('123.45', 1)", "'123.50'"},
            {"sqafn_round('123.45', 0)", "'123.00'"},
            {"sqafn_round('123.45', -1)", "'120.00'"},
            {"sqafn_round('123.45', -2)", "'100.00'"},
            {"sqafn_round('123.45', 3)", "error: Invalid value of 2nd argument for function ROUND"},
            {"sqafn_round('123.45', -3)",
             "error: Invalid value of 2nd argument for function ROUND"},
            {"sqafn_round('-123.45', 1)", "'-123.50'"},
            {"sqafn_round('123.45')", "'123.00'"},
            {"sqafn_round('123.45', 1, 6)", "'123.40'"},
            {"sqafn_round('123.45', 1, 0)",
             "error: Invalid value of 3rd argument for function ROUND"},
            {"sqafn_round('123.45', 1, 10)",
             "error: Invalid value of 3rd argument for function ROUND"},
            {"sqafn_round('950', -2)", "error: Overflow error in function ROUND"},
            {"sqafn_round('949', -2)", "'900'"},
            {"sqafn_round('9.995', 2)", "error: Overflow error in function ROUND"},
            {"sqafn_round('.125')", "error: Invalid value of 2nd argument for function ROUND"},
            {"sqafn_trunc('123.45', 1)", "'123.40'"},
            {"sqafn_trunc('123.45', -2)", "'100.00'"},
            {"sqafn_trunc('123.45', 3)", "error: Invalid value of 2nd argument for function TRUNC"},
            {"sqafn_trunc('-9.99', 1)", "'-9.90'"},
            {"sqafn_trunc('123.456')", "'123.000'"},
            {"sqafn_trunc('.125')", "error: Invalid value of 2nd argument for function TRUNC"},
            // on FLOAT
            {"sqafn_round(2.5)", "3.0"},
            {"sqafn_round(2.5, 0)", "3.0"},
            {"sqafn_round(-2.5, 0)", "-3.0"},
            {"sqafn_round(125.0, -1)", "130.0"},
            // 2.675 reads as 2.675 and rounds to the double nearest 2.68
            {"sqafn_round(2.675, 2)", "2.68"},
            {"sqafn_round(1.005, 2)", "1.01"},
            {"sqafn_round(0.0, 5)", "0.0"},
            {"sqafn_round(2.5, 0, 6)", "2.0"},
            {"sqafn_round(2.5, 0, 10)", "error: Invalid value of 3rd argument for function ROUND"},
            {"sqafn_round(1.7976931348623157e308, -307)",
             "error: Overflow error in function ROUND"},
            {"sqafn_round(1.5, 324)", "error: Invalid value of 2nd argument for function ROUND"},
            {"sqafn_round(1.5, -308)", "error: Invalid value of 2nd argument for function ROUND"},
            {"sqafn_trunc(0.29, 1)", "0.2"},
            {"sqafn_trunc(0.3, 1)", "0.3"},
            {"sqafn_trunc(1.999, 2)", "1.99"},
            {"sqafn_trunc(-123.456, 0)", "-123.0"},
            {"sqafn_trunc(123.456, -1)", "120.0"},
            {"sqafn_trunc(1.99)", "1.0"},
            {"sqafn_trunc(1.5, 324)", "error: Invalid value of 2nd argument for function TRUNC"},
            // on INTEGER
            {"sqafn_round(125, -1)", "130"},
            {"sqafn_round(-125, -1)", "-130"},
            {"sqafn_round(124, -1)", "120"},
            {"sqafn_round(5, -1)", "10"},
            {"sqafn_round(1999999999, -9)", "2000000000"},
            {"sqafn_round(2147483647, -1)", "error: Overflow error in function ROUND"},
            {"sqafn_round(-2147483648, -1)", "error: Overflow error in function ROUND"},
            {"sqafn_round(5, 1)", "error: Invalid value of 2nd argument for function ROUND"},
            {"sqafn_round(5, -10)", "error: Invalid value of 2nd argument for function ROUND"},
            {"sqafn_round(125, -1, 6)", "120"},
            {"sqafn_round(126, -1, 6)", "130"},
            {"sqafn_round(7)", "7"},
            {"sqafn_trunc(-129, -1)", "-120"},
            {"sqafn_trunc(129)", "129"},
            {"sqafn_trunc(5, 1)", "error: Invalid value of 2nd argument for function TRUNC"},
            // nulls come before the checks of the place and the threshold
            {"sqafn_round(NULL, 1)", "NULL"},
            {"sqafn_round('1.5', NULL)", "NULL"},
            {"sqafn_round(5, 1, NULL)", "NULL"},
            {"sqafn_trunc(NULL)", "NULL"},
            {"sqafn_trunc(5, NULL)", "NULL"},
            // the forms by name
            {"ROUND_D(125, -1)", "'130'"},
            {"ROUND_D(2.5)", "'3.0'"},
            {"ROUND_D('123.45', 1, 6)", "'123.40'"},
            {"ROUND_F(125, -1)", "130.0"},
            {"ROUND_F(7)", "7.0"},
            {"ROUND_F(2.5, 0, 6)", "2.0"},
            {"ROUND_I('125', -1)", "130"},
            {"ROUND_I(7.0)", "7"},
            {"ROUND_I(125, -1, 6)", "120"},
            {"TRUNC_D('1.99')", "'1.00'"},
            {"TRUNC_D(-9.99, 1)", "'-9.90'"},
            {"TRUNC_F(1.99)", "1.0"},
            {"TRUNC_F(0.29, 1)", "0.2"},
            {"TRUNC_I(-7)", "-7"},
            {"TRUNC_I(-129, -1)", "-120"},
            {"sqafn_round(1.5, 'one')", "error: ROUND: argument 2 is not an integer"},
            {"sqafn_round(x'01', 1)", "error: ROUND: a BLOB is not a number"},

            // GREATEST and LEAST take the form that all their arguments share.
            {"GREATEST(1, 2)", "2"},
            {"GREATEST(1, 3, 2)", "3"},
            {"LEAST(3, 1, 2)", "1"},
            {"LEAST(2, 1)", "1"},
            {"GREATEST(1, 2.5)", "2.5"},
            {"GREATEST(1, 2.5, 2)", "2.5"},
            {"LEAST(1.5, 2)", "1.5"},
            {"LEAST(3, 2.5, 1.5)", "1.5"},
            {"GREATEST(-0.0, 0.0)", "-0.0"},
            {"GREATEST(3000000000, 2)", "'3000000000'"},
            {"LEAST(3000000000, 2, -5000000000)", "'-5000000000'"},
            {"LEAST(2147483647, 2147483648)", "'2147483647'"},
            {"GREATEST(3000000000, 1.5)", "'3000000000.0'"},
            {"LEAST(0.0, -0.0)", "0.0"},
            {"GREATEST('2024-03-09', '2023-12-31')", "'2024-03-09'"},
            {"LEAST('2024-03-09', '2023-12-31', '2024-01-01')", "'2023-12-31'"},
            {"GREATEST('10:00:00', '09:59:59')", "'10:00:00'"},
            {"LEAST('10:00:00', '09:59:59', '12:00:00')", "'09:59:59'"},
            {"GREATEST('abc', 'abd')", "'abd'"},
            {"GREATEST('ab', 'ab ')", "'ab '"},
            {"LEAST('ab', 'ab ')", "'ab'"},
            {"GREATEST('b', 'ab', 'a')", "'b'"},
            {"LEAST('b', 'ab', 'a')", "'a'"},
            {"GREATEST('abc', 1)", "'abc'"},
            {"GREATEST(x'01', x'02')", "x'02'"},
            {"GREATEST('-1.5', '-1.25')", "'-1.25'"},
            {"LEAST('2', '10')", "'2'"},
            {"GREATEST('-5', '0')", "'0'"},
            {"GREATEST(1, '2.5')", "'2.5'"},
            {"GREATEST('10', 9.5)", "'10.0'"},
            {"LEAST(9.5, '10')", "'9.5'"},
            {"GREATEST('10', 'x', 9.5)", "'x'"},
            {"LEAST('1.50', '1.5', '7')", "'1.50'"},
            {"GREATEST('-3', '-1', '2')", "'2'"},
            {"LEAST('4', '-7', '1')", "'-7'"},
            {"LEAST('-1.5', '-12.25', '3')", "'-12.25'"},
            {"GREATEST(NULL, 1)", "NULL"},
            {"LEAST(1, 2, NULL)", "NULL"},
            {"GREATEST('abc', NULL)", "NULL"},
            // the forms by name; DATE and TIME values are compared, not validated
            {"GREATEST_C('a', 'b')", "'b'"},
            {"GREATEST_D('1', '2')", "'2'"},
            {"GREATEST_DT('2024-02-30', '2024-01-01')", "'2024-02-30'"},
            {"GREATEST_F(1, 2)", "2.0"},
            {"GREATEST_I(1.0, 2)", "2"},
            {"GREATEST_T('00:00:01', '00:00:02')", "'00:00:02'"},
            {"LEAST_C(x'63', x'61', x'62')", "x'61'"},
            {"LEAST_D('3', '1.5', '2')", "'1.5'"},
            {"LEAST_DT('2024-03-09', '2024-03-10', '2024-03-08')", "'2024-03-08'"},
            {"LEAST_F(3, 1, 2)", "1.0"},
            {"LEAST_I(3, 1, 2)", "1"},
            {"LEAST_T('12:00:00', '11:00:00', '13:00:00')", "'11:00:00'"},
            {"GREATEST_C('ab', 'ab ', 'a')", "'ab '"},
            {"GREATEST_D('1', '2.5', '-3')", "'2.5'"},
            {"GREATEST_DT('2024-03-09', '2024-03-10', '2024-03-08')", "'2024-03-10'"},
            {"GREATEST_F(1, 3, 2)", "3.0"},
            {"GREATEST_I(1, 3, 2)", "3"},
            {"GREATEST_T('12:00:00', '13:00:00', '11:00:00')", "'13:00:00'"},
            {"LEAST_C('ab', 'ab ')", "'ab'"},
            {"LEAST_D('-1.5', '-1.25')", "'-1.50'"},
            {"LEAST_DT('2024-03-09', '2023-12-31')", "'2023-12-31'"},
            {"LEAST_F(1.5, -2)", "-2.0"},
            {"LEAST_I(7, -7)", "-7"},
            {"LEAST_T('10:00:00', '09:59:59')", "'09:59:59'"},
            {"GREATEST_F(NULL, 1)", "NULL"},
            {"GREATEST_DT('March', '2024-01-01')",
             "error: GREATEST: argument 1 is not a date 'YYYY-MM-DD'"},
            {"GREATEST_I('x', 1)", "error: GREATEST: argument 1 is not an integer"},
        });
}

// Covers the calendar fields, interval arithmetic, differences and date rounding. Weekdays are
// numbered from Sunday as 1: 2000-01-01, a Saturday, gives 7. WEEK starts a new week on Sundays,
// so that Saturday is week 1 by itself, week 2 begins on January 2, and December 31, a Sunday 52
// weeks later, falls in week 54.
TEST(sqlite, datetime_functions)
{
    // Leap seconds are off on a new connection, so the rows with second 60 expect an error here.
    // The table of the settings test runs the same expressions with the setting on.
    db d;
    // An interval adds its months first, cutting the day to the new month's length: 100000000 is
    // one month, and January 31 becomes February 29 in 2000. The way back gives 101000000 from
    // January 31 to March 1: one month to February 29, then one day. MONTHS_BETWEEN of March 20
    // and January 15 is 2 + 5/31. Where two arguments are bad, the row pins which is named: HALF
    // names the first, NEXT_DAY the second.
    check_table(
        d,
        {
            // Calendar fields of a DATE 'YYYY-MM-DD' or a TIME 'HH:MM:SS'.
            {"CENTURY('0001-01-01')", "1"},
            {"CENTURY('2000-06-15')", "20"},
            {"CENTURY('2001-01-01')", "21"},
            {"CENTURY('9999-12-31')", "100"},
            {"CENTURY('0000-01-01')", "error: Invalid value of 1st argument for function CENTURY"},
            {"DAYNAME('0001-01-01')", "'Monday'"},
            {"DAYNAME('2000-01-01')", "'Saturday'"},
            {"DAYNAME('2024-03-06')", "'Wednesday'"},
            {"DAYNAME('9999-12-31')", "'Friday'"},
            {"DAYNAME('2023-02-29')", "error: Invalid value of 1st argument for function DAYNAME"},
            {"DAYOFWEEK('0001-01-01')", "2"},
            {"DAYOFWEEK('2000-01-01')", "7"},
            {"DAYOFWEEK('2024-03-10')", "1"},
            {"DAYOFWEEK('2024-00-10')",
             "error: Invalid value of 1st argument for function DAYOFWEEK"},
            {"DAYOFYEAR('2000-12-31')", "366"},
            {"DAYOFYEAR('1900-12-31')", "365"},
            {"DAYOFYEAR('2024-03-01')", "61"},
            {"DAYOFYEAR('2024-04-31')",
             "error: Invalid value of 1st argument for function DAYOFYEAR"},
            {"HALF('2024-06-30')", "1"},
            {"HALF('2024-07-01')", "2"},
            {"HALF('2024-01-15', 7)", "2"},
            {"HALF('2024-07-01', 7)", "1"},
            {"HALF('2024-07-15', 7, 16)", "2"},
            {"HALF('2024-07-16', 7, 16)", "1"},
            {"HALF('2023-03-01', 2, 29)", "1"},
            {"HALF('2024-01-01', 0)", "error: Invalid value of 2nd argument for function HALF"},
            {"HALF('2024-01-01', 13, 1)", "error: Invalid value of 2nd argument for function HALF"},
            {"HALF('2024-01-01', 2, 30)", "error: Invalid value of 3rd argument for function HALF"},
            {"HALF('2024-01-01', 4, 31)", "error: Invalid value of 3rd argument for function HALF"},
            {"HALF('2023-02-29', 0)", "error: Invalid value of 1st argument for function HALF"},
            {"HALF('2023-02-29', NULL)", "NULL"},
            {"QUARTER('2024-05-01')", "2"},
            {"QUARTER('2024-04-01', 4)", "1"},
            {"QUARTER('2024-03-31', 4)", "4"},
            {"QUARTER('2023-07-15', 4, 16)", "1"},
            {"QUARTER('2023-07-16', 4, 16)", "2"},
            {"QUARTER('2023-04-15', 4, 16)", "4"},
            {"QUARTER('2024-01-01', 13)",
             "error: Invalid value of 2nd argument for function QUARTER"},
            {"QUARTER('2024-01-01', 4, 0)",
             "error: Invalid value of 3rd argument for function QUARTER"},
            {"QUARTER('2024-13-01')", "error: Invalid value of 1st argument for function QUARTER"},
            {"QUARTER('2024-01-01', 4, NULL)", "NULL"},
            {"LAST_DAY('2000-02-10')", "'2000-02-29'"},
            {"LAST_DAY('1900-02-10')", "'1900-02-28'"},
            {"LAST_DAY('2023-04-05')", "'2023-04-30'"},
            {"LAST_DAY('2023-13-01')",
             "error: Invalid value of 1st argument for function LAST_DAY"},
            {"MIDNIGHTSECONDS('23:59:59')", "86399"},
            {"MIDNIGHTSECONDS('00:00:00')", "0"},
            {"MIDNIGHTSECONDS('24:00:00')",
             "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},
            {"MIDNIGHTSECONDS('23:59:60')",
             "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},
            {"MIDNIGHTSECONDS('12:60:00')",
             "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},
            {"MONTHNAME('2024-03-09')", "'March'"},
            {"MONTHNAME('2024-09-01')", "'September'"},
            {"MONTHNAME('2024-00-01')",
             "error: Invalid value of 1st argument for function MONTHNAME"},
            {"WEEK('2000-01-01')", "1"},
            {"WEEK('2000-01-02')", "2"},
            {"WEEK('2000-12-31')", "54"},
            {"WEEK('2001-02-29')", "error: Invalid value of 1st argument for function WEEK"},
            {"WEEKOFMONTH('2000-01-01')", "1"},
            {"WEEKOFMONTH('2000-01-02')", "2"},
            {"WEEKOFMONTH('2000-01-31')", "6"},
            {"WEEKOFMONTH('2000-01-32')",
             "error: Invalid value of 1st argument for function WEEKOFMONTH"},
            {"CENTURY(NULL)", "NULL"},
            {"HALF(NULL, 0)", "NULL"},
            {"DAYNAME('March 9')", "error: DAYNAME: argument 1 is not a date 'YYYY-MM-DD'"},
            {"DAYNAME(20240309)", "error: DAYNAME: argument 1 is not a date 'YYYY-MM-DD'"},
            {"MIDNIGHTSECONDS('1:00:00')",
             "error: MIDNIGHTSECONDS: argument 1 is not a time 'HH:MM:SS'"},
            {"HALF('2024-01-01', 'x')", "error: HALF: argument 2 is not an integer"},

            // ADD_INTERVAL: the interval is an INTEGER whose digits are the groups yyyymmddhhmmss.
            {"ADD_INTERVAL('2000-01-31 00:00:00', 100000000)", "'2000-02-29 00:00:00'"},
            {"ADD_INTERVAL('2000-03-31 00:00:00', -100000000)", "'2000-02-29 00:00:00'"},
            {"ADD_INTERVAL('2000-02-29 12:00:00', 10000000000)", "'2001-02-28 12:00:00'"},
            {"ADD_INTERVAL('2000-02-29 12:00:00', 10100000000)", "'2001-03-28 12:00:00'"},
            {"ADD_INTERVAL('2000-01-15 00:00:00', 1300000000)", "'2001-02-15 00:00:00'"},
            {"ADD_INTERVAL('2000-01-15 00:00:00', -1300000000)", "'1998-12-15 00:00:00'"},
            {"ADD_INTERVAL('2000-01-15 00:00:00', 2400000000)", "'2002-01-15 00:00:00'"},
            {"ADD_INTERVAL('1999-12-31 23:59:59', 1)", "'2000-01-01 00:00:00'"},
            {"ADD_INTERVAL('2000-01-01 00:00:00', -1)", "'1999-12-31 23:59:59'"},
            {"ADD_INTERVAL('2000-02-28 00:00:00', 2000000)", "'2000-03-01 00:00:00'"},
            {"ADD_INTERVAL('2000-01-30 00:00:00', 2000000)", "'2000-02-01 00:00:00'"},
            {"ADD_INTERVAL('2000-03-03 00:00:00', -3000000)", "'2000-02-29 00:00:00'"},
            {"ADD_INTERVAL('2000-03-03 00:00:00', -5000000)", "'2000-02-27 00:00:00'"},
            {"ADD_INTERVAL('2000-01-01 10:00:00', -990000)", "'1999-12-28 07:00:00'"},
            {"ADD_INTERVAL('2000-01-01 10:00:00', '990000')", "'2000-01-05 13:00:00'"},
            {"ADD_INTERVAL('9999-12-31 23:59:59', 1)",
             "error: Overflow error in function ADD_INTERVAL"},
            {"ADD_INTERVAL('9999-12-31 00:00:00', 1000000)",
             "error: Overflow error in function ADD_INTERVAL"},
            {"ADD_INTERVAL('0001-01-01 00:00:00', -1)",
             "error: Overflow error in function ADD_INTERVAL"},
            {"ADD_INTERVAL('0001-01-01 00:00:00', -100000000)",
             "error: Overflow error in function ADD_INTERVAL"},
            {"ADD_INTERVAL('2000-06-30 23:59:60', 0)",
             "error: Invalid value of 1st argument for function ADD_INTERVAL"},
            {"ADD_INTERVAL('2000-01-01T00:00:00', 0)",
             "error: Invalid value of 1st argument for function ADD_INTERVAL"},
            {"ADD_INTERVAL('2000/01/01 00:00:00', 0)",
             "error: Invalid value of 1st argument for function ADD_INTERVAL"},
            {"ADD_INTERVAL('2001-02-29 00:00:00', 0)",
             "error: Invalid value of 1st argument for function ADD_INTERVAL"},
            {"ADD_INTERVAL(' 2000-01-01 00:00:00', 0)",
             "error: Invalid value of 1st argument for function ADD_INTERVAL"},
            {"ADD_INTERVAL('2000-01-01 00:00:0', 0)",
             "error: Invalid value of 1st argument for function ADD_INTERVAL"},
            {"ADD_INTERVAL(NULL, 1)", "NULL"},
            {"ADD_INTERVAL('bad', NULL)", "NULL"},
            {"ADD_INTERVAL('2000-01-01 00:00:00', 123456789012345)",
             "error: ADD_INTERVAL: argument 2 has more than 14 interval digits"},
            {"ADD_INTERVAL('2000-01-01 00:00:00', 1.5)",
             "error: ADD_INTERVAL: argument 2 is not an interval yyyymmddhhmmss"},
            // EBCDIK texts: digits F0..F9, hyphen 60, blank 40, colon 7A
            {"ADD_INTERVAL_EBCDIK(x'F2F0F0F060F0F160F3F140F0F07AF0F07AF0F0', 100000000)",
             "x'F2F0F0F060F0F260F2F940F0F07AF0F07AF0F0'"},
            {"ADD_INTERVAL_EBCDIK('2000-01-31 00:00:00', 0)",
             "error: Invalid value of 1st argument for function ADD_INTERVAL"},

            // INTERVAL_DATETIMES: the interval between two timestamps.
            {"INTERVAL_DATETIMES('2000-03-01 00:00:00', '2000-01-31 00:00:00')", "101000000"},
            {"INTERVAL_DATETIMES('2000-01-31 00:00:00', '2000-03-01 00:00:00')", "-101000000"},
            {"INTERVAL_DATETIMES('2000-01-01 00:00:00', '1999-12-31 23:59:59')", "1"},
            {"INTERVAL_DATETIMES('2000-01-01 00:00:00', '2000-01-01 00:00:00')", "0"},
            {"INTERVAL_DATETIMES('2000-01-02 00:00:00', '2000-01-01 00:00:00')", "1000000"},
            {"INTERVAL_DATETIMES('2000-03-30 00:00:00', '2000-02-29 12:00:00')", "100120000"},
            {"INTERVAL_DATETIMES('9999-12-31 23:59:59', '0001-01-01 00:00:00')", "99981130235959"},
            {"INTERVAL_DATETIMES('bad', '2001-02-29 00:00:00')",
             "error: Invalid value of 1st argument for function INTERVAL_DATETIMES"},
            {"INTERVAL_DATETIMES('2001-02-29 00:00:00', 'bad')",
             "error: Invalid value of 2nd argument for function INTERVAL_DATETIMES"},
            {"INTERVAL_DATETIMES('2001-02-29 00:00:00', '2000-01-01 00:00:00')",
             "error: Invalid value of 1st argument for function INTERVAL_DATETIMES"},
            {"INTERVAL_DATETIMES(NULL, 'bad')", "NULL"},
            {"INTERVAL_DATETIMES_EBCDIK(x'F2F0F0F060F0F160F0F240F0F07AF0F07AF0F0', "
             "x'F2F0F0F060F0F160F0F140F0F07AF0F07AF0F0')",
             "1000000"},
            {"INTERVAL_DATETIMES_EBCDIK(x'F2F0F0F060F0F160F0F240F0F07AF0F07AF0F0', '2000-01-01 "
             "00:00:00')",
             "error: Invalid value of 2nd argument for function INTERVAL_DATETIMES"},

            // Date differences and date rounding.
            {"DATE_TIME('2000-02-29', '23:59:59')", "'2000-02-29 23:59:59'"},
            {"DATE_TIME('2000-02-29', '23:59:60')",
             "error: Invalid value of 2nd argument for function DATE_TIME"},
            {"DATE_TIME('2001-02-29', '25:00:00')",
             "error: Invalid value of 1st argument for function DATE_TIME"},
            {"DATE_TIME(NULL, '25:00:00')", "NULL"},
            {"MONTHS_BETWEEN('2000-03-20', '2000-01-15')", "2.161290322580645"},
            {"MONTHS_BETWEEN('2000-01-15', '2000-03-20')", "-2.161290322580645"},
            {"MONTHS_BETWEEN('2000-01-15', '2000-01-15')", "0.0"},
            {"MONTHS_BETWEEN('2000-02-29', '2000-01-31')", "1.0"},
            {"MONTHS_BETWEEN('2000-02-28', '2000-01-31')", "0.9655172413793104"},
            {"MONTHS_BETWEEN('2000-03-31', '2000-01-31')", "2.0"},
            {"MONTHS_BETWEEN('2000-03-30', '2000-01-31')", "1.967741935483871"},
            {"MONTHS_BETWEEN('2001-01-01', '2000-12-31')", "0.03225806451612903"},
            {"MONTHS_BETWEEN('9999-12-31', '0001-01-01')", "119987.96774193548"},
            {"MONTHS_BETWEEN('2000-02-30', '2000-01-01')",
             "error: Invalid value of 1st argument for function MONTHS_BETWEEN"},
            {"MONTHS_BETWEEN('2000-01-01', '2000-13-01')",
             "error: Invalid value of 2nd argument for function MONTHS_BETWEEN"},
            {"YEARS_BETWEEN('2001-02-28', '2000-02-29')", "1.0"},
            {"YEARS_BETWEEN('2001-03-01', '2000-02-29')", "1.0027397260273974"},
            {"YEARS_BETWEEN('2004-02-29', '2000-02-29')", "4.0"},
            {"YEARS_BETWEEN('2000-07-02', '2000-01-01')", "0.5"},
            {"YEARS_BETWEEN('2000-02-29', '2001-02-28')", "-1.0"},
            {"YEARS_BETWEEN('9999-12-31', '0001-01-01')", "9998.997260273973"},
            {"YEARS_BETWEEN('2001-02-29', '2000-01-01')",
             "error: Invalid value of 1st argument for function YEARS_BETWEEN"},
            {"YEARS_BETWEEN('2000-01-01', '2000-00-01')",
             "error: Invalid value of 2nd argument for function YEARS_BETWEEN"},
            {"NEXT_DAY('2000-01-01', 7)", "'2000-01-08'"},
            {"NEXT_DAY('2000-01-01', 1)", "'2000-01-02'"},
            {"NEXT_DAY('2000-02-26', 7)", "'2000-03-04'"},
            {"NEXT_DAY('2023-12-29', 2)", "'2024-01-01'"},
            {"NEXT_DAY('9999-12-31', 1)", "error: Overflow error in function NEXT_DAY"},
            {"NEXT_DAY('2000-01-01', 0)",
             "error: Invalid value of 2nd argument for function NEXT_DAY"},
            {"NEXT_DAY('2001-02-29', 8)",
             "error: Invalid value of 2nd argument for function NEXT_DAY"},
            {"NEXT_DAY('2001-02-29', 1)",
             "error: Invalid value of 1st argument for function NEXT_DAY"},
            {"ROUNDMONTH('2000-01-15')", "'2000-01-01'"},
            {"ROUNDMONTH('2000-01-16')", "'2000-02-01'"},
            {"ROUNDMONTH('2000-12-16')", "'2001-01-01'"},
            {"ROUNDMONTH('9999-12-16')", "error: Overflow error in function ROUNDMONTH"},
            {"ROUNDMONTH('2000-02-30')",
             "error: Invalid value of 1st argument for function ROUNDMONTH"},
            {"ROUNDMONTH('2000-01-31', 32)", "'2000-01-01'"},
            {"ROUNDMONTH('2000-01-01', 1)", "'2000-02-01'"},
            {"ROUNDMONTH('2000-01-15', 0)",
             "error: Invalid value of 2nd argument for function ROUNDMONTH"},
            {"ROUNDMONTH('2000-01-15', 33)",
             "error: Invalid value of 2nd argument for function ROUNDMONTH"},
            {"ROUNDMONTH('2000-02-30', 0)",
             "error: Invalid value of 1st argument for function ROUNDMONTH"},
            {"TRUNCYEAR('2000-07-15')", "'2000-01-01'"},
            {"TRUNCYEAR('2000-02-30')",
             "error: Invalid value of 1st argument for function TRUNCYEAR"},
            {"TRUNCYEAR('2000-03-15', 4)", "'1999-04-01'"},
            {"TRUNCYEAR('2000-04-15', 4)", "'2000-04-01'"},
            {"TRUNCYEAR('0001-03-15', 4)", "error: Overflow error in function TRUNCYEAR"},
            {"TRUNCYEAR('2000-03-15', 13)",
             "error: Invalid value of 2nd argument for function TRUNCYEAR"},
            {"TRUNCYEAR('2000-04-15', 4, 16)", "'1999-04-16'"},
            {"TRUNCYEAR('2001-03-15', 2, 29)", "'2001-03-01'"},
            {"TRUNCYEAR('2000-03-15', 2, 29)", "'2000-02-29'"},
            {"TRUNCYEAR('2002-02-28', 2, 29)", "'2001-03-01'"},
            {"TRUNCYEAR('2000-03-15', 2, 30)",
             "error: Invalid value of 3rd argument for function TRUNCYEAR"},
            {"TRUNCYEAR('2000-03-15', 4, 31)",
             "error: Invalid value of 3rd argument for function TRUNCYEAR"},
            {"TRUNCYEAR('2000-03-15', 4, NULL)", "NULL"},
        });
}

// The same functions appear by generic name, which looks at whether the value is TEXT or a BLOB,
// and by suffixed name, which fixes the unit: bytes for _C, characters of the connection's
// character set for _M on BLOBs, 2-byte units for _N, and UTF-16 characters for _C_UTF16, where
// the pair D83D DE00 counts as one.
TEST(sqlite, string_functions)
{
    // The character set is utf8 at the start, so the _M rows read BLOBs as UTF-8: x'C3A9' is one
    // character there and two for _C.
    db d;
    // Long arguments are made with hex(zeroblob(n)), which gives 2n characters '0'. That places a
    // row exactly on a limit: hex(zeroblob(15)) is a set of 30 bytes and accepted, one more '0' is
    // refused. In REPLACE, 16383 zeros doubled give 32766 bytes and fit, while 16384 doubled give
    // 32768 and do not. INSERTSTR('abc', 6, 0, 'XY') fills positions 4 and 5 with blanks. POSSTR's
    // fourth argument counts overlapping matches, so 'aa' occurs three times in 'aaaa'.
    check_table(
        d,
        {
            // LEFTSTR, RIGHTSTR: TEXT is UTF-8 and counts characters, a BLOB counts
            // bytes; a source may hold up to 32767 characters (16383 for _N, _C_UTF16).
            {"LEFTSTR('héllo', 2)", "'hé'"},
            {"LEFTSTR('abc', 0)", "''"},
            {"LEFTSTR('abc', 5)", "'abc'"},
            {"LEFTSTR('abc', 32767)", "'abc'"},
            {"LEFTSTR('abc', 32768)", "error: Invalid value of 2nd argument for function LEFTSTR"},
            {"LEFTSTR('abc', -1)", "error: Invalid value of 2nd argument for function LEFTSTR"},
            {"LEFTSTR(x'68C3A96C6C6F', 2)", "x'68C3'"},
            {"LEFTSTR_C(x'616263', 2)", "x'6162'"},
            {"LEFTSTR_M(x'68C3A96C6C6F', 2)", "x'68C3A9'"},
            {"LEFTSTR_C_UTF16(x'D83DDE000041', 1)", "x'D83DDE00'"},
            {"LEFTSTR_C_UTF16(x'0041', 16383)", "x'0041'"},
            {"LEFTSTR_C_UTF16(x'0041', 16384)",
             "error: Invalid value of 2nd argument for function LEFTSTR"},
            {"LEFTSTR_N(x'30423044', 1)", "x'3042'"},
            {"LEFTSTR_N(x'3042', 16384)",
             "error: Invalid value of 2nd argument for function LEFTSTR"},
            {"LEFTSTR(NULL, 1)", "NULL"},
            {"LEFTSTR('abc', NULL)", "NULL"},
            {"LEFTSTR('abc', 'x')", "error: LEFTSTR: argument 2 is not an integer"},
            {"LEFTSTR('abc', 4294967296)",
             "error: LEFTSTR: argument 2 is outside the 32-bit INTEGER range"},
            {"LEFTSTR(12345, 2)", "'12'"},
            {"LEFTSTR(hex(zeroblob(16384)), 1)",
             "error: LEFTSTR: argument 1 is longer than 32767 bytes"},
            {"RIGHTSTR('abcdef', 2)", "'ef'"},
            {"RIGHTSTR('héllo', 4)", "'éllo'"},
            {"RIGHTSTR('abc', 10)", "'abc'"},
            {"RIGHTSTR('abc', 0)", "''"},
            {"RIGHTSTR('abc', -1)", "error: Invalid value of 2nd argument for function RIGHTSTR"},
            {"RIGHTSTR(x'616263', 2)", "x'6263'"},
            {"RIGHTSTR_C(x'616263', 1)", "x'63'"},
            {"RIGHTSTR_M(x'61C3A9', 1)", "x'C3A9'"},
            {"RIGHTSTR_N(x'304230443046', 2)", "x'30443046'"},
            {"RIGHTSTR_C_UTF16(x'0041D83DDE00', 1)", "x'D83DDE00'"},
            {"RIGHTSTR_C_UTF16(x'0041', 16384)",
             "error: Invalid value of 2nd argument for function RIGHTSTR"},

            // POSSTR with two, three and four arguments: positions in characters.
            {"POSSTR('abcabc', 'bc')", "2"},
            {"POSSTR('abc', 'abcd')", "0"},
            {"POSSTR('abc', '')", "1"},
            {"POSSTR('', '')", "1"},
            {"POSSTR('héllo', 'l')", "3"},
            {"POSSTR(x'68C3A96C6C6F', x'6C')", "4"},
            {"POSSTR('abcabc', 'bc', 3)", "5"},
            {"POSSTR('abc', '', 5)", "5"},
            {"POSSTR('abc', 'a', 32767)", "0"},
            {"POSSTR('abc', 'a', 0)", "error: Invalid value of 3rd argument for function POSSTR"},
            {"POSSTR('abc', 'a', 32768)",
             "error: Invalid value of 3rd argument for function POSSTR"},
            {"POSSTR('aaaa', 'aa', 1, 2)", "2"},
            {"POSSTR('aaaa', 'aa', 1, 3)", "3"},
            {"POSSTR('aaaa', 'aa', 1, 4)", "0"},
            {"POSSTR('ééé', 'éé', 1, 2)", "2"},
            {"POSSTR('aaaa', 'aa', 0, 1)",
             "error: Invalid value of 3rd argument for function POSSTR"},
            {"POSSTR('aaaa', 'aa', 1, 0)",
             "error: Invalid value of 4th argument for function POSSTR"},
            {"POSSTR('aaaa', 'aa', NULL, 0)", "NULL"},
            {"POSSTR_C(x'616263', x'63')", "3"},
            {"POSSTR_C(x'616263', x'63', 4)", "0"},
            {"POSSTR_C(x'6161', x'61', 1, 2)", "2"},
            {"POSSTR_M(x'68C3A96C', x'6C')", "3"},
            {"POSSTR_M(x'68C3A96C', x'6C', 2)", "3"},
            {"POSSTR_M(x'6C6C', x'6C', 1, 2)", "2"},
            {"POSSTR_C_UTF16(x'D83DDE000041', x'0041')", "2"},
            {"POSSTR_C_UTF16(x'00410041', x'0041', 2)", "2"},
            {"POSSTR_C_UTF16(x'00410041', x'0041', 1, 2)", "2"},
            {"POSSTR_C_UTF16(x'0041', x'0041', 16384)",
             "error: Invalid value of 3rd argument for function POSSTR"},
            {"POSSTR_N(x'30423044', x'3044')", "2"},
            {"POSSTR_N(x'00414200', x'4142')", "0"},
            // three arguments: the _N start is bounded by the byte length, four: by the characters
            {"POSSTR_N(x'3042', x'3042', 20000)", "0"},
            {"POSSTR_N(x'3042', x'', 20000)", "20000"},
            {"POSSTR_N(x'3042', x'3042', 32768)",
             "error: Invalid value of 3rd argument for function POSSTR"},
            {"POSSTR_N(x'3042', x'3042', 20000, 1)",
             "error: Invalid value of 3rd argument for function POSSTR"},
            {"POSSTR_N(x'304230423042', x'3042', 1, 3)", "3"},

            // The national and UTF-16 forms take whole 2-byte units: an odd
            // number of bytes in any of their string arguments is refused.
            {"RIGHTSTR_N(x'304230', 1)",
             "error: RIGHTSTR: argument 1 has an odd number of bytes, not whole 2-byte units"},
            {"LEFTSTR_C_UTF16(x'00', 1)",
             "error: LEFTSTR: argument 1 has an odd number of bytes, not whole 2-byte units"},
            {"REVERSESTR_C_UTF16(x'414243')",
             "error: REVERSESTR: argument 1 has an odd number of bytes, not whole 2-byte units"},
            {"REVERSESTR_N('abc')",
             "error: REVERSESTR: argument 1 has an odd number of bytes, not whole 2-byte units"},
            {"INSERTSTR_C_UTF16(x'004100', 2, 0, x'0043')",
             "error: INSERTSTR: argument 1 has an odd number of bytes, not whole 2-byte units"},
            {"INSERTSTR_C_UTF16(x'0041', 2, 0, x'00')",
             "error: INSERTSTR: argument 4 has an odd number of bytes, not whole 2-byte units"},
            {"POSSTR_N(x'30423044', x'30', 1, 1)",
             "error: POSSTR: argument 2 has an odd number of bytes, not whole 2-byte units"},
            {"LTRIM_N(x'30303042', hex(zeroblob(30)) || '0')",
             "error: LTRIM: argument 2 has an odd number of bytes, not whole 2-byte units"},
            {"TRANSL_N(x'3042', x'3042', x'3044', x'30')",
             "error: TRANSL: argument 4 has an odd number of bytes, not whole 2-byte units"},
            {"LEFTSTR_N(12345, 1)",
             "error: LEFTSTR: argument 1 has an odd number of bytes, not whole 2-byte units"},
            {"LEFTSTR_N(x'', 1)", "x''"},
            {"RIGHTSTR_N(NULL, 1)", "NULL"},
            {"LEFTSTR_C(x'304230', 1)", "x'30'"},

            // REVERSESTR keeps the bytes of each character in order.
            {"REVERSESTR('abé')", "'éba'"},
            {"REVERSESTR('')", "''"},
            {"REVERSESTR(x'616263')", "x'636261'"},
            {"REVERSESTR_C(x'C3A9')", "x'A9C3'"},
            {"REVERSESTR_M(x'C3A961')", "x'61C3A9'"},
            {"REVERSESTR_N(x'30423044')", "x'30443042'"},
            {"REVERSESTR_C_UTF16(x'0041D83DDE00')", "x'D83DDE000041'"},
            {"REVERSESTR(NULL)", "NULL"},

            // LTRIM, RTRIM with a set of characters (at most 30 bytes; 60 for _N, _C_UTF16).
            {"sqafn_ltrim('xxabc', 'x')", "'abc'"},
            {"sqafn_ltrim('xyxabc', 'yx')", "'abc'"},
            {"sqafn_ltrim('abc', '')", "'abc'"},
            {"sqafn_ltrim('aaa', 'a')", "''"},
            {"sqafn_ltrim('ééa', 'é')", "'a'"},
            {"sqafn_ltrim('éa', x'C3')", "'éa'"},
            {"sqafn_ltrim('0a', hex(zeroblob(15)))", "'a'"},
            {"sqafn_ltrim('0a', hex(zeroblob(15)) || '0')",
             "error: Invalid value of 2nd argument for function LTRIM"},
            {"sqafn_rtrim('abcxx', 'x')", "'abc'"},
            {"sqafn_rtrim('aéé', 'é')", "'a'"},
            {"sqafn_rtrim('éxé', 'é')", "'éx'"},
            {"sqafn_rtrim('abc', hex(zeroblob(16)))",
             "error: Invalid value of 2nd argument for function RTRIM"},
            {"sqafn_ltrim(x'202041', x'20')", "x'41'"},
            {"LTRIM_C(x'616162', x'61')", "x'62'"},
            {"RTRIM_C(x'412020', x'20')", "x'41'"},
            {"LTRIM_M(x'C3A9C3A961', x'C3A9')", "x'61'"},
            {"RTRIM_M(x'61C3A9', x'C3A9')", "x'61'"},
            {"LTRIM_N(x'300030003042', x'3000')", "x'3042'"},
            {"LTRIM_N(x'30303042', hex(zeroblob(30)))", "x'3042'"},
            {"LTRIM_N(x'30303042', hex(zeroblob(31)))",
             "error: Invalid value of 2nd argument for function LTRIM"},
            {"RTRIM_N(x'30423000', x'3000')", "x'3042'"},
            {"LTRIM_C_UTF16(x'00200041', x'0020')", "x'0041'"},
            {"LTRIM_C_UTF16(x'D83DDE00D83DDE000041', x'D83DDE00')", "x'0041'"},
            {"RTRIM_C_UTF16(x'0041D83DDE00', x'D83DDE00')", "x'0041'"},
            {"RTRIM_C_UTF16(x'0041', hex(zeroblob(31)))",
             "error: Invalid value of 2nd argument for function RTRIM"},
            {"sqafn_ltrim(NULL, 'x')", "NULL"},

            // LTRIMS, RTRIMS remove blanks; UTF-8 text also loses the ideographic space.
            {"LTRIMS('  x  ')", "'x  '"},
            {"RTRIMS('  x  ')", "'  x'"},
            {"LTRIMS('')", "''"},
            {"RTRIMS('   ')", "''"},
            {"LTRIMS('" IDEO_SPACE " " IDEO_SPACE "x')", "'x'"},
            {"RTRIMS('x " IDEO_SPACE " ')", "'x'"},
            {"LTRIMS(x'202041')", "x'41'"},
            {"RTRIMS(x'412020')", "x'41'"},
            {"LTRIMS_C(x'2041')", "x'41'"},
            {"RTRIMS_C(x'4120')", "x'41'"},
            {"LTRIMS_C_EBCDIK(x'4040C1')", "x'C1'"},
            {"RTRIMS_C_EBCDIK(x'C14040')", "x'C1'"},
            {"LTRIMS_C_EBCDIK(x'20C1')", "x'20C1'"},
            {"LTRIMS_C_UTF16(x'0020300000200041')", "x'0041'"},
            {"RTRIMS_C_UTF16(x'0041300000203000')", "x'0041'"},
            {"LTRIMS_M(x'20E3808041')", "x'41'"},
            {"RTRIMS_M(x'41E3808020')", "x'41'"},
            {"LTRIMS_N(x'300030003042')", "x'3042'"},
            {"RTRIMS_N(x'304230003000')", "x'3042'"},
            {"RTRIMS(NULL)", "NULL"},

            // LTRIMSTR, RTRIMSTR remove repetitions of a string, byte by byte.
            {"LTRIMSTR('ababx', 'ab')", "'x'"},
            {"RTRIMSTR('xabab', 'ab')", "'x'"},
            {"LTRIMSTR('abab', 'ab')", "''"},
            {"RTRIMSTR('abab', 'ab')", "''"},
            {"LTRIMSTR('ab', 'abc')", "'ab'"},
            {"LTRIMSTR('', 'a')", "''"},
            {"RTRIMSTR('abc', '')", "'abc'"},
            {"LTRIMSTR_C(x'616162', x'61')", "x'62'"},
            {"RTRIMSTR_C(x'626161', x'61')", "x'62'"},
            // the multibyte form cuts only between characters
            {"RTRIMSTR_M(x'61C3A9', x'A9')", "x'61C3A9'"},
            {"LTRIMSTR_M(x'C3A961', x'C3')", "x'C3A961'"},
            {"RTRIMSTR_C(x'61C3A9', x'A9')", "x'61C3'"},
            {"LTRIMSTR_M(x'C3A9C3A961', x'C3A9')", "x'61'"},
            {"LTRIMSTR_N(x'304230423044', x'3042')", "x'3044'"},
            {"RTRIMSTR_N(x'304430423042', x'3042')", "x'3044'"},
            {"LTRIMSTR_N(x'3041', x'30')",
             "error: LTRIMSTR: argument 2 has an odd number of bytes, not whole 2-byte units"},
            {"LTRIMSTR_C(x'30303030', x'303030')", "x'30'"},
            {"RTRIMSTR(NULL, 'a')", "NULL"},

            // INSERTSTR(s, start, n, t): replaces n characters from start with t,
            // padding with blanks beyond the end; the result holds up to 32767 bytes.
            {"INSERTSTR('abcdef', 3, 2, 'XY')", "'abXYef'"},
            {"INSERTSTR('abcdef', 3, 4, 'XY')", "'abXY'"},
            {"INSERTSTR('abcdef', 3, 5, 'XY')", "'abXY'"},
            {"INSERTSTR('abc', 6, 0, 'XY')", "'abc  XY'"},
            {"INSERTSTR('abc', 2, 0, 'X')", "'aXbc'"},
            {"INSERTSTR('abcdef', 2, 3, '')", "'aef'"},
            {"INSERTSTR('héllo', 2, 1, 'e')", "'hello'"},
            {"INSERTSTR('é', 3, 0, 'x')", "'é x'"},
            {"INSERTSTR('abcdef', 2, 3, 'XY')", "'aXYef'"},
            {"INSERTSTR('abc', 0, 0, 'X')",
             "error: Invalid value of 2nd argument for function INSERTSTR"},
            {"INSERTSTR('abc', 32768, 0, 'X')",
             "error: Invalid value of 2nd argument for function INSERTSTR"},
            {"INSERTSTR('abc', 1, -1, 'X')",
             "error: Invalid value of 3rd argument for function INSERTSTR"},
            {"INSERTSTR('abc', 32767, 2, 'X')",
             "error: Invalid value of 3rd argument for function INSERTSTR"},
            {"length(INSERTSTR('abc', 32767, 1, 'X'))", "32767"},
            {"INSERTSTR('abcd', 32767, 1, 'XY')",
             "error: Result data too long for returned data type in function INSERTSTR"},
            {"INSERTSTR(x'616263', 2, 1, x'5859')", "x'61585963'"},
            {"INSERTSTR_C(x'616263', 5, 0, x'58')", "x'6162632058'"},
            {"INSERTSTR_M(x'61C3A962', 2, 1, x'65')", "x'616562'"},
            {"INSERTSTR_N(x'30423044', 2, 1, x'3046')", "x'30423046'"},
            {"INSERTSTR_N(x'3042', 3, 0, x'3046')", "x'304230003046'"},
            {"INSERTSTR_C_UTF16(x'0041', 4, 0, x'0042')", "x'0041002000200042'"},
            {"INSERTSTR_C_UTF16(x'0041', 16384, 0, x'0042')",
             "error: Invalid value of 2nd argument for function INSERTSTR"},
            {"INSERTSTR(NULL, 0, 0, 'X')", "NULL"},
            // INSERTSTR_LONG: start up to 32000 (16000 for _N, _C_UTF16), a result up to 32000 bytes
            {"INSERTSTR_LONG('abc', 2, 1, 'X')", "'aXc'"},
            {"length(INSERTSTR_LONG('abc', 32000, 0, 'X'))", "32000"},
            {"INSERTSTR_LONG('abc', 32000, 0, 'XY')",
             "error: Result data too long for returned data type in function INSERTSTR_LONG"},
            {"INSERTSTR_LONG('abc', 32001, 0, 'X')",
             "error: Invalid value of 2nd argument for function INSERTSTR_LONG"},
            {"INSERTSTR_LONG('abc', 1, 32001, 'X')",
             "error: Invalid value of 3rd argument for function INSERTSTR_LONG"},
            {"INSERTSTR_LONG_C(x'616263', 2, 1, x'58')", "x'615863'"},
            {"INSERTSTR_LONG_M(x'C3A961', 1, 1, x'65')", "x'6561'"},
            {"length(INSERTSTR_LONG_N(x'3042', 16000, 0, x'3044'))", "32000"},
            {"INSERTSTR_LONG_N(x'3042', 16001, 0, x'3044')",
             "error: Invalid value of 2nd argument for function INSERTSTR_LONG"},
            {"INSERTSTR_LONG_C_UTF16(x'0041', 3, 0, x'0042')", "x'004100200042'"},
            {"INSERTSTR_LONG(NULL, 1, 1, 'X')", "NULL"},

            // REPLACE with three and two arguments, REPLACE_LONG.
            {"sqafn_replace('a-b-c', '-', '+')", "'a+b+c'"},
            {"sqafn_replace('aaaaa', 'aa', 'b')", "'bba'"},
            {"sqafn_replace('abc', '', 'x')", "'abc'"},
            {"sqafn_replace('ab', 'abc', 'x')", "'ab'"},
            {"sqafn_replace('héhé', 'é', 'e')", "'hehe'"},
            {"sqafn_replace('abc', hex(zeroblob(127)) || '0', 'x')", "'abc'"},
            {"sqafn_replace('abc', hex(zeroblob(128)), 'x')",
             "error: Invalid value of 2nd argument for function REPLACE"},
            {"sqafn_replace('abc', 'b', hex(zeroblob(128)))",
             "error: Invalid value of 3rd argument for function REPLACE"},
            {"length(sqafn_replace(hex(zeroblob(8191)) || '0', '0', '11'))", "32766"},
            {"sqafn_replace(hex(zeroblob(8192)), '0', '11')",
             "error: Result data too long for returned data type in function REPLACE"},
            {"sqafn_replace('abcb', 'b')", "'ac'"},
            {"sqafn_replace('a-b-c', '-')", "'abc'"},
            {"sqafn_replace('abc', hex(zeroblob(128)))",
             "error: Invalid value of 2nd argument for function REPLACE"},
            {"sqafn_replace(x'616161', x'61', x'62')", "x'626262'"},
            {"REPLACE_C(x'616261', x'61', x'')", "x'62'"},
            {"REPLACE_C(x'616261', x'61')", "x'62'"},
            {"REPLACE_M(x'C3A961', x'C3A9', x'65')", "x'6561'"},
            {"REPLACE_M(x'C3A961', x'C3A9')", "x'61'"},
            {"REPLACE_N(x'30423044', x'3044', x'3046')", "x'30423046'"},
            {"REPLACE_N(x'00414200', x'4142', x'5858')", "x'00414200'"},
            {"REPLACE_N(x'30423044', x'3042')", "x'3044'"},
            {"REPLACE_N(x'3042', hex(zeroblob(127)), x'')", "x'3042'"},
            {"REPLACE_N(x'3042', hex(zeroblob(128)), x'')",
             "error: Invalid value of 2nd argument for function REPLACE"},
            {"REPLACE_C_UTF16(x'0041D83DDE00', x'D83DDE00', x'0042')", "x'00410042'"},
            {"REPLACE_C_UTF16(x'0041D83DDE00', x'D83DDE00')", "x'0041'"},
            {"REPLACE_C_UTF16(x'0041', hex(zeroblob(255)), x'')", "x'0041'"},
            {"REPLACE_C_UTF16(x'0041', hex(zeroblob(256)), x'')",
             "error: Invalid value of 2nd argument for function REPLACE"},
            {"sqafn_replace(NULL, 'a', 'b')", "NULL"},
            {"sqafn_replace('abc', NULL)", "NULL"},
            {"REPLACE_LONG('a-b', '-', '+')", "'a+b'"},
            {"length(REPLACE_LONG(hex(zeroblob(8000)), '0', '11'))", "32000"},
            {"REPLACE_LONG(hex(zeroblob(8000)) || '0', '0', '11')",
             "error: Result data too long for returned data type in function REPLACE_LONG"},
            {"REPLACE_LONG('abc', hex(zeroblob(128)), 'x')",
             "error: Invalid value of 2nd argument for function REPLACE_LONG"},
            {"REPLACE_LONG('abc', 'b', hex(zeroblob(128)))",
             "error: Invalid value of 3rd argument for function REPLACE_LONG"},
            {"REPLACE_LONG_C(x'616261', x'61', x'63')", "x'636263'"},
            {"REPLACE_LONG_M(x'C3A9', x'C3A9', x'65')", "x'65'"},
            {"REPLACE_LONG_N(x'30423044', x'3042', x'')", "x'3044'"},
            {"REPLACE_LONG_C_UTF16(x'00410042', x'0041', x'0043')", "x'00430042'"},

            // TRANSL maps characters of the from-string to the to-string, padded
            // with blanks (three arguments) or the pad character (four).
            {"TRANSL('abcabc', 'abc', 'xyz')", "'xyzxyz'"},
            {"TRANSL('abcabc', 'abc', 'xy')", "'xy xy '"},
            {"TRANSL('abcabc', 'abc', 'wxyz')", "'wxywxy'"},
            {"TRANSL('aba', 'aa', 'xy')", "'xbx'"},
            {"TRANSL('abc', '', 'x')", "'abc'"},
            {"TRANSL('', 'a', 'b')", "''"},
            {"TRANSL('abc', 'ab', '')", "'  c'"},
            {"TRANSL('héllo', 'é', 'e')", "'hello'"},
            {"TRANSL('abcabc', 'abc', 'xy', '*')", "'xy*xy*'"},
            {"TRANSL('abc', 'c', '', 'é')", "'abé'"},
            {"TRANSL('abc', 'a', 'b', 'xy')",
             "error: Invalid value of 4th argument for function TRANSL"},
            {"TRANSL(hex(zeroblob(8192)), '0', 'é')",
             "error: Result data too long for returned data type in function TRANSL"},
            {"TRANSL(x'616263', x'6162', x'78')", "x'782063'"},
            {"TRANSL_C(x'616263', x'61', x'7A')", "x'7A6263'"},
            {"TRANSL_C(x'616263', x'6162', x'78', x'2A')", "x'782A63'"},
            {"TRANSL_C(x'', x'61', x'', x'2020')",
             "error: Invalid value of 4th argument for function TRANSL"},
            {"TRANSL_M(x'C3A961', x'C3A9', x'65')", "x'6561'"},
            {"TRANSL_M(x'C3A9', x'C3', x'41')", "x'C3A9'"},
            {"TRANSL_M(x'C3A961', x'C3A961', x'65', x'C3A9')", "x'65C3A9'"},
            {"TRANSL_N(x'30423044', x'3042', x'3046')", "x'30463044'"},
            {"TRANSL_N(x'30423044', x'30423044', x'3046')", "x'30463000'"},
            {"TRANSL_N(x'30423044', x'30423044', x'', x'0058')", "x'00580058'"},
            {"TRANSL_N(x'3042', x'3042', x'', x'00580058')",
             "error: Invalid value of 4th argument for function TRANSL"},
            {"TRANSL_C_UTF16(x'0041D83DDE00', x'D83DDE00', x'0042')", "x'00410042'"},
            {"TRANSL_C_UTF16(x'00410042', x'00410042', x'0043')", "x'00430020'"},
            {"TRANSL_C_UTF16(x'00410042', x'00410042', x'', x'D83DDE00')", "x'D83DDE00D83DDE00'"},
            {"TRANSL(NULL, 'a', 'b')", "NULL"},
            {"TRANSL('a', 'a', 'b', NULL)", "NULL"},
            // TRANSL_LONG: multibyte only, a result up to 32000 bytes
            {"TRANSL_LONG('abc', 'ab', 'x')", "'x c'"},
            {"TRANSL_LONG('abc', 'ab', 'x', '*')", "'x*c'"},
            {"TRANSL_LONG('abc', 'a', 'b', '**')",
             "error: Invalid value of 4th argument for function TRANSL_LONG"},
            {"length(CAST(TRANSL_LONG(hex(zeroblob(8000)), '0', 'é') AS BLOB))", "32000"},
            {"TRANSL_LONG(hex(zeroblob(8000)) || '0', '0', 'é')",
             "error: Result data too long for returned data type in function TRANSL_LONG"},
            {"TRANSL_LONG_M(x'C3A961', x'C3A9', x'65')", "x'6561'"},
            {"TRANSL_LONG_M(x'C3A961', x'C3A961', x'65', x'2A')", "x'652A'"},
            {"TRANSL_LONG(NULL, 'a', 'b')", "NULL"},

            // Character tests and codes.
            {"ISDIGITS('0123')", "1"},
            {"ISDIGITS('12a4')", "0"},
            {"ISDIGITS('')", "0"},
            {"ISDIGITS(' 12')", "0"},
            {"ISDIGITS('-1')", "0"},
            {"ISDIGITS(12345)", "1"},
            {"ISDIGITS(hex(zeroblob(30)))", "1"},
            {"ISDIGITS(hex(zeroblob(30)) || '0')",
             "error: Invalid value of 1st argument for function ISDIGITS"},
            {"ISDIGITS(x'3132')", "1"},
            {"ISDIGITS_C(x'3141')", "0"},
            {"ISDIGITS_C_EBCDIK(x'F1F2')", "1"},
            {"ISDIGITS_C_EBCDIK(x'3132')", "0"},
            {"ISDIGITS_M(x'31C3A9')", "0"},
            {"ISDIGITS(NULL)", "NULL"},
            {"ISDBLBYTES('éé')", "1"},
            {"ISDBLBYTES('éa')", "0"},
            {"ISDBLBYTES('')", "1"},
            {"ISSINGLEBYTES('abc')", "1"},
            {"ISSINGLEBYTES('aé')", "0"},
            {"ISSINGLEBYTES('')", "1"},
            {"ISSINGLEBYTES(NULL)", "NULL"},
            {"ASCII('A')", "65"},
            {"ASCII(x'C1')", "193"},
            {"ASCII('é')", "195"},
            {"ASCII('')", "NULL"},
            {"ASCII(NULL)", "NULL"},
            {"CHR(65)", "'A'"},
            {"hex(CHR(0))", "'00'"},
            {"CHR(193)", "x'C1'"},
            {"CHR(256)", "NULL"},
            {"CHR(-1)", "NULL"},
            {"CHR(NULL)", "NULL"},
            {"CHR('A')", "error: CHR: argument 1 is not an integer"},
        });
}

// Ill-formed UTF-8 in TEXT is counted as SQLite counts it: a lead byte covers
// only the continuation bytes that follow it, so LEFTSTR, RIGHTSTR and POSSTR
// agree with SQLite's substr and instr on every text where SQLite's own
// functions agree with each other (a stray continuation byte only after an
// ASCII one or another stray; instr attaches it to the byte before, so its
// texts have none; no lead byte followed by more continuations than it
// announces, which substr would attach as well).
TEST(sqlite, ill_formed_utf8_counts_as_sqlite_counts_it)
{
    // One connection serves the fixed rows and all the random rounds; no table is needed, since
    // the texts travel inside the SQL as hex literals.
    db d;
    // Fixed cases before the random ones. E3 announces three bytes, but 41 follows after 81, so E3
    // 81 is one character and 41 the next: LEFTSTR 1 gives E381, and 'A' stands at position 2. The
    // results go through hex() because they are ill-formed themselves, and hex digits compare and
    // print without doubt.
    check_table(d, {
                       {"hex(LEFTSTR(CAST(x'e38141' AS TEXT), 1))", "'E381'"},
                       {"hex(RIGHTSTR(CAST(x'e38141' AS TEXT), 1))", "'41'"},
                       {"POSSTR(CAST(x'e38141' AS TEXT), 'A')", "2"},
                       {"hex(REVERSESTR(CAST(x'41e381' AS TEXT)))", "'E38141'"},
                       {"hex(LEFTSTR(CAST(x'f09f9841e3' AS TEXT), 2))", "'F09F9841'"},
                   });
    // A fixed seed, and a generator whose sequence the C++ standard prescribes, make all runs test
    // the same texts. A reported failure can therefore be repeated, as long as the order of the
    // draws below is not changed.
    std::mt19937 rng(25);
    // A number from 0 to n - 1, with n at least 1 because of the division. The remainder is used
    // in place of a standard distribution, whose results may differ between library
    // implementations and would undo the fixed seed.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // The 64 values 0x80 to 0xBF, the bytes whose two top bits are 10.
    auto continuation = [&] { return char(0x80 + pick(64)); };
    // One piece of text: whether it is ASCII, a stray continuation byte, or a
    // lead byte and what follows it (which must not be a continuation byte).
    enum kind { ascii, stray, led };
    // Builds one piece that SQLite counts as a single character, well formed or not, and reports
    // its kind through made. The caller needs the kind to decide what may follow. The captured
    // helpers draw from the shared generator, so calls in another order give other texts.
    auto piece = [&](bool strays, kind before, kind& made) {
        std::string p;
        // Values 0 to 5 are the choices that begin with an ASCII or lead byte; 6, the stray
        // continuation byte, joins them only if the caller allows strays and the piece before is
        // not a lead byte, which would take the stray as its own.
        int what = pick(strays && before != led ? 7 : 6);
        // The default covers choices 1 to 5, the bytes 0xF8 and above included: for SQLite's
        // substr those too take in the continuation bytes that follow, so they must be treated as
        // lead bytes by the next piece.
        made = led;
        if (what == 0) {
            // One small letter, the only kind of piece that is valid UTF-8 of one byte, and after
            // which a stray byte counts as a character of its own.
            p += char('a' + pick(26));
            made = ascii;
        } else if (what <= 3) { // well formed, 2 to 4 bytes
            // First lead byte and number of lead bytes for lengths 2, 3 and 4: C2 to DF, E0 to EF
            // and F0 to F4. The value of what doubles as the number of continuation bytes, so what
            // == 3 picks F0 plus 0 to 4 and the loop adds three bytes.
            static const unsigned char first[] = {0xC2, 0xE0, 0xF0}, span[] = {30, 16, 5};
            p += char(first[what - 1] + pick(span[what - 1]));
            for (int k = 0; k < what; ++k) p += continuation();
        } else if (what == 4) { // a lead byte with fewer continuations than it announces
            // n is the length that the lead byte announces, 2 to 4. A complete character would
            // have n - 1 continuation bytes.
            int n = 2 + pick(3);
            p += char(n == 2 ? 0xC2 + pick(30) : n == 3 ? 0xE0 + pick(16) : 0xF0 + pick(8));
            // Starts from 0 to n - 2, so at least one byte is missing. For n = 3 the piece is a
            // lead byte alone or with one continuation; for n = 2 it is always the lead byte
            // alone.
            for (int k = pick(n - 1); k > 0; --k) p += continuation();
        } else if (what == 5) { // no lead byte of UTF-8
            // 0xF8 to 0xFF, which start no UTF-8 character. made stays led here, see above, so no
            // stray is put directly behind.
            p += char(0xF8 + pick(8));
        } else {
            // The sole branch that yields a stray byte, reached when the draw over seven values
            // gave 6. Several strays may follow one another, each counting as one character.
            p += continuation();
            made = stray;
        }
        return p;
    };
    // Joins the given number of pieces to one text. With strays false, no piece begins with a
    // continuation byte, which the comparison with instr needs. If parts is given, the pieces are
    // appended to it, and their number is then the number of characters that substr counts; a null
    // pointer means that the caller needs the text alone.
    auto text_of = [&](bool strays, int pieces, std::vector<std::string>* parts) {
        std::string t;
        // Beginning with ascii means that a text may open with a stray byte, since no lead byte
        // stands before the first piece that could take it in.
        kind before = ascii, made = ascii;
        bool open = false; // the last piece ends where a continuation would extend it
        for (int i = 0; i < pieces; ++i) {
            std::string p = piece(strays && !open, before, made);
            if (open && (static_cast<unsigned char>(p[0]) & 0xC0) == 0x80) p = "z";
            // Updated together with before after each piece: a continuation byte placed behind a
            // lead byte would lengthen that character, and the number of pieces would no longer be
            // the number of characters.
            open = made == led;
            before = made;
            t += p;
            if (parts) parts->push_back(p);
        }
        return t;
    };
    // Writes the bytes as CAST(x'...' AS TEXT). Ill-formed bytes thus reach SQLite unchanged
    // without standing in the SQL text itself. The loop variable is unsigned, so that bytes from
    // 0x80 up index the digit table correctly.
    auto hex = [](const std::string& t) {
        static const char* digit = "0123456789abcdef";
        std::string h;
        for (unsigned char c : t) h += {digit[c >> 4], digit[c & 15]};
        return "CAST(x'" + h + "' AS TEXT)";
    };
    // Even rounds allow strays and compare with substr alone; odd rounds leave them out and
    // compare with instr too. That makes 150 texts of each sort.
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> parts;
        bool strays = round % 2 == 0;
        // Holds the SQL expression for the text, not its bytes. The text has 1 to 12 pieces, never
        // none, which the draw of a starting piece further down relies on.
        std::string t = hex(text_of(strays, 1 + pick(12), &parts));
        // Goes through all lengths from 0 to one more than the number of characters, so that the
        // empty result, the whole text and a request past the end are compared as well.
        for (int k = 0; k <= int(parts.size()) + 1; ++k) {
            // The count as SQL text, used below as a length and, with a minus sign, as a start
            // position.
            std::string n = std::to_string(k);
            EXPECT_EQ(d.eval("hex(LEFTSTR(" + t + ", " + n + "))"),
                      d.eval("hex(substr(" + t + ", 1, " + n + "))"))
                << t << ", " << k;
            // substr counts from the end for a negative start: (t, -3, 3) gives the last three
            // characters, and a start before the beginning gives the whole text, as RIGHTSTR does.
            // For k = 0 there is no such start, since -0 is 0, so that length is left out.
            if (k > 0) {
                EXPECT_EQ(d.eval("hex(RIGHTSTR(" + t + ", " + n + "))"),
                          d.eval("hex(substr(" + t + ", -" + n + ", " + n + "))"))
                    << t << ", " << k;
            }
        }
        // A text with strays ends here, because instr would attach a stray byte to the character
        // before it and give other positions than substr counts.
        if (strays) continue;
        // A run of the text's own pieces, or a new text.
        std::string needle;
        // Half of the searches use pieces of the text itself and so find something; the other half
        // use a new text, which is mostly absent and checks the answer 0.
        if (pick(2)) {
            size_t from = size_t(pick(int(parts.size())));
            // The condition draws anew for each piece. The first is always taken, a second if the
            // draw is 1 or 2, a third if it is 2, and a fourth never; the end of the text may stop
            // it earlier.
            for (size_t i = from; i < parts.size() && i < from + 1 + size_t(pick(3)); ++i)
                needle += parts[i];
        } else {
            // One or two pieces without strays. The null pointer says that their boundaries are
            // not needed.
            needle = text_of(false, 1 + pick(2), nullptr);
        }
        // Both sides give an INTEGER position counted in characters from 1, or 0 if nothing is
        // found, so the literals can be compared directly, without hex().
        EXPECT_EQ(d.eval("POSSTR(" + t + ", " + hex(needle) + ")"),
                  d.eval("instr(" + t + ", " + hex(needle) + ")"))
            << t << " in " << hex(needle);
    }
}

// NUMEDIT writes a number by a pattern, STRTONUM reads one back. In a pattern, 9 is a place that
// may stay blank and 0 one that is always written: 1234.5 with '9,999.99' ends in ".5", with
// '9,999.00' in ".50". One place in front is for the sign, so '234' in the five characters '9,999'
// gives six, the comma turning blank with the empty place before it.
TEST(sqlite, number_text_functions)
{
    // Overflow is reported as an error on this new connection. Several rows depend on it, because
    // they pin which of two faults wins, a bad pattern or a value that does not fit, and the
    // answer differs between the DECIMAL, FLOAT and INTEGER forms.
    db d;
    // STRTONUM to DECIMAL rounds half up at the target's scale before it checks the size: '0.999'
    // to DECIMAL(3,2) is 1.00 and fits, '999.995' to DECIMAL(5,2) would be 1000.00, six digits,
    // and overflows. The pattern limit shows in a pair of rows: hex(zeroblob(125)) is 250 places
    // and gives 251 characters with the sign, and one place more is refused. For E patterns the
    // digit count stops at 29.
    check_table(
        d,
        {
            // NUMEDIT in fixed form: TEXT is a DECIMAL, REAL a FLOAT, INTEGER an INTEGER.
            {"NUMEDIT('1234.5', '9,999.99')", "' 1,234.5'"},
            {"NUMEDIT('1234.5', '9,999.00')", "' 1,234.50'"},
            {"NUMEDIT('234', '9,999')", "'   234'"},
            {"NUMEDIT('0', '9,999')", "'      '"},
            {"NUMEDIT('0', '9,990')", "'     0'"},
            {"NUMEDIT('12345', '9,999')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT('-12.5', '+999.99')", "'- 12.5'"},
            {"NUMEDIT('12.5', '+999.99')", "'+ 12.5'"},
            {"NUMEDIT('12.5', '<999.99')", "'12.5'"},
            {"NUMEDIT('12.5', '>999.99')", "'  12.5'"},
            {"NUMEDIT('12.5', '999.00')", "'  12.50'"},
            {"NUMEDIT('1.50', '9.999')", "' 1.5'"},
            {"NUMEDIT('0.96', '9.9')", "' 1.'"},
            {"NUMEDIT('2.5', '99')", "'  3'"},
            {"NUMEDIT('99.96', '99.9')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT('-0.004', '9.99')", "'- .'"},
            {"NUMEDIT('12', '9,,9')", "' 1  2'"},
            {"NUMEDIT('12', '<9,,9')", "'1,2'"},
            {"NUMEDIT('12', '>9,,9')", "'  1,2'"},
            {"NUMEDIT('0.05', '9.9\"x\"9')", "'  .x5'"},
            {"NUMEDIT('0.05', '<9.9\"x\"9')", "'.x05'"},
            {"NUMEDIT('.123', '.999,999')", "' .123 '"},
            {"NUMEDIT('.1234567', '.999,999')", "' .123,457'"},
            {"NUMEDIT('.123', '>.999,999')", "'  .123'"},
            {"NUMEDIT('.123', '<.999,999')", "'.123'"},
            {"NUMEDIT('12345678901234567890123456789012345678', hex(zeroblob(19)))",
             "' 12345678901234567890123456789012345678'"},
            {"NUMEDIT('12', '\"$\"999')", "'$  12'"},
            {"NUMEDIT('12', '\"$\"<999')", "'$12'"},
            {"NUMEDIT('12', '\"$\">999')", "'  $12'"},
            {"NUMEDIT('12', '+\"$\"999')", "'+$ 12'"},
            {"NUMEDIT('12', '+<\"$\"999')", "'+$12'"},
            {"NUMEDIT('12', '+>\"$\"999')", "' +$12'"},
            {"NUMEDIT('0', '+\"x\"')", "'+x'"},
            {"NUMEDIT('1', '+\"x\"')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT(0.0, '+\"x\"')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT(0, '+\"x\"')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT('0.3', '\"x\".')", "'x .'"},
            {"NUMEDIT(0.3, '\"x\".')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT(1234.567, '9,999.99')", "' 1,234.57'"},
            {"NUMEDIT(1234.5, '9,999.99')", "' 1,234.5'"},
            {"NUMEDIT(0.126, '9.99')", "'  .13'"},
            {"NUMEDIT(-0.0, '+9.9')", "'+ .'"},
            {"NUMEDIT(1234, '9,999.99')", "' 1,234.'"},
            {"NUMEDIT(1234, '9,999.00')", "' 1,234.00'"},
            {"NUMEDIT(-2147483648, '9,999,999,999')", "'-2,147,483,648'"},
            {"NUMEDIT(1, '9\".\"9')", "'  .1'"},
            {"NUMEDIT(1, '\"\"9')", "' 1'"},
            {"NUMEDIT(1, '\"\"\"\"9')", "'\" 1'"},
            // which fault wins when the pattern is bad and the value does not fit
            {"NUMEDIT('12345', '999.9X')",
             "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(12345.0, '999.9X')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT(12345, '999.9X')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT('12345', '999.9.9')",
             "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(12345.0, '999.9.9')",
             "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(12345, '999.9.9')", "error: Overflow error in function NUMEDIT"},
            // pattern faults
            {"length(NUMEDIT(1, hex(zeroblob(125))))", "251"},
            {"NUMEDIT(1, hex(zeroblob(125)) || '0')",
             "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '\"')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '\"\"\"')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '+')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '\"x\"')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '\"x\"+')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '9-9')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '9 9')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            // exponent form
            {"NUMEDIT('123.45', 'E.2')", "' 1.23E+02'"},
            {"NUMEDIT('0.00123', 'e.1')", "' 1.2e-03'"},
            {"NUMEDIT('9.96', 'E.1')", "' 1.0E+01'"},
            {"NUMEDIT('9.5', 'E.0')", "' 1E+01'"},
            {"NUMEDIT('0.000', 'E.2')", "' 0.00E+00'"},
            {"NUMEDIT('12550', 'E.1')", "' 1.3E+04'"},
            {"NUMEDIT('5', 'E.3')", "' 5.000E+00'"},
            {"NUMEDIT('-0.0996', 'E.1\"x\"')", "'-1.0E-01x'"},
            {"NUMEDIT(1500.0, 'E.2')", "' 1.50E+03'"},
            {"NUMEDIT(-1500, 'E.2')", "'-1.50E+03'"},
            {"NUMEDIT(7, 'e.0\"u\"')", "' 7e+00u'"},
            {"NUMEDIT(1500.0, 'E.05')", "' 1.50000E+03'"},
            {"NUMEDIT(1, 'E.29')", "' 1.00000000000000000000000000000E+00'"},
            {"NUMEDIT(1, 'E.30')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, 'E')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, 'E.')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, 'E.x')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, 'E.259')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, 'E.2 ')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(1, '<E.2')", "error: Invalid value of 2nd argument for function NUMEDIT"},
            {"NUMEDIT(NULL, '9')", "NULL"},
            {"NUMEDIT(1, NULL)", "NULL"},
            {"NUMEDIT(x'01', '9')", "error: NUMEDIT: a BLOB is not a number"},
            // the forms by name; EBCDIK patterns and results are BLOBs
            {"NUMEDIT_D(42, '9999')", "'   42'"},
            {"NUMEDIT_F(42, '9999')", "'   42'"},
            {"NUMEDIT_I('42', '9999')", "'   42'"},
            {"NUMEDIT_D_EBCDIK('-1234.5', x'4EF96BF9F9F94BF9F9')", "x'60F16BF2F3F44BF5'"},
            {"NUMEDIT_D_EBCDIK('-1.5', x'4EF94BF9')", "x'60F14BF5'"},
            {"NUMEDIT_D_EBCDIK('12345', x'F96BF9F9F9')",
             "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT_F_EBCDIK(1500.0, x'C54BF2')", "x'40F14BF5F0C54EF0F3'"},
            {"NUMEDIT_I_EBCDIK(42, x'F9F9F9F9')", "x'404040F4F2'"},
            {"NUMEDIT_I_EBCDIK(42, x'F960F9')",
             "error: Invalid value of 2nd argument for function NUMEDIT"},

            // STRTONUM: the second argument names the target type or stands for it by its own type.
            {"STRTONUM('  -12.555 ', 'DECIMAL(5,2)')", "'-12.56'"},
            {"STRTONUM('+ 7', 'DECIMAL(5,2)')", "'7.00'"},
            {"STRTONUM('0000123.4500', 'DECIMAL(5,2)')", "'123.45'"},
            {"STRTONUM('5.', 'DECIMAL(5,2)')", "'5.00'"},
            {"STRTONUM('.5', 'DECIMAL(5,2)')", "'0.50'"},
            {"STRTONUM('0.005', 'DECIMAL(5,2)')", "'0.01'"},
            {"STRTONUM('1.249', 'DECIMAL(5,2)')", "'1.25'"},
            {"STRTONUM('1.25', 'DECIMAL(5,1)')", "'1.3'"},
            {"STRTONUM('1.35', 'decimal(5, 1)')", "'1.4'"},
            {"STRTONUM('0.', 'DECIMAL(5,2)')", "'0.00'"},
            {"STRTONUM('-0', 'DECIMAL(5,2)')", "'0.00'"},
            {"STRTONUM('999.995', 'DECIMAL(5,2)')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('99.5', 'DECIMAL(3,0)')", "'100'"},
            {"STRTONUM('999.5', 'DECIMAL(3)')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('123', 'DECIMAL(3,2)')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('0.999', 'DECIMAL(3,2)')", "'1.00'"},
            {"STRTONUM('1', 'DECIMAL(1,1)')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('1.2.3', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('.', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('-.', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('+', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('   ', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('12a', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('1 2', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('1e5', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('--5', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('12345678a', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM('  -12 ', 'FLOAT')", "-12.0"},
            {"STRTONUM('+ 7', 'FLOAT')", "7.0"},
            {"STRTONUM('1e5', 'FLOAT')", "100000.0"},
            {"STRTONUM('1e+5', 'REAL')", "100000.0"},
            {"STRTONUM('1.5e-3', 'FLOAT')", "0.0015"},
            {"STRTONUM('.5', 'FLOAT')", "0.5"},
            {"STRTONUM('5.', 'FLOAT')", "5.0"},
            {"STRTONUM('1e-400', 'FLOAT')", "0.0"},
            {"STRTONUM('1e400', 'FLOAT')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('-1e400', 'FLOAT')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('.', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('e5', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('.e5', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('1e', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('1e+', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('1e5.5', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('1e5e2', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('12a', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('1 2', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('2147483647', 'INTEGER')", "2147483647"},
            {"STRTONUM('-2147483648', 'INTEGER')", "-2147483648"},
            {"STRTONUM('2147483648', 'INTEGER')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('-2147483649', 'INTEGER')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('00012', 'INTEGER')", "12"},
            {"STRTONUM('- 5', 'int')", "-5"},
            {"STRTONUM('1.0', 'INTEGER')",
             "error: Invalid value of 1st argument for function STRTONUM with INTEGER"},
            {"STRTONUM('.5', 'INTEGER')",
             "error: Invalid value of 1st argument for function STRTONUM with INTEGER"},
            {"STRTONUM('5.', 'INTEGER')",
             "error: Invalid value of 1st argument for function STRTONUM with INTEGER"},
            {"STRTONUM('1e5', 'INTEGER')",
             "error: Invalid value of 1st argument for function STRTONUM with INTEGER"},
            {"STRTONUM(x'3432', 'INTEGER')", "42"},
            // the second argument by its type: INTEGER, REAL, or a decimal text giving precision and scale
            {"STRTONUM(' 42 ', 0)", "42"},
            {"STRTONUM('abc', 0)",
             "error: Invalid value of 1st argument for function STRTONUM with INTEGER"},
            {"STRTONUM('1.5e3', 0.0)", "1500.0"},
            {"STRTONUM('1.25', '99.9')", "'1.3'"},
            {"STRTONUM('12.345', '0.00')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('12.345', 'DECIMAL(15,2)')", "'12.35'"},
            {"STRTONUM('-7', 'decimal(3)')", "'-7'"},
            {"STRTONUM('1', 'DECIMAL(40,2)')",
             "error: STRTONUM: the result would need more than 38 digits"},
            {"STRTONUM('1', 'DECIMAL(2,3)')",
             "error: STRTONUM: the scale must lie between 0 and the precision"},
            {"STRTONUM('1', x'00')", "error: STRTONUM: a BLOB is not a number"},
            {"STRTONUM(NULL, 'INTEGER')", "NULL"},
            {"STRTONUM('1', NULL)", "NULL"},
            // the forms by name; EBCDIK texts are BLOBs
            {"STRTONUM_D('1.5', 'DECIMAL(3,1)')", "'1.5'"},
            {"STRTONUM_D('1.5', 0)", "'2'"},
            {"STRTONUM_F('1.5', 0)", "1.5"},
            {"STRTONUM_I('15', 0.0)", "15"},
            {"STRTONUM_D_EBCDIK(x'4060F1F24BF5F5F540', 'DECIMAL(5,2)')", "'-12.56'"},
            {"STRTONUM_D_EBCDIK(x'F1F2C1', 'DECIMAL(5,2)')",
             "error: Invalid value of 1st argument for function STRTONUM with DECIMAL"},
            {"STRTONUM_F_EBCDIK(x'F14BF5C54EF3', 'FLOAT')", "1500.0"},
            {"STRTONUM_F_EBCDIK(x'C5F5', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM_F_EBCDIK(x'4BC5F5', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM_I_EBCDIK(x'4060F4F240', 'INTEGER')", "-42"},
            {"STRTONUM_I_EBCDIK(x'F14BF0', 'INTEGER')",
             "error: Invalid value of 1st argument for function STRTONUM with INTEGER"},
        });
}

// The rows are one sequence, not independent checks: a sqafn_config row changes the setting for
// those after it, and later rows set it back. Moving a row across one of these calls changes its
// expected answer.
TEST(sqlite, settings_change_what_the_functions_report)
{
    // The first three rows read the settings without changing them and so fix the defaults:
    // overflow 'error', leap_seconds 'off', charset 'utf8'. The rows before any change in other
    // tests rely on these.
    db d;
    // With overflow at 'null', domain errors, invalid arguments and results that are too long stay
    // errors, as three rows show. MIDNIGHTSECONDS('23:59:60') is 23*3600 + 59*60 + 60 = 86400.
    // Under sjis, x'82A0' is one character, so LEFTSTR_M(x'82A041', 1) gives both bytes where utf8
    // gives x'82', and REPLACE_M does not find x'A041', which would begin in the middle of that
    // character. INSERTSTR_N pads with x'8140' there.
    check_table(
        d,
        {
            {"sqafn_config('overflow')", "'error'"},
            {"sqafn_config('leap_seconds')", "'off'"},
            {"sqafn_config('charset')", "'utf8'"},

            // Overflow as a null result: every function that can overflow, and only those.
            {"sqafn_config('overflow', 'null')", "'null'"},
            {"sqafn_config('overflow')", "'null'"},
            {"sqafn_exp(710)", "NULL"},
            {"sqafn_cosh(1000)", "NULL"},
            {"sqafn_degrees(1e308)", "NULL"},
            {"sqafn_power(0, -1)", "NULL"},
            {"sqafn_power(0.0, -1.0)", "NULL"},
            {"sqafn_power(2, 31)", "NULL"},
            {"sqafn_ceil('999.5')", "NULL"},
            {"sqafn_floor(-1e999)", "NULL"},
            {"sqafn_round('950', -2)", "NULL"},
            {"sqafn_round(2147483647, -1)", "NULL"},
            {"sqafn_round(1.7976931348623157e308, -307)", "NULL"},
            {"ADD_INTERVAL('9999-12-31 23:59:59', 1)", "NULL"},
            {"NEXT_DAY('9999-12-31', 1)", "NULL"},
            {"ROUNDMONTH('9999-12-16')", "NULL"},
            {"TRUNCYEAR('0001-03-15', 4)", "NULL"},
            {"NUMEDIT(12345, '9,999')", "NULL"},
            {"NUMEDIT_D_EBCDIK('12345', x'F96BF9F9F9')", "NULL"},
            {"STRTONUM('1e400', 'FLOAT')", "NULL"},
            {"STRTONUM('2147483648', 'INTEGER')", "NULL"},
            {"STRTONUM('999.995', 'DECIMAL(5,2)')", "NULL"},
            {"sqafn_acos(2)", "error: Domain error in function ACOS"},
            {"sqafn_round('123.45', 3)", "error: Invalid value of 2nd argument for function ROUND"},
            {"INSERTSTR('abcd', 32767, 1, 'XY')",
             "error: Result data too long for returned data type in function INSERTSTR"},
            {"sqafn_config('overflow', 'error')", "'error'"},
            {"sqafn_exp(710)", "error: Overflow error in function EXP"},

            // Leap seconds: seconds 60 and 61 become valid times.
            {"sqafn_config('leap_seconds', 'on')", "'on'"},
            {"MIDNIGHTSECONDS('23:59:60')", "86400"},
            {"MIDNIGHTSECONDS('23:59:61')", "86401"},
            {"MIDNIGHTSECONDS('23:59:62')",
             "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},
            {"DATE_TIME('2000-02-29', '23:59:60')", "'2000-02-29 23:59:60'"},
            {"ADD_INTERVAL('2000-06-30 23:59:60', 0)", "'2000-06-30 23:59:59'"},
            {"ADD_INTERVAL('2000-06-30 23:59:60', 1)", "'2000-07-01 00:00:01'"},
            {"INTERVAL_DATETIMES('2000-06-30 23:59:60', '2000-06-30 23:59:59')", "1"},
            {"ADD_INTERVAL_EBCDIK(x'F2F0F0F060F0F660F3F040F2F37AF5F97AF6F0', 0)",
             "x'F2F0F0F060F0F660F3F040F2F37AF5F97AF5F9'"},
            {"sqafn_config('leap_seconds', 'off')", "'off'"},
            {"MIDNIGHTSECONDS('23:59:60')",
             "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},

            // The server character set for the multibyte forms on BLOBs; TEXT stays UTF-8.
            {"LEFTSTR_M(x'82A041', 1)", "x'82'"},
            {"ISDBLBYTES(x'82A082A2')", "0"},
            {"sqafn_config('charset', 'sjis')", "'sjis'"},
            {"LEFTSTR_M(x'82A041', 1)", "x'82A0'"},
            {"RIGHTSTR_M(x'4182A0', 1)", "x'82A0'"},
            {"POSSTR_M(x'82A041', x'41')", "2"},
            {"REVERSESTR_M(x'82A041')", "x'4182A0'"},
            {"REPLACE_M(x'82A041', x'A041', x'58')", "x'82A041'"},
            {"LTRIMS_M(x'8140204041')", "x'4041'"},
            {"RTRIMS_M(x'41812081408140')", "x'418120'"},
            {"RTRIM_M(x'4182A04282A0', x'82A0')", "x'4182A042'"},
            {"ISDIGITS_M(x'824F8258')", "1"},
            {"ISDIGITS_M(x'8150')", "1"},
            {"ISDIGITS_M(x'8259')", "0"},
            {"ISDBLBYTES(x'82A082A2')", "1"},
            {"ISSINGLEBYTES(x'82A0')", "0"},
            {"TRANSL_LONG_M(x'82A041', x'82A0', x'58')", "x'5841'"},
            {"TRANSL_M(x'41', x'41', x'82A0')", "x'82A0'"},
            {"LTRIMS_N(x'81403042')", "x'3042'"},
            {"INSERTSTR_N(x'3042', 3, 0, x'3046')", "x'304281403046'"},
            {"LEFTSTR('héllo', 2)", "'hé'"},
            {"LTRIMS('" IDEO_SPACE "x')", "'x'"},
            {"sqafn_config('charset', 'eucjp')", "'eucjp'"},
            {"LEFTSTR_M(x'A4A241', 1)", "x'A4A2'"},
            {"LTRIMS_M(x'A1A18140')", "x'8140'"},
            {"LTRIMS_N(x'A1A13042')", "x'3042'"},
            {"ISDBLBYTES(x'A4A2')", "1"},
            {"sqafn_config('charset', 'utf8')", "'utf8'"},
            {"LTRIMS_M(x'A1A141')", "x'A1A141'"},

            // Settings the extension does not know.
            {"sqafn_config('overflow', 'maybe')",
             "error: sqafn_config: overflow is 'error' or 'null'"},
            {"sqafn_config('leap_seconds', 'yes')",
             "error: sqafn_config: leap_seconds is 'on' or 'off'"},
            {"sqafn_config('charset', 'latin1')",
             "error: sqafn_config: charset is 'utf8', 'sjis' or 'eucjp'"},
            {"sqafn_config('colour', 'red')",
             "error: sqafn_config: unknown setting 'colour' (overflow, leap_seconds, charset)"},
        });
}

// Guards against settings kept once for the whole process. Both connections use the same loaded
// library on the same thread, so a value left behind by one would show in the answers of the
// other.
TEST(sqlite, settings_belong_to_their_connection)
{
    // Both are open, with the extension loaded, before either is configured. The second therefore
    // cannot have picked up its values at load time from the first.
    db d, other;
    // Moves all three settings away from their defaults on the first connection, so that a leak of
    // any one of them would be visible in the next table.
    check_table(d, {
                       {"sqafn_config('overflow', 'null')", "'null'"},
                       {"sqafn_config('leap_seconds', 'on')", "'on'"},
                       {"sqafn_config('charset', 'sjis')", "'sjis'"},
                   });
    // The second connection must still give the default answers directly after the first was
    // changed. One row reads the setting back, and the others check what the functions really do
    // with each of the three.
    check_table(other, {
                           {"sqafn_config('overflow')", "'error'"},
                           {"sqafn_exp(710)", "error: Overflow error in function EXP"},
                           {"MIDNIGHTSECONDS('23:59:60')",
                            "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},
                           {"LEFTSTR_M(x'82A041', 1)", "x'82'"},
                       });
    // Switches back to the first connection, whose calls now follow those of the other. The TEXT
    // literal is split before "A" because a hex escape takes in as many hex digits as follow:
    // written together, \x82A would be read as one escape. The BLOB row after it checks that the
    // TEXT call did not leave UTF-8 behind for the next call.
    check_table(d, {
                       {"sqafn_exp(710)", "NULL"},
                       {"MIDNIGHTSECONDS('23:59:60')", "86400"},
                       {"LEFTSTR_M(x'82A041', 1)", "x'82A0'"},
                       // TEXT is UTF-8 whatever the connection's character set.
                       {"LEFTSTR_M('\xE3\x81\x82"
                        "A', 1)",
                        "'\xE3\x81\x82'"},
                       {"LEFTSTR_M(x'82A041', 1)", "x'82A0'"},
                   });
    // Back on the first connection, on the same thread: its own settings again.
    check_table(other, {
                           {"sqafn_exp(710)", "error: Overflow error in function EXP"},
                           {"MIDNIGHTSECONDS('23:59:60')",
                            "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},
                           {"LEFTSTR_M(x'82A041', 1)", "x'82'"},
                       });
}

// Every SQL function of the entry-point list is registered under its name for
// its argument count, and every variant under its suffixed name: called with
// NULL arguments, each returns NULL (PI, without arguments, returns a value).
namespace {

// One line of the entry-point list reduced to what a call needs. The array below is filled from
// the list at compile time, so a function added there is tested without a change here.
struct listed_entry {
    const char* stem; // entry stem with its variant suffix, e.g. "leftstr_c_utf16"
    // The generic SQL name without suffix or prefix. Several entries share it, one for each
    // variant and argument count.
    const char* sql;
    // Number of arguments, 0 to 4, taken from the number in the macro's name and not from the list
    // of types.
    int nargs;
};

// The list file consists of uses of these five macros, one name per argument count. Here each use
// expands to an initializer of listed_entry: #stem turns the bare stem into a string, sql is a
// string already, and the other columns are dropped.
#define SQA_ENTRY0(stem, sql, variant, family, rule, flags, R) {#stem, sql, 0},
#define SQA_ENTRY1(stem, sql, variant, family, rule, flags, A1, R) {#stem, sql, 1},
#define SQA_ENTRY2(stem, sql, variant, family, rule, flags, A1, A2, R) {#stem, sql, 2},
#define SQA_ENTRY3(stem, sql, variant, family, rule, flags, A1, A2, A3, R) {#stem, sql, 3},
#define SQA_ENTRY4(stem, sql, variant, family, rule, flags, A1, A2, A3, A4, R) {#stem, sql, 4},
// The include expands to the elements themselves, each with its trailing comma. The macros are
// undefined right after, so that their names are free for another reading of the list with other
// definitions.
const listed_entry listed_entries[] = {
#include "sqafn_entry_points.def"
};
#undef SQA_ENTRY0
#undef SQA_ENTRY1
#undef SQA_ENTRY2
#undef SQA_ENTRY3
#undef SQA_ENTRY4

// The names SQLite itself has, read from a connection without the extension.
const std::vector<std::string>& sqlite_function_names()
{
    // Filled by the first call and kept for the rest of the process; the initialization of a local
    // static is done once even if two threads arrive together. Callers get a reference to the one
    // list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        sqlite3* plain = nullptr;
        // A bare connection on purpose: one with the extension would list the library's functions
        // too, and the question of which names SQLite has itself could not be answered from it.
        sqlite3_open(":memory:", &plain);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, "SELECT DISTINCT lower(name) FROM pragma_function_list", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            all.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // The statement goes before the connection, which cannot be closed while a statement is
        // open.
        sqlite3_finalize(st);
        sqlite3_close(plain);
        return all;
    }();
    return names;
}

// The cast to unsigned char is required by tolower, whose behaviour is undefined for negative
// values other than EOF, and a char of 0x80 or more may be negative.
std::string lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A generic name is registered as sqafn_<name> where SQLite has the name.
std::string registered_name(const std::string& sql)
{
    // Asks the SQLite that the test runs with, so the answer follows its build: a SQLite without
    // the mathematical functions has fewer names taken.
    const auto& builtin = sqlite_function_names();
    bool taken = std::find(builtin.begin(), builtin.end(), lower(sql)) != builtin.end();
    // ROUND is taken and becomes "sqafn_round"; LEFTSTR is free and stays "LEFTSTR". Suffixed
    // names such as ROUND_D do not pass through here and keep their form.
    return taken ? "sqafn_" + lower(sql) : sql;
}

// Writes a call with nothing but NULL arguments: ("LEFTSTR", 2) gives "LEFTSTR(NULL, NULL)", and a
// count of 0 gives a pair of empty parentheses.
std::string null_call(const std::string& name, int nargs)
{
    std::string call = name + "(";
    for (int i = 0; i < nargs; ++i) call += i ? ", NULL" : "NULL";
    return call + ")";
}

} // namespace

// A name that is missing, or registered for another number of arguments, makes the statement fail
// to compile, and eval then returns a "prepare: " text that matches neither expected value. NULL
// arguments are enough for this, as no function needs meaningful values to prove that it exists.
TEST(sqlite, every_listed_function_is_callable_by_name_and_suffixed_name)
{
    db d;
    for (const auto& e : listed_entries) {
        // Goes through registered_name, so that the call reaches the library's function and not
        // the one SQLite has under the same name.
        std::string generic = null_call(registered_name(e.sql), e.nargs);
        // Without arguments there is no NULL to pass on, so a value is expected. The comparison
        // takes any entry of zero arguments to be pi; a second such function in the list would
        // need a case of its own.
        if (e.nargs == 0)
            EXPECT_EQ(d.eval(generic), "3.141592653589793") << generic;
        else
            EXPECT_EQ(d.eval(generic), "NULL") << generic;

        std::string stem = e.stem;
        // Everything from the first underscore of the stem is the variant: "leftstr_c_utf16" gives
        // "_c_utf16" and with the SQL name LEFTSTR_C_UTF16. The part before it must therefore hold
        // no underscore, even if the SQL name does. A stem without one has its generic name alone.
        size_t u = stem.find('_');
        if (u == std::string::npos) continue;
        std::string suffixed = e.sql;
        for (char c : stem.substr(u)) suffixed += char(std::toupper(static_cast<unsigned char>(c)));
        // The suffixed name is used as it stands, without registered_name: the sqafn_ prefix is
        // for generic names that SQLite has as well.
        EXPECT_EQ(d.eval(null_call(suffixed, e.nargs)), "NULL") << null_call(suffixed, e.nargs);
    }
}

// Every function under both its names, with arguments of every kind SQLite
// has, malformed ones among them: each call gives a value, NULL or an error
// that names its cause, never a crash (the sanitizer builds run this too).
TEST(sqlite, every_function_takes_values_of_every_kind)
{
    // 40000 bytes lie above the 32767 that a string argument may hold, so this value checks how
    // the refusal of an oversized argument is worded. It is built once, as an SQL literal with its
    // quotes.
    const std::string long_text = "'" + std::string(40000, 'a') + "'";
    // SQL literals chosen around limits: 2147483648 is one above the INTEGER range, '2024-02-30'
    // has the form of a date but names no day, '23:59:60' depends on the leap second setting,
    // x'D83D' is half of a UTF-16 pair, and the text of two bytes E3 81 breaks off inside a
    // character. Many do not suit a given function, which is intended.
    const std::vector<std::string> values = {"0",
                                             "-1",
                                             "7",
                                             "2147483648",
                                             "-9223372036854775808",
                                             "1.5",
                                             "-0.0",
                                             "1e308",
                                             "''",
                                             "'abc'",
                                             "'12.345'",
                                             "'-0.5'",
                                             "'2024-02-29'",
                                             "'2024-02-30'",
                                             "'23:59:60'",
                                             "'2024-03-09 23:59:07'",
                                             "'9,999.99'",
                                             "x''",
                                             "x'00FF81'",
                                             "x'D83D'",
                                             "'\xE3\x81'",
                                             long_text,
                                             "NULL"};
    db d;
    // A fixed seed, so that a failing call comes back in the next run. Adding a value above or an
    // entry to the list shifts the draws and thereby changes the calls tested.
    std::mt19937 rng(8);
    for (const auto& e : listed_entries) {
        std::string stem = e.stem;
        size_t u = stem.find('_');
        // Starts with the generic name; the suffixed one is added if the stem has a variant part.
        // Both go through the same number of calls.
        std::vector<std::string> names{registered_name(e.sql)};
        if (u != std::string::npos) {
            std::string suffixed = e.sql;
            for (char c : stem.substr(u))
                suffixed += char(std::toupper(static_cast<unsigned char>(c)));
            names.push_back(suffixed);
        }
        // Makes 24 calls for each name on the same connection, so that a call also follows others
        // that failed or returned NULL.
        for (const auto& name : names)
            for (int k = 0; k < 24; ++k) {
                std::string expr = name + "(";
                // Draws a value for each argument separately, so the same position sees different
                // kinds in different calls. The loop leaves the argument list empty for a function
                // without arguments, which is then simply called 24 times.
                for (int i = 0; i < e.nargs; ++i)
                    expr += (i ? ", " : "") +
                            values[(size_t(k) * (size_t(i) + 1) + rng()) % values.size()];
                expr += ")";
                std::string got = d.eval(expr);
                // rfind with position 0 tests whether the text starts with the given prefix.
                // "prepare:" would mean that the call did not compile and the function never saw
                // the values. The message shows just the first 80 characters of the SQL, as the
                // long text would otherwise fill the log.
                EXPECT_NE(got.rfind("prepare:", 0), 0u) << expr.substr(0, 80) << " -> " << got;
                // A text result begins with an apostrophe, so this prefix can come from eval alone
                // and not from a value that a function returned.
                if (got.rfind("error: ", 0) == 0) {
                    // "error: " has 7 characters; anything longer means that the function supplied
                    // a message. The same 7 are cut off before the message is handed to
                    // is_known_error, which gets the generic SQL name for suffixed calls too.
                    EXPECT_GT(got.size(), 7u) << expr.substr(0, 80);
                    // The library's message about this function, or the
                    // extension's own, which starts with the function's name.
                    EXPECT_TRUE(sqafn_sqlite::is_known_error(got.substr(7), e.sql))
                        << expr.substr(0, 80) << " -> " << got;
                }
            }
    }
}

// Two threads each open a connection with opposite settings and evaluate the same expressions at
// the same time. A setting that reached the other thread's call would turn one of the answers into
// the one that the other table expects.
TEST(sqlite, two_connections_in_two_threads_keep_their_settings)
{
    // The configuration of one thread and the answers that belong to it. Both objects are constant
    // and live in the test body until the threads are joined, so the threads can read them through
    // pointers.
    struct setup {
        const char* leap_seconds;
        const char* overflow;
        const char* charset;
        // Pointers to string literals, which live as long as the program, so a vector of rows can
        // be kept here without copies of the texts.
        std::vector<row> rows;
    };
    // The same expressions, different answers by the settings of each connection.
    const setup first{"on",
                      "null",
                      "sjis",
                      {
                          {"MIDNIGHTSECONDS('23:59:60')", "86400"},
                          {"sqafn_exp(1000)", "NULL"},
                          {"LTRIMS_M(x'814041')", "x'41'"},
                          {"LEFTSTR_M(x'A4A241', 1)", "x'A4'"},
                          {"ISDBLBYTES(x'A4A2')", "0"},
                      }};
    // Each expression of the first table comes again with another answer. x'8140' is a blank in
    // Shift_JIS and is trimmed there, but not in EUC-JP. x'A4' is a character of one byte in
    // Shift_JIS and the first half of the two-byte character x'A4A2' in EUC-JP, which decides the
    // LEFTSTR_M and ISDBLBYTES rows.
    const setup second{"off",
                       "error",
                       "eucjp",
                       {
                           {"MIDNIGHTSECONDS('23:59:60')",
                            "error: Invalid value of 1st argument for function MIDNIGHTSECONDS"},
                           {"sqafn_exp(1000)", "error: Overflow error in function EXP"},
                           {"LTRIMS_M(x'814041')", "x'814041'"},
                           {"LEFTSTR_M(x'A4A241', 1)", "x'A4A2'"},
                           {"ISDBLBYTES(x'A4A2')", "1"},
                       }};
    // The connection is opened, used and closed inside the thread. The result goes into a string
    // that belongs to this thread alone and that the test reads after the join, so no lock is
    // needed.
    auto run = [](const setup* s, std::string* failure) {
        db d;
        d.eval(std::string("sqafn_config('leap_seconds', '") + s->leap_seconds + "')");
        d.eval(std::string("sqafn_config('overflow', '") + s->overflow + "')");
        d.eval(std::string("sqafn_config('charset', '") + s->charset + "')");
        // The number of rounds gives the two threads time to overlap. The break below leaves just
        // the inner loop; it is the test of failure->empty() here that ends the rounds, so the
        // first wrong answer is the one reported.
        for (int i = 0; i < 1000 && failure->empty(); ++i)
            for (const auto& r : s->rows) {
                // Compared by hand and not with EXPECT_EQ, so that a fault in one thread stops its
                // loop and leaves one message in place of up to thousands.
                std::string got = d.eval(r.expr);
                if (got != r.expected) {
                    *failure = std::string(r.expr) + " gave " + got + " instead of " + r.expected;
                    break;
                }
            }
    };
    std::string f1, f2;
    // std::thread copies its arguments, so the setup and the string are passed by address: each
    // thread must write to the variable of the test and not to a copy.
    std::thread a(run, &first, &f1), b(run, &second, &f2);
    a.join();
    b.join();
    // The strings are read after both joins, when the threads no longer write to them. Comparing
    // with "" prints the stored message if there is one.
    EXPECT_EQ(f1, "");
    EXPECT_EQ(f2, "");
}

// A call that finds the configuration block as its connection wants it runs
// without waiting for the block, and again holding it where another
// connection's call changed the block meanwhile: two threads whose
// connections want different character sets call LTRIMS_M row after row (the
// straight path), each counting the rows whose answer is its own.
TEST(sqlite, calls_that_find_the_block_as_they_want_it_keep_their_settings_under_contention)
{
    // x'8140' is an ideographic space in Shift_JIS and no blank in EUC-JP.
    const std::string rows = "(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                             "WHERE i < 20000) SELECT count(*) FROM r WHERE LTRIMS_M(CASE WHEN "
                             "i % 2 THEN x'814041' ELSE x'8140814042' END) = ";
    // The character set that the thread asks for and the complete query, which contains the
    // answers that this character set must give.
    struct setup {
        const char* charset;
        std::string query;
    };
    // Odd rows pass x'814041' and even rows x'8140814042'. Under sjis the leading x'8140' pairs
    // are blanks and go, which leaves x'41' and x'42'; under eucjp nothing is trimmed and the
    // input must come back whole. The closing parenthesis ends the subquery opened in rows, so
    // that eval can select its count.
    const setup sjis{"sjis", rows + "CASE WHEN i % 2 THEN x'41' ELSE x'42' END)"};
    const setup eucjp{"eucjp", rows + "CASE WHEN i % 2 THEN x'814041' ELSE x'8140814042' END)"};
    // Each thread runs the query up to 20 times over 20000 rows, that is 400000 calls within few
    // statements. Most of the time thus goes into the function calls and not into compiling SQL,
    // which makes meetings of the two threads likely.
    auto run = [](const setup* s, std::string* failure) {
        db d;
        d.eval(std::string("sqafn_config('charset', '") + s->charset + "')");
        for (int k = 0; k < 20 && failure->empty(); ++k) {
            std::string got = d.eval(s->query);
            // The count is of rows whose answer was right. Anything below 20000 says how many went
            // wrong, and an SQL error text is reported the same way, since it differs from the
            // number too.
            if (got != "20000") *failure = std::string(s->charset) + ": " + got + " of 20000 rows";
        }
    };
    std::string f1, f2;
    std::thread a(run, &sjis, &f1), b(run, &eucjp, &f2);
    a.join();
    b.join();
    EXPECT_EQ(f1, "");
    EXPECT_EQ(f2, "");
}

// Loading the extension changes none of SQLite's own functions: each call
// gives on a connection with the extension what it gives on one without.
TEST(sqlite, sqlites_own_functions_keep_their_meaning)
{
    // The arguments are chosen so that the library's function of the same name would answer
    // differently in many cases: SQLite's round(3000000000) is 3000000000.0 where the library
    // gives the text '3000000000', and POWER(2, 31) is an overflow for the library alone.
    const char* calls[] = {
        "round(3000000000)",
        "round(2.5)",
        "round(-1.25, 1)",
        "POWER(2, 31)",
        "power(2.0, 0.5)",
        "sqrt(-1)",
        "acos(2)",
        "ceil(1.5)",
        "floor(-1.5)",
        "sign(-3)",
        "trunc(-2.7)",
        "exp(710)",
        "replace('abcb', 'b', 'xy')",
        "ltrim('  a ')",
        "rtrim('xaxx', 'x')",
        "pi()",
        "log(100)",
        "degrees(pi())",
        "atan2(1, 0)",
        "cosh(1000)",
    };
    // One connection without and one with the extension, both in the same process, so that loading
    // on the second cannot have been undone or repeated for the first.
    db plain(without_extension), loaded;
    // The expected value is computed by SQLite itself on the bare connection, not written down.
    // The comparison therefore holds for any SQLite whose functions give other digits or other
    // error texts, as long as both connections agree.
    for (const char* call : calls) EXPECT_EQ(loaded.eval(call), plain.eval(call)) << call;
    // The library's functions of those names are there under sqafn_<name>.
    check_table(loaded, {
                            {"sqafn_round('2.345', 2)", "'2.350'"},
                            {"sqafn_power(2, 31)", "error: Overflow error in function POWER"},
                            {"sqafn_replace('abcb', 'b')", "'ac'"},
                            {"ROUND_D('2.345', 2)", "'2.350'"},
                            {"LEFTSTR('abc', 2)", "'ab'"},
                        });
}

// Every name is registered with SQLite's determinism flag exactly where no
// setting changes what its calls give, shown by calls: each name, generic and
// suffixed, is called with values of its arguments' kinds (the ones that
// overflow, leap seconds and multibyte BLOBs among them) on a connection with
// the default settings and on one for each setting changed alone. A name whose answers
// all agree must be deterministic, and SQLite then takes it in an index; one
// where a call's answers differ must not be, and SQLite refuses it there.
using sqafn_sqlite_test::values_of;

// Works in two steps: collect for each name and argument count a set of calls, then run these
// under all settings and compare the outcome with what CREATE INDEX says about the name. SQLite
// admits only deterministic functions in an index, so the DDL result shows the flag without
// reading the registration.
TEST(sqlite, a_name_is_deterministic_exactly_where_no_setting_changes_its_calls)
{
    using namespace sqafn_registry;
    // The defaults, and each setting changed from them alone.
    std::vector<std::unique_ptr<db>> settings;
    // The first change sets overflow to the value it already has, so settings[0] is the baseline
    // with the defaults; the other four each differ from it in one point. The order matters,
    // because index 0 is what the answers are compared with below.
    for (const char* change : {"'overflow', 'error'", "'overflow', 'null'", "'leap_seconds', 'on'",
                               "'charset', 'sjis'", "'charset', 'eucjp'"}) {
        // Held through unique_ptr because db can be neither copied nor moved, which a vector would
        // require of its elements when it grows.
        settings.push_back(std::make_unique<db>());
        settings.back()->eval(std::string("sqafn_config(") + change + ")");
    }
    // Each name with the calls made of its entries' argument kinds.
    struct name_calls {
        // A name with an argument count is what SQLite registers and flags, so both together are
        // the key. The same name with another number of arguments is a separate function with its
        // own record.
        std::string name;
        int nargs;
        std::vector<std::string> calls;
    };
    // A plain vector searched in a loop: the list is short, and the order of the entries is kept,
    // so the draws and the messages are the same in all runs.
    std::vector<name_calls> names;
    std::mt19937 rng(5);
    // Entries from the registry with their argument kinds, which the reduced list used further up
    // does not keep.
    for (const auto& e : entries) {
        // Without arguments there are no values to vary and no column to index, so such an entry
        // is left out.
        if (e.nargs == 0) continue;
        std::string stem = e.stem;
        std::vector<std::string> own{registered_name(e.sql)};
        // An entry with a variant is reachable by two names, and both are checked: the generic one
        // may read TEXT independently of the character set where the suffixed one depends on it,
        // so their flags can differ.
        if (e.suffix != variant::none) {
            std::string suffixed = std::string(e.sql) + "_";
            for (char c : variant_name(e.suffix))
                suffixed += char(std::toupper(static_cast<unsigned char>(c)));
            own.push_back(suffixed);
        }
        for (const auto& name : own) {
            // Several entries can lead to the same generic name with the same argument count, one
            // for each form. Their calls are gathered in one record, because a single form that
            // reacts to a setting is enough to make the whole name non-deterministic.
            auto it = std::find_if(names.begin(), names.end(), [&](const name_calls& n) {
                return n.name == name && n.nargs == e.nargs;
            });
            // insert returns the position of the new element, so it is valid in both cases. It is
            // used within this pass alone; a later insert may move the elements and make it
            // invalid.
            if (it == names.end()) it = names.insert(names.end(), {name, e.nargs, {}});
            // Every combination of the first two arguments' values, with each
            // of the first two values of the others, and once with values
            // drawn at random for them.
            size_t head = 1;
            // The number of combinations of the first two arguments: pools of 3 and 4 values give
            // 12. With one argument it is the size of that pool.
            for (int i = 0; i < e.nargs && i < 2; ++i) head *= values_of(e.args[i]).size();
            // Functions of three and four arguments go through all combinations three times, once
            // for each choice made for the remaining arguments.
            for (size_t k = 0; k < head * (e.nargs > 2 ? 3 : 1); ++k) {
                std::string call = name + "(";
                // Splits k into the combination and the repetition. With pools of 3 and 4 values,
                // k = 17 gives rest 5 and round 1: the first argument takes value 5 % 3 = 2, the
                // second 5 / 3 = 1, and a third argument value 1.
                size_t rest = k % head, round = k / head;
                for (int i = 0; i < e.nargs; ++i) {
                    const auto& pool = values_of(e.args[i]);
                    // From the third argument on, the repetitions 0 and 1 use the pool's first and
                    // second value, so such a pool must hold at least two. Repetition 2 draws a
                    // new value for each call.
                    size_t pick = i < 2       ? rest % pool.size()
                                  : round < 2 ? round
                                              : rng() % pool.size();
                    // Moves on to the next digit of the combination. After the second argument
                    // rest is 0 and no longer used.
                    rest /= pool.size();
                    call += (i ? ", " : "") + pool[pick];
                }
                it->calls.push_back(call + ")");
            }
        }
    }
    // A connection for the DDL alone, with the default settings. Flags belong to the registration
    // and not to the settings, so one connection is enough.
    db d;
    // Four columns for up to four arguments. The table stays empty, so creating an index calls no
    // function, and acceptance depends on the flag and not on whether some value would be refused.
    // ASSERT_ because without the table nothing below has a meaning.
    ASSERT_EQ(d.exec("CREATE TABLE t(a, b, c, e)"), "ok");
    for (const auto& n : names) {
        // Empty as long as all settings agree. Otherwise it holds the call that proves the
        // difference, which the failure message quotes.
        std::string changed; // a call whose answer a setting changes
        for (const auto& call : n.calls) {
            // The answer under the defaults, errors included: a call that overflows gives an error
            // text here and NULL under the second setting, and this difference counts as much as
            // one between two values.
            std::string first = settings[0]->eval(call);
            // The loop ends with the first setting that answers differently, and the break after
            // it ends the search for this name: one such call is enough to decide.
            for (size_t k = 1; k < settings.size() && changed.empty(); ++k)
                if (settings[k]->eval(call) != first) changed = call;
            if (!changed.empty()) break;
        }
        std::string columns = n.name + "(";
        // "abce"[i] picks the column for argument i, so two arguments give "(a, b)". The separator
        // is made a std::string first, since adding a char to a string literal would move the
        // pointer and not append.
        for (int i = 0; i < n.nargs; ++i) columns += std::string(i ? ", " : "") + "abce"[i];
        columns += ")";
        // The probe itself. SQLite looks at the determinism flag when it compiles the index
        // expression and refuses the statement before anything is stored.
        std::string got = d.exec("CREATE INDEX ix ON t(" + columns + ")");
        if (!changed.empty()) {
            // A failure here means that a name is flagged as deterministic although the quoted
            // call depends on a setting: an index on it could hold keys that later queries do not
            // compute again.
            EXPECT_EQ(got, "error: non-deterministic functions prohibited in index expressions")
                << columns << ": a setting changes " << changed;
        } else {
            EXPECT_EQ(got, "ok") << columns << ": no call that a setting changes";
            // Frees the index name for the next function. In the other branch the statement was
            // refused and there is no index to drop.
            d.exec("DROP INDEX ix");
        }
    }
    // The same rule in the other places where SQLite stores or relies on results. sqafn_ceil
    // depends on the overflow setting, since '999.5' gives an error or NULL, and is refused in a
    // stored generated column.
    EXPECT_EQ(d.exec("CREATE TABLE g(x, y AS (sqafn_ceil(x)) STORED)"),
              "error: non-deterministic functions prohibited in generated columns");
    // LEFTSTR_M depends on the character set, so the set of rows in a partial index would depend
    // on it too.
    EXPECT_EQ(d.exec("CREATE INDEX part ON t(a) WHERE LEFTSTR_M(b, 1) <> ''"),
              "error: non-deterministic functions prohibited in partial index WHERE clauses");
    // The counterpart that must be accepted: _C counts bytes whatever the settings are. A row is
    // inserted as well, so that the function is really called while the generated column is
    // written.
    EXPECT_EQ(d.exec("CREATE TABLE fixed(s, y AS (LEFTSTR_C(s, 1)) STORED);"
                     "INSERT INTO fixed(s) VALUES(x'4142')"),
              "ok");
}

// The generic names of character data read TEXT as UTF-8 and a BLOB as
// single bytes under every setting, so an index of them holds: rows written
// under one character set are found under another, through the index as
// without it.
TEST(sqlite, an_index_of_a_generic_string_function_holds_under_every_setting)
{
    // One connection for writing and reading, whose character set changes in between. That is the
    // situation in which an index would go wrong if its function read the setting.
    db d;
    // The indexes exist before the rows, so each key is computed at the INSERT, under the
    // character set in force at that moment. The second index has two expressions, to cover POSSTR
    // and RIGHTSTR together.
    ASSERT_EQ(d.exec("CREATE TABLE people(name); CREATE INDEX short ON people(LEFTSTR(name, 3));"
                     "CREATE INDEX tail ON people(RIGHTSTR(name, 2), POSSTR(name, 'a'))"),
              "ok");
    // TEXT and BLOB values side by side. The BLOBs x'82A0414243' and x'A4A2A4A2' would split into
    // characters differently under sjis, eucjp and utf8, so a dependence on the setting would
    // change their keys.
    const char* names[] = {"'Anneliese'",  "'Annika'",    "x'82A0414243'", "'Jörg'",
                           "'日本語です'", "x'A4A2A4A2'", "'Annabel'",     "'Ann'"};
    // Used twice: in turn while writing, by the remainder of the row number, and once each as the
    // setting for the reading pass.
    const char* charsets[] = {"sjis", "eucjp", "utf8"};
    for (size_t i = 0; i < std::size(names); ++i) {
        // Row 0 is written under sjis, row 1 under eucjp, row 2, the first BLOB, under utf8, and
        // so on. Keys made under three settings thus lie in the same index.
        d.eval(std::string("sqafn_config('charset', '") + charsets[i % 3] + "')");
        ASSERT_EQ(d.exec(std::string("INSERT INTO people VALUES(") + names[i] + ")"), "ok");
    }
    // Repeats the same queries under each character set. The expected counts do not change with
    // it, which is the point of the test.
    for (const char* charset : charsets) {
        d.eval(std::string("sqafn_config('charset', '") + charset + "')");
        // INDEXED BY fails unless the query can read the index.
        const struct {
            // Index to force, condition, and the count as an SQL literal. 'Ann' is found four
            // times: in Anneliese, Annika, Annabel and Ann. x'82A041' is the first three bytes of
            // a BLOB, since the generic name counts bytes there. Annika is the one name that ends
            // in 'ka' with its first small 'a' at position 6.
            const char* index;
            const char* where;
            const char* count;
        } queries[] = {
            {"short", "LEFTSTR(name, 3) = 'Ann'", "4"},
            {"short", "LEFTSTR(name, 3) = '日本語'", "1"},
            {"short", "LEFTSTR(name, 3) = x'82A041'", "1"},
            {"tail", "RIGHTSTR(name, 2) = 'ka' AND POSSTR(name, 'a') = 6", "1"},
        };
        for (const auto& q : queries) {
            std::vector<std::string> count{q.count};
            // The condition repeats the indexed expression exactly as it was written, which SQLite
            // needs in order to match it with the index.
            EXPECT_EQ(d.column(std::string("SELECT count(*) FROM people INDEXED BY ") + q.index +
                               " WHERE " + q.where),
                      count)
                << charset << ": " << q.where;
            // The same count by a scan of the table, which computes the function now and does not
            // use stored keys. If this one is right and the one above is wrong, the index is at
            // fault, not the function.
            EXPECT_EQ(
                d.column(std::string("SELECT count(*) FROM people NOT INDEXED WHERE ") + q.where),
                count)
                << charset << ": " << q.where;
        }
        // integrity_check computes the index expressions for all rows again and looks for them in
        // the index, so it would report keys made under another character set even where no query
        // above touches them.
        EXPECT_EQ(d.column("PRAGMA integrity_check"), std::vector<std::string>{"'ok'"}) << charset;
    }
}

// The index of the issue: built with one character set, read with another,
// it would lose rows; SQLite now refuses to build it at all.
TEST(sqlite, an_index_cannot_depend_on_the_character_set)
{
    // Begins with the character set utf8, under which x'82A041' starts with a stray byte:
    // LEFTSTR_M(b, 1) is x'82' there, and that would be the key stored in the index.
    db d;
    check_table(d, {{"sqafn_config('charset', 'utf8')", "'utf8'"}});
    EXPECT_EQ(d.exec("CREATE TABLE t(b); INSERT INTO t VALUES(x'82A041')"), "ok");
    // The refusal comes when the index is created, before any key is written. The flag alone
    // causes it, although the table holds a row that the function could handle.
    EXPECT_EQ(d.exec("CREATE INDEX ix ON t(LEFTSTR_M(b, 1))"),
              "error: non-deterministic functions prohibited in index expressions");
    // Under sjis the same expression gives x'82A0'. The scan computes it fresh and finds the row;
    // a lookup among keys stored as x'82' would have found none.
    check_table(d, {
                       {"sqafn_config('charset', 'sjis')", "'sjis'"},
                       {"count(*) FROM t WHERE LEFTSTR_M(b, 1) = x'82A0'", "1"},
                   });
}

// The second entry point gives the library's functions SQLite's own names as well.
// round(3000000000) tells which of the two answers: SQLite gives the REAL 3000000000.0, the
// library the DECIMAL text '3000000000'.
TEST(sqlite, the_plain_entry_point_registers_the_plain_names_too)
{
    // Names the entry point and leaves load at true, so the constructor loads it as the only one.
    // The rows with sqafn_round and LTRIM_M show that the prefixed and suffixed names come with
    // it.
    db d(with{"sqlite3_sqafn_plain_init"});
    check_table(d, {
                       {"ROUND('2.345', 2)", "'2.350'"},
                       {"round(3000000000)", "'3000000000'"},
                       {"POWER(2, 31)", "error: Overflow error in function POWER"},
                       {"sqafn_round('2.345', 2)", "'2.350'"},
                       {"LTRIM_M('xxa', 'x')", "'a'"},
                   });
    // After the default entry point on the same connection, it adds the plain names.
    db later;
    // A setting is changed between the two loads, so that the checks below can show whether the
    // second load starts the connection afresh.
    check_table(later, {{"sqafn_config('overflow', 'null')", "'null'"}});
    // Works because no statement is running: the table rows before it were finalized by eval. An
    // empty string means success.
    EXPECT_EQ(later.load("sqlite3_sqafn_plain_init"), "");
    // NULL for POWER(2, 31) proves two things at once: the name now leads to the library, as
    // SQLite would give 2147483648.0, and the function sees the overflow setting made before the
    // second load.
    check_table(later, {
                           {"POWER(2, 31)", "NULL"},
                           {"sqafn_config('overflow')", "'null'"},
                       });
}

// A database whose schema calls SQLite's own functions, built without the
// extension: the plain entry point would read and write its index with
// another function, so it refuses to load, naming every object that calls a
// name it would replace (with that name's argument count), in every database
// of the connection; the objects keep working with SQLite's functions. The
// plain names are direct-only: no schema object made later can call them.
TEST(sqlite, the_plain_entry_point_never_changes_what_a_schema_object_calls)
{
    // Files of this process alone: other builds may run the test at once.
    const std::string stem = testing::TempDir() + "sqafn_plain_" + std::to_string(getpid());
    // Real files are needed because the schema must outlive the connection that builds it; an
    // in-memory database would vanish with it. The second file is for the check of attached
    // databases.
    const std::string file = stem + "_schema.db", other = stem + "_other.db";
    // Clears what an interrupted run with the same process number may have left. If there is no
    // such file, the call fails without effect, and that is fine.
    std::remove(file.c_str());
    std::remove(other.c_str());
    {
        // The inner block closes this connection before the file is opened again. It has no
        // extension, so the index keys are computed by SQLite's own functions.
        db built(without_extension, file);
        // tl, v and c call names that would be replaced, c with a quoted name and a space before
        // the parenthesis. The rest are decoys that must not be reported: log with two arguments,
        // 'round(a)' inside a string, a table named round, a REFERENCES log(x), sqrt in a comment,
        // pow and ceiling.
        ASSERT_EQ(
            built.exec("CREATE TABLE t(x);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 96) INSERT INTO t SELECT i FROM n;"
                       "CREATE INDEX tl ON t(log(x));"
                       "CREATE INDEX two ON t(log(2, x));"
                       "CREATE VIEW v AS SELECT round(x, 1) AS r FROM t;"
                       "CREATE TABLE c(a CHECK (\"LTRIM\" (a, ' ') <> ''), b AS (Power(a, 2)));"
                       "CREATE TABLE quiet(a CHECK (a <> 'round(a)'), b DEFAULT (ceiling(1.5)));"
                       "CREATE TABLE \"round\"(x REFERENCES log(x));"
                       "CREATE TRIGGER tr AFTER INSERT ON quiet BEGIN "
                       "  SELECT /* sqrt(x) */ pow(new.a, 2), sqafn_round(1), log(10, 100);"
                       "  INSERT INTO round(x) VALUES(new.a); END;"),
            "ok");
    }
    {
        // The index in the second file calls replace with three arguments, an argument count that
        // the library has too, so it must be found once the file is attached.
        db other_db(without_extension, other);
        ASSERT_EQ(other_db.exec("CREATE TABLE u(y); CREATE INDEX ur ON u(replace(y, 'a', 'b'))"),
                  "ok");
    }
    // Opens the built file with SQLite's functions alone. The entry point has to examine a schema
    // that already exists, as it would in a program that loads the extension into its own
    // database.
    db d(without_extension, file);
    // The name given here appears in the expected message: the index is reported as aux.ur, while
    // objects of the main database are named without a prefix.
    EXPECT_EQ(d.exec("ATTACH '" + other + "' AS aux"), "ok");
    // Compared in full, since the message has to tell the user which objects are concerned and
    // what can be done. "error during initialization: " is put in front by SQLite, the rest comes
    // from the entry point. For table c, ltrim is the name that is shown.
    EXPECT_EQ(d.load("sqlite3_sqafn_plain_init"),
              "error during initialization: sqafn: sqlite3_sqafn_plain_init would change the "
              "functions that index tl (log), "
              "view v (round), table c (ltrim), index aux.ur (replace) call, which SQLite built "
              "with its own; load the default entry point (sqafn_<name> leaves SQLite's names "
              "alone), or drop and create those objects again with the sqafn_ names");
    // SQLite's functions still serve them, through the index as without it.
    check_table(d, {
                       {"count(*) FROM t INDEXED BY tl WHERE log(x) > 1.5", "65"},
                       {"count(*) FROM t NOT INDEXED WHERE log(x) > 1.5", "65"},
                       {"r FROM v WHERE r > 5 LIMIT 1", "6.0"},
                       {"round(3000000000)", "3000000000.0"},
                   });
    // Checks that the refused load left nothing behind: had log been replaced on the way, the keys
    // computed now would differ from those stored in index tl.
    EXPECT_EQ(d.column("PRAGMA integrity_check"), std::vector<std::string>{"'ok'"});

    // Without those objects the plain names load (a table named round calls
    // nothing); SQLite's pow, ceiling and two-argument log stay SQLite's, and
    // so do the objects that call them.
    EXPECT_EQ(d.exec("DETACH aux; DROP INDEX tl; DROP VIEW v; DROP TABLE c"), "ok");
    // Succeeds now although two, quiet, round and the trigger are still in the schema, which shows
    // that the decoys are told apart from real calls.
    EXPECT_EQ(d.load("sqlite3_sqafn_plain_init"), "");
    // log with one argument is now the library's natural logarithm, 4.605 for 100, while log(10,
    // 100) is still SQLite's and gives 2. The last row reads the index made with SQLite's
    // two-argument log: log(2, x) is above 5 for x from 33 to 96, which makes 64 rows.
    check_table(d, {
                       {"round(3000000000)", "'3000000000'"},
                       {"log(100)", "4.605170185988092"},
                       {"log(10, 100)", "2.0"},
                       {"pow(2, 31)", "2147483648.0"},
                       {"ceiling(1.5)", "2.0"},
                       {"count(*) FROM t INDEXED BY two WHERE log(2, x) > 5", "64"},
                   });
    // Fires the trigger tr, which calls pow, sqafn_round and the two-argument log and inserts into
    // the table named round. All must still resolve after the load. The REFERENCES clause to a
    // table that does not exist has no effect, as SQLite leaves foreign keys unchecked by default.
    EXPECT_EQ(d.exec("INSERT INTO quiet(a) VALUES(3)"), "ok");
    EXPECT_EQ(d.column("PRAGMA integrity_check"), std::vector<std::string>{"'ok'"});
    // No schema object made now calls a plain name either.
    for (const char* ddl :
         {"CREATE INDEX l2 ON t(log(x))", "CREATE INDEX p ON t(x) WHERE log(x) > 1",
          "CREATE TABLE g(a, b AS (log(a)))", "CREATE TABLE k(a CHECK (log(a) > 0))"})
        EXPECT_EQ(d.exec(ddl), "error: unsafe use of log()") << ddl;
    // SQLite stores a view without resolving its functions, so the CREATE succeeds and the SELECT
    // after it is refused. exec returns the error of the first statement that fails, which makes
    // one string enough for both.
    EXPECT_EQ(d.exec("CREATE VIEW w AS SELECT log(x) FROM t; SELECT * FROM w"),
              "error: unsafe use of log()");
    // A trigger body is likewise stored without resolving the functions in it. The refusal comes
    // with the INSERT that would fire the trigger, hence the second statement.
    EXPECT_EQ(d.exec("CREATE TRIGGER t2 AFTER INSERT ON quiet BEGIN SELECT log(new.a); END;"
                     "INSERT INTO quiet(a) VALUES(4)"),
              "error: unsafe use of log()");
    // The prefixed name of the same function is accepted where the plain name was refused, so a
    // schema can use the library's functions under names that are its own.
    EXPECT_EQ(d.exec("CREATE INDEX named ON t(sqafn_log(x))"), "ok");
    // Comes at the end, after the last use of the connection. An ASSERT_ that fails earlier skips
    // it, but the names contain the process number and do not disturb another run.
    std::remove(file.c_str());
    std::remove(other.c_str());
}

TEST(sqlite, the_plain_entry_point_says_why_sqlite_refuses_it_during_a_statement)
{
    // Loaded by an SQL call and not through load(), so that the entry point runs while the SELECT
    // that contains it is still in progress.
    db d(without_extension);
    // The macro is a string literal and joins its neighbours into one SQL text. The path stands
    // between apostrophes there, so it must not contain one itself.
    std::string got =
        d.eval("load_extension('" SQAFN_SQLITE_EXTENSION "', 'sqlite3_sqafn_plain_init')");
    // SQLite does not let a function be replaced while a statement is active, and this SELECT is
    // one. The test looks for two parts of the message: the cause, and the command by which the
    // load can be done outside a statement.
    EXPECT_NE(got.find("refuses while a statement runs"), std::string::npos) << got;
    // The advice names the same entry point that was refused, so that a user can follow it without
    // looking up the symbol.
    EXPECT_NE(got.find(".load FILE sqlite3_sqafn_plain_init"), std::string::npos) << got;
    // Nothing was registered, and the default entry point still loads there.
    check_table(d, {
                       {"round(3000000000)", "3000000000.0"},
                       {"LEFTSTR('abc', 1)", "prepare: no such function: LEFTSTR"},
                       {"load_extension('" SQAFN_SQLITE_EXTENSION "')", "NULL"},
                       {"LEFTSTR('abc', 1)", "'a'"},
                   });
}

// SELECT load_extension(...) from SQL, as any SQLite program can, and a second
// load by either way, which keeps the connection's settings.
TEST(sqlite, loading_from_sql_and_loading_again_keep_the_settings)
{
    // Extension loading is enabled on the connection by the constructor even though nothing is
    // loaded, which is what lets load_extension() in the first row work.
    db d(without_extension);
    // load_extension() returns NULL on success. The second call comes after two settings were
    // changed, and sqafn_config() without arguments then lists all three, so that one row shows
    // that none went back to its default.
    check_table(d, {
                       {"load_extension('" SQAFN_SQLITE_EXTENSION "')", "NULL"},
                       {"sqafn_round('1.25', 1)", "'1.30'"},
                       {"sqafn_config('overflow', 'null')", "'null'"},
                       {"sqafn_config('leap_seconds', 'on')", "'on'"},
                       {"load_extension('" SQAFN_SQLITE_EXTENSION "')", "NULL"},
                       {"sqafn_config()", "'overflow=null, leap_seconds=on, charset=utf8'"},
                   });
    // The third load on the same connection, this time through the C interface, which may take
    // another route in SQLite than the SQL function.
    EXPECT_EQ(d.load(), "");
    check_table(d, {
                       {"sqafn_config()", "'overflow=null, leap_seconds=on, charset=utf8'"},
                       {"sqafn_exp(710)", "NULL"},
                   });
}

// Tests how the second argument is read when it is a type name: blanks and case do not matter, but
// the whole text must match, up to its last byte, as the row with char(0) at the end shows.
TEST(sqlite, strtonum_reads_one_grammar_of_type_names)
{
    // None of the rows changes a setting, so their order is free. A failing row leaves nothing
    // that the next depends on.
    db d;
    // The large numbers test the reading of precision and scale. 4294967301 is 2 to the 32nd plus
    // 5 and would pass for 5 if it were cut to 32 bits; 99999999999999999999 does not fit into 64
    // bits either. '' and '(5,2)' do not begin like a type name and are taken as sample numbers
    // instead, hence the other message.
    check_table(
        d,
        {
            {"STRTONUM('12.345', 'NUMERIC(5,2)')", "'12.35'"},
            {"STRTONUM('12.345', ' decimal ( 5 , 2 ) ')", "'12.35'"},
            {"STRTONUM('12.345', 'Dec(4)')", "'12'"},
            {"STRTONUM('0.5', 'DECIMAL(38,38)')", "'0.50000000000000000000000000000000000000'"},
            {"STRTONUM(' 7 ', ' integer ')", "7"},
            {"STRTONUM('7', 'DOUBLE')", "7.0"},
            {"STRTONUM('1', 'DECIMAL(4294967301,2)')",
             "error: STRTONUM: the result would need more than 38 digits"},
            {"STRTONUM('1', 'DECIMAL(99999999999999999999,2)')",
             "error: STRTONUM: the result would need more than 38 digits"},
            {"STRTONUM('1', 'DECIMAL(39)')",
             "error: STRTONUM: the result would need more than 38 digits"},
            {"STRTONUM('1', 'DECIMAL(0)')",
             "error: STRTONUM: the precision must lie between 1 and 38"},
            {"STRTONUM('1', 'DECIMAL(5,6)')",
             "error: STRTONUM: the scale must lie between 0 and the precision"},
            {"STRTONUM('1', 'DECIMAL(5,99999999999)')",
             "error: STRTONUM: the scale must lie between 0 and the precision"},
            {"STRTONUM('1', 'DECIMAL')",
             "error: STRTONUM: DECIMAL needs a precision: DECIMAL(p) or DECIMAL(p,s)"},
            {"STRTONUM('1', 'DECIMAL()')", "error: STRTONUM: argument 2 is not a type: expected "
                                           "DECIMAL(p,s), DECIMAL(p), FLOAT or INTEGER"},
            {"STRTONUM('1', 'DECIMAL(5,2)garbage')",
             "error: STRTONUM: argument 2 is not a type: expected DECIMAL(p,s), DECIMAL(p), FLOAT "
             "or INTEGER"},
            {"STRTONUM('1', 'DECIMAL(5,2))')", "error: STRTONUM: argument 2 is not a type: "
                                               "expected DECIMAL(p,s), DECIMAL(p), FLOAT or "
                                               "INTEGER"},
            {"STRTONUM('1', 'DECIMAL(5,-1)')", "error: STRTONUM: argument 2 is not a type: "
                                               "expected DECIMAL(p,s), DECIMAL(p), FLOAT or "
                                               "INTEGER"},
            {"STRTONUM('1', 'DECIMAL(5,2,1)')", "error: STRTONUM: argument 2 is not a type: "
                                                "expected DECIMAL(p,s), DECIMAL(p), FLOAT or "
                                                "INTEGER"},
            {"STRTONUM('1', 'FLOAT(5)')", "error: STRTONUM: argument 2 is not a type: expected "
                                          "DECIMAL(p,s), DECIMAL(p), FLOAT or INTEGER"},
            {"STRTONUM('1', 'INTEGERS')", "error: STRTONUM: argument 2 is not a type: expected "
                                          "DECIMAL(p,s), DECIMAL(p), FLOAT or INTEGER"},
            {"STRTONUM('1', 'INTEGER' || char(0))",
             "error: STRTONUM: argument 2 is not a type: expected DECIMAL(p,s), DECIMAL(p), FLOAT "
             "or INTEGER"},
            {"STRTONUM('1', '')", "error: STRTONUM: argument 2 is not a decimal number"},
            {"STRTONUM('1', '(5,2)')", "error: STRTONUM: argument 2 is not a decimal number"},
            {"STRTONUM_D('1', 'DECIMAL(5,2)x')",
             "error: STRTONUM: argument 2 is not a type: expected DECIMAL(p,s), DECIMAL(p), FLOAT "
             "or INTEGER"},
            {"STRTONUM_D('1', 'DECIMAL(3,1)')", "'1.0'"},
            {"STRTONUM_F('1', 'DECIMAL(3,1)')", "1.0"},
        });
}

// Keys and values are compared over their whole length and without regard to case. In a message
// the unknown key is shown shortened, and a NUL byte in it appears as '?', so the text of the
// error stays printable.
TEST(sqlite, sqafn_config_compares_whole_texts_and_quotes_a_short_prefix)
{
    // The rows follow one another as a sequence: several change a setting that a later
    // sqafn_config() call lists.
    db d;
    // SQLite's printf repeats the character by the precision, so this gives ten million letters
    // without putting them into the SQL text. An error message that quoted the key whole would
    // have that size.
    const std::string long_key = "printf('%.*c', 10000000, 'k')";
    // Expects 32 characters of the key and then the dots behind the closing quote. The shorter
    // keys in the table below are quoted whole and have no dots.
    const std::string unknown_long = "error: sqafn_config: unknown setting '" +
                                     std::string(32, 'k') +
                                     "'... (overflow, leap_seconds, charset)";
    // The rejected calls are followed by a row that reads the setting, which must be unchanged.
    // 'overflow' with a NUL byte behind it is not the key overflow, although a comparison that
    // stops at the zero would take it for that.
    check_table(d, {
                       {"sqafn_config('overflow' || char(0))",
                        "error: sqafn_config: unknown setting 'overflow?' (overflow, "
                        "leap_seconds, charset)"},
                       {"sqafn_config('overflow', 'null' || char(0))",
                        "error: sqafn_config: overflow is 'error' or 'null'"},
                       {"sqafn_config('overflow')", "'error'"},
                       // Keys and values in any case, as PRAGMAs take them.
                       {"sqafn_config('OVERFLOW', 'NULL')", "'null'"},
                       {"sqafn_config('Overflow')", "'null'"},
                       {"sqafn_config('overflow', 'Error')", "'error'"},
                       {"sqafn_config('charset', 'SJIS')", "'sjis'"},
                       {"sqafn_config('Leap_Seconds', 'ON')", "'on'"},
                       {"sqafn_config()", "'overflow=error, leap_seconds=on, charset=sjis'"},
                       {"sqafn_config('leap_seconds', 'off')", "'off'"},
                       {"sqafn_config('charset', 'utf8')", "'utf8'"},
                       {"sqafn_config('charset', 'UTF-8')",
                        "error: sqafn_config: charset is 'utf8', 'sjis' or 'eucjp'"},
                       {"sqafn_config(x'6368617273657400')",
                        "error: sqafn_config: unknown setting 'charset?' (overflow, "
                        "leap_seconds, charset)"},
                       {"sqafn_config()", "'overflow=error, leap_seconds=off, charset=utf8'"},
                       {"sqafn_config('charset', 'eucjp')", "'eucjp'"},
                       {"sqafn_config()", "'overflow=error, leap_seconds=off, charset=eucjp'"},
                       {"sqafn_version()", "'" SQAFN_VERSION "'"},
                   });
    // Run outside the table because both texts are built at run time. eval takes the std::string
    // directly, so no pointer has to be kept alive.
    EXPECT_EQ(d.eval("sqafn_config(" + long_key + ")"), unknown_long);
    // A schema cannot change a setting behind the statements that read it.
    EXPECT_EQ(d.exec("CREATE VIEW v AS SELECT sqafn_config('overflow', 'null') AS o"), "ok");
    // Creating the view was accepted, because SQLite does not resolve its functions then. Reading
    // it fails while the statement is compiled, hence "prepare: " and not "error: ".
    EXPECT_EQ(d.eval("o FROM v"), "prepare: unsafe use of sqafn_config()");
    // Confirms that the function did not run before the refusal: 'null' would show here if the
    // view had been able to set it. The key that follows has 31 letters and an é of two bytes, 33
    // in all. A cut at 32 would split the é, so 31 letters are expected.
    EXPECT_EQ(d.eval("sqafn_config('overflow')"), "'error'");
    // A quoted prefix is cut between characters, never inside one.
    EXPECT_EQ(d.eval("sqafn_config('" + std::string(31, 'k') + "é')"),
              "error: sqafn_config: unknown setting '" + std::string(31, 'k') +
                  "'... (overflow, leap_seconds, charset)");
}

// GREATEST and LEAST on numbers, dates and times never write the SQLSTATE: a
// failed call before them on the connection must not make them fail too.
TEST(sqlite, a_call_after_a_failed_one_does_not_inherit_its_error)
{
    // All calls run on one connection, since an error left over from one call could reach another
    // only there.
    db d;
    // A failing sqafn_asin stands directly before each of the four GREATEST and LEAST calls, which
    // cover FLOAT, INTEGER, DATE and TIME. One failure at the start would not do, because a
    // successful call in between might clear what the test looks for.
    check_table(d, {
                       {"sqafn_asin(-1.5)", "error: Domain error in function ASIN"},
                       {"GREATEST(1.5, 2.5)", "2.5"},
                       {"sqafn_asin(-1.5)", "error: Domain error in function ASIN"},
                       {"LEAST(3, 2, 1)", "1"},
                       {"sqafn_asin(-1.5)", "error: Domain error in function ASIN"},
                       {"GREATEST_DT('2024-01-01', '2023-01-01')", "'2024-01-01'"},
                       {"sqafn_asin(-1.5)", "error: Domain error in function ASIN"},
                       {"LEAST('10:00:00', '09:00:00')", "'09:00:00'"},
                   });
}

// One statement over rows whose values change kind from row to row (TEXT,
// BLOB, NULL, INTEGER, REAL) calls the same function again and again: each
// row's result is the one the same call gives alone on a new connection.
TEST(sqlite, rows_of_mixed_kinds_give_what_each_call_gives_alone)
{
    // An expression over two columns and the rows it is applied to. The expression is compiled
    // once for all rows, and the kind of the values changes from one row to the next.
    struct mixed {
        const char* expr;              // of columns a and b
        std::vector<const char*> rows; // "a, b" as SQL literals
    };
    // In each case the first row comes again at the end, after rows of other kinds, so that a way
    // of reading the arguments chosen for an earlier row would show. Expressions that use column a
    // alone have a 0 in b as a filler.
    const mixed cases[] = {
        {"LEFTSTR(a, b)",
         {"'abcdef', 3", "NULL, 3", "'xy', 3", "x'41424344', 2", "'abcdef', NULL", "12345, 2",
          "'abcdef', 3.0", "'  abcdef', '4'", "'abcdef', 3"}},
        {"LTRIMS(a)",
         {"'  abc', 0", "x'2020414243', 0", "NULL, 0", "'   ', 0", "12, 0", "'  abc', 0"}},
        {"sqafn_replace(a, b, 'zz')",
         {"'banana', 'an'", "'banana', NULL", "x'616161', 'a'", "'banana', 'an'"}},
        {"POSSTR(a, b)", {"'banana', 'nan'", "NULL, 'a'", "'banana', 'x'", "'banana', 'nan'"}},
        {"SIGN(a)", {"2.5, 0", "NULL, 0", "-3, 0", "'4', 0", "-0.5, 0", "0, 0", "2.5, 0"}},
        {"CEIL(a)", {"2.5, 0", "-3, 0", "NULL, 0", "'1.25', 0", "-0.5, 0", "2.5, 0"}},
        {"sqafn_round(a, b)",
         {"2.345, 2", "75, -1", "'2.345', 2", "NULL, 1", "2.345, 2.0", "2.345, 2"}},
        {"NUMEDIT(a, b)",
         {"1234.5, '9,999.99'", "12, '99'", "'1234.5', '9,999.99'", "NULL, '99'",
          "1234.5, '9,999.99'"}},
        {"STRTONUM(a, b)",
         {"'1.5', 'FLOAT'", "'7', 'INTEGER'", "'1.25', 'DECIMAL(5,2)'", "NULL, 'FLOAT'",
          "'  2.5 ', 'REAL'", "'1.5', 'FLOAT'"}},
    };
    for (const auto& c : cases) {
        // The expected results, in the order of the rows. They are computed by single calls and
        // not written down, so the cases above consist of inputs alone.
        std::vector<std::string> alone;
        db d;
        // The columns have no declared type, so SQLite stores each value with the kind it has in
        // the literal. A column declared as TEXT would turn the numbers into text and remove the
        // mixture.
        d.exec("CREATE TABLE t(a, b)");
        for (const char* r : c.rows) {
            // A new connection for each row, whose first call of the function is this one. Nothing
            // of an earlier call can have influenced its result.
            db fresh;
            // The same table with the single row, so that the value reaches the function from a
            // column here too and not as a constant, which SQLite may evaluate differently.
            fresh.exec(std::string("CREATE TABLE t(a, b); INSERT INTO t VALUES(") + r + ")");
            std::vector<std::string> one =
                fresh.column(std::string("SELECT ") + c.expr + " FROM t");
            // Normally there is one literal. The other text matches no result and makes the
            // comparison below fail if the query gave no row or an additional error entry.
            alone.push_back(one.size() == 1 ? one[0] : "not one row");
            EXPECT_EQ(d.exec(std::string("INSERT INTO t VALUES(") + r + ")"), "ok") << r;
        }
        // The rows were inserted one by one, so the order by rowid is that of c.rows and thus of
        // alone. A row that fails ends the query early, and the vectors then differ in length as
        // well.
        EXPECT_EQ(d.column(std::string("SELECT ") + c.expr + " FROM t ORDER BY rowid"), alone)
            << c.expr;
    }
}

// Each function keeps its call areas from call to call on a connection: a
// call after a failing one, a NULL one or a longer result gives what it gives
// alone, with no error, NULL or length of the call before it.
TEST(sqlite, failing_null_and_normal_calls_of_one_function_leave_nothing_behind)
{
    // One connection for the whole table, because the point is what a function keeps between two
    // calls on it.
    db d;
    // The order is the test: a long result, an error, a short result, NULL and again a normal call
    // of the same function. 'x' after 'abcde' would show remains of the longer value, and the 1.0
    // after a NULL or an overflow an indicator or error that was not reset. The settings rows do
    // the same for an overflow that is reported as NULL.
    check_table(
        d,
        {
            {"LEFTSTR('abcdef', 5)", "'abcde'"},
            {"LEFTSTR('abcdef', -1)", "error: Invalid value of 2nd argument for function LEFTSTR"},
            {"LEFTSTR('xy', 1)", "'x'"},
            {"LEFTSTR(NULL, 2)", "NULL"},
            {"LEFTSTR('abc', 3)", "'abc'"},
            {"LEFTSTR(x'41424344', 2)", "x'4142'"},
            {"LEFTSTR('abcdef', -1)", "error: Invalid value of 2nd argument for function LEFTSTR"},
            {"LEFTSTR('', 0)", "''"},
            {"LTRIMS('   abcdef')", "'abcdef'"},
            {"LTRIMS(NULL)", "NULL"},
            {"LTRIMS('   ')", "''"},
            {"LTRIMS(' q')", "'q'"},
            {"sqafn_exp(1000)", "error: Overflow error in function EXP"},
            {"sqafn_exp(NULL)", "NULL"},
            {"sqafn_exp(0)", "1.0"},
            {"sqafn_config('overflow', 'null')", "'null'"},
            {"sqafn_exp(1000)", "NULL"},
            {"sqafn_exp(0)", "1.0"},
            {"sqafn_config('overflow', 'error')", "'error'"},
            {"sqafn_exp(1000)", "error: Overflow error in function EXP"},
            {"STRTONUM('abc', 'FLOAT')",
             "error: Invalid value of 1st argument for function STRTONUM with FLOAT"},
            {"STRTONUM('1.5', 'FLOAT')", "1.5"},
            {"STRTONUM(NULL, 'FLOAT')", "NULL"},
            {"STRTONUM('1e999', 'FLOAT')", "error: Overflow error in function STRTONUM"},
            {"STRTONUM('-2', 'FLOAT')", "-2.0"},
            // Each constant type name of a statement picks its own form.
            {"STRTONUM('7', 'INTEGER') || '/' || STRTONUM('7', 'FLOAT') || '/' || "
             "STRTONUM('7', 'DECIMAL(3,1)')",
             "'7/7.0/7.0'"},
            {"NUMEDIT(1e20, '9,999.99')", "error: Overflow error in function NUMEDIT"},
            {"NUMEDIT(12.5, '99.99')", "' 12.5'"},
            {"NUMEDIT(NULL, '99.99')", "NULL"},
            {"NUMEDIT(1234.5, '9,999.99')", "' 1,234.5'"},
            {"NUMEDIT(1, '9')", "' 1'"},
            {"DAYOFWEEK('2024-02-30')",
             "error: Invalid value of 1st argument for function DAYOFWEEK"},
            {"DAYOFWEEK(NULL)", "NULL"},
            {"DAYOFWEEK('2024-02-29')", "5"},
        });
}

// A NULL argument gives NULL whatever the others hold, as in PostgreSQL,
// where the functions are STRICT: no other value is read, converted or
// refused first. Each row has a value beside the NULL that alone is an error.
TEST(sqlite, a_null_argument_gives_null_before_any_other_value_is_refused)
{
    // The settings stay at their defaults, so a refused value would appear as an error text and
    // could not be confused with the NULL that is expected.
    db d;
    // 39 nines are one digit more than a DECIMAL can hold, so this argument alone would make
    // GREATEST fail.
    const std::string digits39 = "'" + std::string(39, '9') + "'";
    // The NULL stands last, after the value that is too long. A function that converted its
    // arguments from left to right and checked for NULL on the way would report the error first.
    const std::string greatest = "GREATEST(" + digits39 + ", '1.5', NULL)";
    // The NULL comes first in some rows and last in others. zeroblob(32768) is one byte above the
    // limit for a string argument, x'304230' has an odd number of bytes for a form with 2-byte
    // units, and 'NO SUCH TYPE' is no type name; none of them may be complained about here.
    check_table(d, {
                       {"REPLACE_N(NULL, zeroblob(32768))", "NULL"},
                       {"REPLACE_N(x'0041', zeroblob(32768), NULL)", "NULL"},
                       {greatest.c_str(), "NULL"},
                       {"ADD_INTERVAL(NULL, -6961697444590575291)", "NULL"},
                       {"LEFTSTR(NULL, 'abc')", "NULL"},
                       {"LEFTSTR(zeroblob(32768), NULL)", "NULL"},
                       {"RIGHTSTR_N(x'304230', NULL)", "NULL"},
                       {"STRTONUM(NULL, 'NO SUCH TYPE')", "NULL"},
                       {"DAYNAME(NULL)", "NULL"},
                       {"sqafn_round(x'00', NULL)", "NULL"},
                       // and without the NULL, the refusal it spared
                       {"LEFTSTR('abc', 'abc')", "error: LEFTSTR: argument 2 is not an integer"},
                   });
}

// A DECIMAL zero has no sign as SQL text, in either direction, as in
// PostgreSQL's numeric: a result that the library leaves with a minus sign is
// written without it, and '-0' is read as zero.
TEST(sqlite, a_decimal_zero_is_written_and_read_without_a_sign)
{
    // No setting is involved; the sign of zero is handled in the conversion between SQL text and
    // DECIMAL.
    db d;
    // Rounding up -0.5 gives zero at scale 1, which must read '0.0' and not '-0.0'. The NUMEDIT
    // rows check the other direction: the pattern '+9.9' writes the sign in any case, and for a
    // negative zero it would be a minus. The last two rows make sure that a result which is not
    // zero keeps its sign.
    check_table(d, {
                       {"sqafn_ceil('-0.5')", "'0.0'"},
                       {"TRUNC_D('-0.5')", "'0.0'"},
                       {"sqafn_round('-0.49')", "'0.00'"},
                       {"STRTONUM('-0', 'DECIMAL(5,2)')", "'0.00'"},
                       {"NUMEDIT(sqafn_ceil('-0.5'), '+9.9')", "'+ .'"},
                       {"NUMEDIT('-0.0', '+9.9')", "'+ .'"},
                       {"GREATEST('-0.0', '-0.5')", "'0.0'"},
                       {"sqafn_ceil('-1.5')", "'-1.0'"},
                       {"sqafn_round('-0.51')", "'-1.00'"},
                   });
}

// A decimal text is laid out by its digits as written, leading zeros
// included, but where zeros before the point would make more than 38 digits,
// as PostgreSQL lays out the same value: a 38-digit fraction is DECIMAL(38,38).
TEST(sqlite, a_decimal_text_of_38_fraction_digits_is_decimal_38_38)
{
    // The texts are made with std::string(count, '0') so that the number of digits, which decides
    // each case, can be read in the code and need not be counted in a literal.
    db d;
    // With the zero before the point the text has 39 digits, one too many. That zero is dropped,
    // and the 38 digits of the fraction remain.
    const std::string f38 = "0." + std::string(37, '0') + "1";  // 38 fraction digits
    // The value is 0.5. Leading zeros are given up until 38 digits remain, and those still leave
    // room before the point for the carry to 1.
    const std::string zeros = std::string(38, '0') + ".5";       // 39 digits as written
    // The dropped zero does not help here, as the fraction alone has 39 digits.
    const std::string f39 = "0." + std::string(38, '0') + "1";   // 39 fraction digits
    // 38 digits before the point and one after it, none of them a leading zero, so nothing can be
    // left out.
    const std::string i39 = "1" + std::string(37, '0') + ".5";   // 39 significant digits
    // Named variables are needed because a row stores bare pointers: these strings own the
    // characters that the c_str() calls in the table point to.
    const std::string sign = "SIGN_D('" + f38 + "')", sign_neg = "SIGN_D('-" + f38 + "')",
                      keep = "sqafn_ceil('" + f38 + "')", zeros_ceil = "sqafn_ceil('" + zeros + "')",
                      named = "STRTONUM('0.5', '" + f38 + "')", too_long = "SIGN_D('" + f39 + "')",
                      too_wide = "SIGN_D('" + i39 + "')";
    // The one expected value built in place lives in a temporary that lasts until the end of this
    // statement, and so through the whole call of check_table. It is 0.5 written with 38 digits
    // after the point, the scale taken from the sample number: "0.5" and 37 zeros.
    check_table(d, {
                       {sign.c_str(), "'1'"},
                       {sign_neg.c_str(), "'-1'"},
                       // DECIMAL(38,38) cannot hold the carry to 1
                       {keep.c_str(), "error: Overflow error in function CEIL"},
                       {zeros_ceil.c_str(), "'1.0'"},
                       {named.c_str(), ("'" + std::string("0.5") + std::string(37, '0') + "'").c_str()},
                       {too_long.c_str(), "error: SIGN: argument 1 has more than 38 digits"},
                       {too_wide.c_str(), "error: SIGN: argument 1 has more than 38 digits"},
                   });
}

// The argument areas a connection keeps: a value shorter than the one before
// it has the bytes behind it cleared, by whole 64-byte moves where the area
// has room for them and exactly near its end, never past it into the next
// area. Lengths at and around where the 64 bytes reach the end.
TEST(sqlite_workspace, clearing_behind_a_shorter_value_stays_inside_its_area)
{
    using sqafn_registry::call_workspace;
    // Static storage starts out as zeros, so the bytes behind the first value are clear before
    // anything was written, and the areas do not take up room on the stack.
    static call_workspace ws;
    // The largest length of a string value, and so the limit for both n and before.
    constexpr size_t capacity = sqafn_registry::string_capacity;
    // The whole area in bytes. A value begins at offset 4, so size - 4 - n is the room behind a
    // value of n bytes.
    constexpr size_t size = call_workspace::area::size;
    // Filled with 'x', which is neither zero nor the marker 0xAB, so that a byte that was not
    // cleared and a byte written into the neighbour can both be recognized.
    const std::vector<unsigned char> value(capacity, 'x');
    // The lengths with size in them leave 65, 64 and 63 bytes behind the value: one more than a
    // whole 64-byte move needs, exactly as many, and one too few. Those with capacity end at or
    // near the longest value, and 0 clears from the start of the data.
    for (size_t n : {capacity, capacity - 1, size - 4 - 65, size - 4 - 64, size - 4 - 63,
                     capacity - 60, capacity - 64, capacity - 100, size_t(0)})
        for (size_t before : {n + 1, n + 40, n + 64, n + 65, capacity}) {
            // The sums can go beyond what a value may hold, for example n + 1 with n at capacity.
            // Such a value could not be filled in and is left out.
            if (before > capacity) continue;
            // Writes the longer value first, so that there is something to clear: its bytes from n
            // to before are what the second fill has to remove.
            ws.args[0].fill(4, value.data(), before);
            // Marks the beginning of the next area, which directly follows in the array. Set anew
            // in each pass, so that damage is reported for the pass that caused it.
            std::memset(ws.args[1].bytes, 0xAB, 64);
            // The call under test: the same offset, a shorter value. Where n and before are both
            // capacity, the lengths are equal and nothing has to be cleared.
            ws.args[0].fill(4, value.data(), n);
            // The length in use counts the 4 bytes in front of the value as well.
            EXPECT_EQ(ws.args[0].used, 4 + n);
            // Looks at everything from the end of the value to the end of the area and not just at
            // the part that the longer value had covered, since the area is meant to be zero
            // behind its value.
            EXPECT_TRUE(std::all_of(ws.args[0].bytes + 4 + n, ws.args[0].bytes + size,
                                    [](unsigned char b) { return b == 0; }))
                << before << " then " << n;
            // A 64-byte move that started too close to the end would have put zeros over the
            // marker. 64 bytes are enough to look at, because a single such move cannot reach
            // farther.
            EXPECT_TRUE(std::all_of(ws.args[1].bytes, ws.args[1].bytes + 64,
                                    [](unsigned char b) { return b == 0xAB; }))
                << before << " then " << n;
        }
}

// STRTONUM's form is read from a type name once and then kept: statements
// that follow one another with the same constant name, a column of one name
// and a statement with another name in between each get their own form on
// every row.
TEST(sqlite, strtonum_keeps_the_form_of_each_statements_type_name)
{
    // One connection for all statements below, because a form kept from one statement can affect
    // another only on the same connection.
    db d;
    // Column b holds the same type name in all rows, so the statement that reads it must give what
    // the constant 'FLOAT' gives, although the name arrives as a column value.
    d.exec("CREATE TABLE t(a, b); INSERT INTO t VALUES ('1.5', 'FLOAT'), ('-2', 'FLOAT'), "
           "('3.25', 'FLOAT'), ('4', 'FLOAT')");
    // REAL results, written with a point: "-2.0" for '-2'. The text results of the DECIMAL form
    // have quotes, so a mix-up of the two forms shows at once.
    const std::vector<std::string> floats = {"1.5", "-2.0", "3.25", "4.0"};
    // The same four inputs at DECIMAL(5,2), two digits after the point for all of them.
    const std::vector<std::string> decimals = {"'1.50'", "'-2.00'", "'3.25'", "'4.00'"};
    // The repetition matters: from the second round on, 'FLOAT' follows directly on
    // 'DECIMAL(5,2)', so a form kept from the statement before would give decimals here.
    for (int round = 0; round < 3; ++round) {
        // The same statement twice in a row, compiled anew each time. The second may find the type
        // name of the first still remembered, and must give the same results.
        for (int again = 0; again < 2; ++again)
            EXPECT_EQ(d.column("SELECT STRTONUM(a, 'FLOAT') FROM t ORDER BY rowid"), floats)
                << round;
        // Between the two constants comes the name from a column, which has to be looked at for
        // each row, since it could change.
        EXPECT_EQ(d.column("SELECT STRTONUM(a, b) FROM t ORDER BY rowid"), floats) << round;
        // Another constant after two statements with 'FLOAT'. The form remembered for that name
        // must not be used for this one.
        EXPECT_EQ(d.column("SELECT STRTONUM(a, 'DECIMAL(5,2)') FROM t ORDER BY rowid"), decimals)
            << round;
    }
}

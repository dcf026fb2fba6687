// The SQLite extension through the real SQLite library: tables of SQL
// expressions with their expected results or error texts, per family, the
// connection settings, and two connections with different settings used from
// two threads at once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <thread>

namespace {

class db {
public:
    db()
    {
        sqlite3_open(":memory:", &db_);
        sqlite3_enable_load_extension(db_, 1);
        char* err = nullptr;
        if (sqlite3_load_extension(db_, SQAFN_SQLITE_EXTENSION, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << "cannot load the extension: " << (err ? err : "?");
            sqlite3_free(err);
        }
    }
    ~db() { sqlite3_close(db_); }

    // The first column of the first row as text: the value, "NULL", "x'..'" for
    // a BLOB, or "error: message".
    std::string eval(const std::string& expr)
    {
        std::string sql = "SELECT " + expr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("prepare: ") + sqlite3_errmsg(db_);
        std::string out;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_NULL: out = "NULL"; break;
            case SQLITE_BLOB: {
                const unsigned char* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
                int n = sqlite3_column_bytes(st, 0);
                static const char* hexd = "0123456789ABCDEF";
                out = "x'";
                for (int i = 0; i < n; ++i) {
                    out += hexd[b[i] >> 4];
                    out += hexd[b[i] & 0xF];
                }
                out += "'";
                break;
            }
            case SQLITE_FLOAT: {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.15g", sqlite3_column_double(st, 0));
                out = buf;
                break;
            }
            default: out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
        } else {
            out = std::string("error: ") + sqlite3_errmsg(db_);
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

struct row {
    const char* expr;
    const char* expected;
};

void check_table(db& d, std::initializer_list<row> rows)
{
    for (const auto& r : rows) EXPECT_EQ(d.eval(r.expr), r.expected) << "SELECT " << r.expr;
}

} // namespace

TEST(sqlite, numeric_functions)
{
    db d;
    check_table(d, {
        {"ACOS(1.0)", "0"},
        {"ACOS(2)", "error: Domain error in function ACOS"},
        {"ATAN2(1, 0)", "1.5707963267949"},
        {"PI()", "3.14159265358979"},
        {"SQRT(NULL)", "NULL"},
        {"POWER(2, 10)", "1024"},
        {"POWER(2.0, 0.5)", "1.4142135623731"},
        {"POWER(0, -1)", "error: Division by zero in function POWER"},
        {"EXP(710)", "error: Overflow error in function EXP"},
        {"CEIL('-1.5')", "-1.0"},
        {"CEIL(1.25)", "2"},
        {"FLOOR(7)", "7"},
        {"SIGN('-0.5')", "-1"},
        {"SIGN(-3)", "-1"},
        {"ROUND('123.45', 1)", "123.50"},
        {"ROUND('123.45')", "123.00"},
        {"ROUND(2.5)", "3"},
        {"ROUND(1234, -2)", "1200"},
        {"TRUNC('-9.99', 1)", "-9.90"},
        {"GREATEST(1, 2)", "2"},
        {"GREATEST(1, 2.5, 2)", "2.5"},
        {"LEAST('1.50', '1.5', '7')", "1.50"},
        {"GREATEST('2024-03-09', '2023-12-31')", "2024-03-09"},
        {"LEAST('10:00:00', '09:59:59')", "09:59:59"},
        {"GREATEST('abc', 'abd')", "abd"},
        {"CEIL_D(7)", "7"},
        {"GREATEST_DT('2024-03-09', '2024-03-10')", "2024-03-10"},
        {"CEIL(x'01')", "error: CEIL: a BLOB is not a number"},
        {"CEIL('abc')", "error: argument 1 is not a decimal number"},
        {"POWER(4294967296, 1)", "error: argument 1 is outside the 32-bit INTEGER range"},
    });
}

TEST(sqlite, datetime_functions)
{
    db d;
    check_table(d, {
        {"DAYNAME('2024-03-09')", "Saturday"},
        {"DAYOFWEEK('2024-03-09')", "7"},
        {"DAYOFYEAR('2024-03-01')", "61"},
        {"LAST_DAY('2024-02-10')", "2024-02-29"},
        {"MONTHNAME('2024-03-09')", "March"},
        {"QUARTER('2024-05-01')", "2"},
        {"MIDNIGHTSECONDS('01:00:01')", "3601"},
        {"CENTURY('2000-12-31')", "20"},
        {"DAYNAME('2024-02-30')", "error: Invalid value of 1st argument for function DAYNAME"},
        {"DAYNAME('March 9')", "error: argument 1 is not a date 'YYYY-MM-DD'"},
        {"DATE_TIME('2024-03-09', '23:59:07')", "2024-03-09 23:59:07"},
        {"ADD_INTERVAL('2000-01-31 00:00:00', 100000000)", "2000-02-29 00:00:00"},
        {"INTERVAL_DATETIMES('2000-01-02 00:00:00', '2000-01-01 00:00:00')", "1000000"},
        {"NEXT_DAY('2024-03-09', 1)", "2024-03-10"},
        {"TRUNCYEAR('2024-03-09')", "2024-01-01"},
        {"DAYNAME(NULL)", "NULL"},
    });
}

TEST(sqlite, string_functions)
{
    db d;
    check_table(d, {
        {"LEFTSTR('h\xC3\xA9llo', 2)", "h\xC3\xA9"},
        {"LEFTSTR(x'68656C6C6F', 2)", "x'6865'"},
        {"RIGHTSTR('abcdef', 2)", "ef"},
        {"POSSTR('abcabc', 'ca')", "3"},
        {"POSSTR('abcabc', 'b', 3)", "5"},
        {"REVERSESTR('ab\xE3\x81\x82')", "\xE3\x81\x82" "ba"},
        {"LTRIMS('  x  ')", "x  "},
        {"RTRIMS('  x  ')", "  x"},
        {"LTRIM('xxabc', 'x')", "abc"},
        {"REPLACE('a-b-c', '-', '+')", "a+b+c"},
        {"REPLACE('a-b-c', '-')", "abc"},
        {"INSERTSTR('abcdef', 2, 3, 'XY')", "aXYef"},
        {"TRANSL('abc', 'ab', 'xy')", "xyc"},
        {"ISDIGITS('12345')", "1"},
        {"ISDIGITS('12a45')", "0"},
        {"ASCII('A')", "65"},
        {"CHR(66)", "B"},
        {"LEFTSTR_N(x'30423044', 1)", "x'3042'"},
        {"LEFTSTR('abc', 40000)", "error: Invalid value of 2nd argument for function LEFTSTR"},
        {"LEFTSTR(NULL, 1)", "NULL"},
    });
}

TEST(sqlite, number_text_functions)
{
    db d;
    check_table(d, {
        // A "9" fraction place shows a digit only where the value has one; "0" always does.
        {"NUMEDIT('1234.5', '9,999.99')", " 1,234.5"},
        {"NUMEDIT('1234.5', '9,999.00')", " 1,234.50"},
        {"NUMEDIT(1234.567, '9,999.99')", " 1,234.57"},
        {"NUMEDIT_D_EBCDIK('-1.5', x'4EF94BF9')", "x'60F14BF5'"},
        {"NUMEDIT(42, '9999')", "   42"},
        {"NUMEDIT(12345, '9,999')", "error: Overflow error in function NUMEDIT"},
        {"STRTONUM('12.345', 'DECIMAL(15,2)')", "12.35"},
        {"STRTONUM('-7', 'decimal(3)')", "-7"},
        {"STRTONUM('12.345', '0.00')", "error: Overflow error in function STRTONUM"},
        {"STRTONUM(' 42 ', 'INTEGER')", "42"},
        {"STRTONUM(' 42 ', 0)", "42"},
        {"STRTONUM('1.5e3', 'FLOAT')", "1500"},
        {"STRTONUM('1.5e3', 0.0)", "1500"},
        {"STRTONUM('1', 'DECIMAL(40,2)')", "error: STRTONUM: the result would need more than 38 digits"},
        {"STRTONUM('abc', 0)", "error: Invalid value of 1st argument for function STRTONUM with INTEGER"},
    });
}

TEST(sqlite, settings_are_per_connection)
{
    db d, other;
    EXPECT_EQ(d.eval("sqafn_config('overflow', 'null')"), "null");
    EXPECT_EQ(d.eval("EXP(710)"), "NULL");
    EXPECT_EQ(other.eval("EXP(710)"), "error: Overflow error in function EXP");
    EXPECT_EQ(d.eval("sqafn_config('overflow')"), "null");
    EXPECT_EQ(d.eval("MIDNIGHTSECONDS('23:59:60')"), "error: Invalid value of 1st argument for function MIDNIGHTSECONDS");
    EXPECT_EQ(d.eval("sqafn_config('leap_seconds', 'on')"), "on");
    EXPECT_EQ(d.eval("MIDNIGHTSECONDS('23:59:60')"), "86400");
    EXPECT_EQ(d.eval("sqafn_config('charset', 'sjis')"), "sjis");
    // A BLOB in Shift_JIS: the full-width blank 81 40 is trimmed by the multibyte form.
    EXPECT_EQ(d.eval("LTRIMS_M(x'814041')"), "x'41'");
    EXPECT_EQ(d.eval("sqafn_config('charset', 'latin1')"),
              "error: sqafn_config: charset is 'utf8', 'sjis' or 'eucjp'");
    EXPECT_EQ(d.eval("sqafn_config('colour', 'red')"),
              "error: sqafn_config: unknown setting 'colour' (overflow, leap_seconds, charset)");
}

TEST(sqlite, two_connections_in_two_threads_keep_their_settings)
{
    auto run = [](bool leap, bool overflow_null, std::string* failure) {
        db d;
        d.eval(std::string("sqafn_config('leap_seconds', '") + (leap ? "on" : "off") + "')");
        d.eval(std::string("sqafn_config('overflow', '") + (overflow_null ? "null" : "error") + "')");
        for (int i = 0; i < 2000 && failure->empty(); ++i) {
            std::string t = d.eval("MIDNIGHTSECONDS('23:59:60')");
            std::string want = leap ? "86400" : "error: Invalid value of 1st argument for function MIDNIGHTSECONDS";
            std::string o = d.eval("EXP(1000)");
            std::string want_o = overflow_null ? "NULL" : "error: Overflow error in function EXP";
            if (t != want) *failure = "leap " + std::to_string(leap) + ": " + t;
            else if (o != want_o) *failure = "overflow: " + o;
        }
    };
    std::string f1, f2;
    std::thread a(run, true, true, &f1), b(run, false, false, &f2);
    a.join();
    b.join();
    EXPECT_EQ(f1, "");
    EXPECT_EQ(f2, "");
}

// SQL literals of every argument type of the entry-point list, for the tests
// that call every function through SQLite: values of each kind that overflow,
// leap seconds, multibyte BLOBs that the character sets split differently,
// national data and EBCDIK texts among them, so that a call of any function
// can show what a setting of the connection changes.
#pragma once

#include <string>
#include <vector>

#include "entry_registry.hpp"

namespace sqafn_sqlite_test {

// The ideographic space U+3000 in UTF-8.
#define SQAFN_IDEO_SPACE "\xE3\x80\x80"

// The values of an argument of list type t, as SQL literals; the first two of
// each are ordinary ones.
inline const std::vector<std::string>& values_of(sqafn_registry::vtype t)
{
    using sqafn_registry::vtype;
    static const std::vector<std::string> floats = {"0.5",   "-2.5", "1000.0", "1e308", "-1e308",
                                                    "1e999", "710",  "2",      "0.0"};
    static const std::vector<std::string> integers = {
        "0", "1", "-1", "2", "31", "6", "2147483647", "-9", "12", "-2147483648", "3000000000"};
    static const std::vector<std::string> decimals = {"'9999999999999999999999999999999999999.5'",
                                                      "'-9999999999999999999999999999999999999.5'",
                                                      "'99999999999999999999999999999999999999'",
                                                      "'12.345'",
                                                      "'0.5'",
                                                      "2.5",
                                                      "7",
                                                      "'-0.5'"};
    static const std::vector<std::string> dates = {"'2024-03-09'", "'9999-12-31'", "'9999-12-20'",
                                                   "'0001-01-01'", "'2016-12-31'"};
    static const std::vector<std::string> times = {"'23:59:60'", "'12:00:00'", "'23:59:59'"};
    // Multibyte BLOBs that the character sets split differently, national
    // data, and EBCDIK texts (a timestamp, a leap second, a picture, numbers).
    static const std::vector<std::string> strings = {"'abc'",
                                                     "'  x '",
                                                     "x'82A041'",
                                                     "x'A4A2A4A2'",
                                                     "x'81403042'",
                                                     "x'824F'",
                                                     "x'41'",
                                                     "x'82'",
                                                     "x'8EB1'",
                                                     "x'E3808041'",
                                                     "x'30423044'",
                                                     "x'3046'",
                                                     "'9,999.99'",
                                                     "'1e999'",
                                                     "'9999-12-31 23:59:59'",
                                                     "'2000-06-30 23:59:60'",
                                                     "'" SQAFN_IDEO_SPACE "a'",
                                                     "x'F9F9F9F960F1F260F3F140F2F37AF5F97AF5F9'",
                                                     "x'F2F0F0F060F0F660F3F040F2F37AF5F97AF6F0'",
                                                     "x'F96BF9F9F94BF9F9'",
                                                     "x'F1C5F9F9F9'",
                                                     "x'F9F9F9F9F9F9F9F9F9F9F9'",
                                                     "'99999'",
                                                     "'99999999999'",
                                                     "x'4182A0'",
                                                     "x'A0'",
                                                     "x'A041'",
                                                     "x'30423000'",
                                                     "x'418140'"};
    static const std::vector<std::string> intervals = {"1", "100000000", "99991231235959",
                                                       "1000000", "'5'"};
    static const std::vector<std::string> named = {"'FLOAT'",        "'INTEGER'", "'DECIMAL(5,2)'",
                                                   "'DECIMAL(2,0)'", "1.5",       "7"};
    switch (t) {
    case vtype::FLOAT: return floats;
    case vtype::INTEGER: return integers;
    case vtype::DECIMAL: return decimals;
    case vtype::DATE: return dates;
    case vtype::TIME: return times;
    case vtype::INTERVAL: return intervals;
    case vtype::ANY: return named;
    default: return strings;
    }
}

} // namespace sqafn_sqlite_test

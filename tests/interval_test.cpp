// ADD_INTERVAL and INTERVAL_DATETIMES on ASCII and EBCDIK timestamp texts:
// calendar carries and clamps, leap seconds both ways, the order of argument
// checks, overflow through the host policy, and a randomised comparison of
// ADD_INTERVAL with <chrono> day counts plus seconds.
#include <chrono>
#include <random>

#include "harness.hpp"

using namespace sqatest;

namespace {

using add_fn = void (*)(const sqa_varchar*, const sqa_interval*, char*, const sqa_ind*,
                        const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using between_fn = void (*)(const sqa_varchar*, const sqa_varchar*, sqa_interval*, const sqa_ind*,
                            const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);

// The two text codes of the timestamp: every table runs through both forms.
struct text_form {
    // The name appears only in the failure traces. Index 0 of forms is the ASCII entry and index 1
    // the EBCDIK one, and some tests below pick an entry by that index, so the order matters.
    const char* name;
    add_fn add;
    between_fn between;
    bool ebcdik;
};

const text_form forms[] = {
    {"ASCII", p_f_sqa_faddinterval, p_f_sqa_fintervaldatetimes, false},
    {"EBCDIK", p_f_sqa_faddinterval_ebcdik, p_f_sqa_fintervaldatetimes_ebcdik, true},
};

// The EBCDIK codes of the characters a timestamp text is written with; test
// texts use no others except '/' and 'T', which stay malformed in both codes.
unsigned char to_ebcdik(char c)
{
    // The ten digit codes lie side by side in both sets, so an offset is enough: '7' becomes 0xF0
    // + 7 = 0xF7.
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(0xF0 + (c - '0'));
    switch (c) {
    case '-': return 0x60;
    case ' ': return 0x40;
    case ':': return 0x7A;
    case '/': return 0x61;
    case 'T': return 0xE3;
    // Letters inside malformed texts end up here and keep their ASCII code. The x of "2000-01-01
    // 00:0x:00" stays 0x78, outside the digit codes 0xF0 to 0xF9, so the text is malformed in the
    // EBCDIK form as well.
    default: return static_cast<unsigned char>(c);
    }
}

char from_ebcdik(unsigned char b)
{
    if (b >= 0xF0 && b <= 0xF9) return static_cast<char>('0' + (b - 0xF0));
    switch (b) {
    case 0x60: return '-';
    case 0x40: return ' ';
    case 0x7A: return ':';
    // No expected text contains a question mark, so a wrong or unwritten byte in an EBCDIK result,
    // such as 0xEE, makes the comparison fail instead of being mistaken for a digit or separator.
    default: return '?';
    }
}

std::string in_form(const text_form& f, std::string_view ascii)
{
    // The conversion replaces byte for byte, so a text keeps its length in either form and tests
    // of 18 or 20 bytes mean the same in both.
    std::string s(ascii);
    if (f.ebcdik)
        for (char& c : s) c = static_cast<char>(to_ebcdik(c));
    return s;
}

// The 19 bytes of a CHAR result read back as ASCII.
std::string timestamp_result(const text_form& f, const area& a)
{
    // A CHAR result carries no length field and no terminator, so the byte count has to be given
    // when the string is built.
    std::string s(reinterpret_cast<const char*>(a.data()), SQA_TIMESTAMP_LENGTH);
    if (f.ebcdik)
        for (char& c : s) c = from_ebcdik(static_cast<unsigned char>(c));
    return s;
}

// An interval from "+yyyymmddhhmmss" or "-yyyymmddhhmmss" (hex letters build
// nibbles above 9); sign_nibble and first_nibble override the defaults.
area ivl(std::string_view text, int sign_nibble = -1, unsigned first_nibble = 0)
{
    // The default of -1 means that the sign comes from the text. The test is for zero or more,
    // because 0x0 is itself an override that one of the tests uses.
    unsigned sign = sign_nibble >= 0 ? unsigned(sign_nibble) : text[0] == '-' ? 0xD : 0xC;
    // The packed form has 16 nibbles in 8 bytes: the leading one, 14 digits and the sign.
    // "+00000100000000", one month, becomes 00 00 00 10 00 00 00 0C. The text must therefore have
    // exactly 14 digits after its sign.
    std::vector<unsigned> n{first_nibble};
    for (char c : text.substr(1))
        n.push_back(c <= '9' ? unsigned(c - '0') : unsigned(c - 'A' + 10));
    n.push_back(sign);
    bytes b;
    // Nibbles are joined in pairs, the earlier one in the high half. With an odd number of nibbles
    // the loop would leave out the last one, which is the sign.
    for (size_t i = 0; i + 1 < n.size(); i += 2) b.push_back(uint8_t(n[i] << 4 | n[i + 1]));
    return area(b);
}

// An interval result as "+yyyymmddhhmmss"; a sign nibble other than 0xC or 0xD
// or a first nibble other than 0 shows up in the text.
std::string ivl_text(const area& a)
{
    const uint8_t* b = a.data();
    // Even positions are the high half of a byte and odd ones the low half, so nibble 0 is the top
    // of the first byte and nibble 15, the sign, the bottom of the eighth.
    auto nib = [b](int i) { return (i & 1) ? (b[i / 2] & 0xF) : (b[i / 2] >> 4); };
    std::string s;
    unsigned sign = nib(15);
    // An unexpected sign is spelled out as a number, so 0xF reads "?15" and cannot match an
    // expected text that starts with + or -.
    s += sign == 0xC ? "+" : sign == 0xD ? "-" : "?" + std::to_string(sign);
    if (nib(0) != 0) s += "[" + std::to_string(nib(0)) + "]";
    // Nibbles above 9 come out as letters, so a digit position that was filled wrongly is visible
    // in the failure message too.
    for (int i = 1; i < 15; ++i) s += char(nib(i) < 10 ? '0' + nib(i) : 'A' + nib(i) - 10);
    return s;
}

class interval : public host_test {};

// "2000-01-15" stands for "2000-01-15 00:00:00" in the tables.
std::string ts(std::string_view t)
{
    // The length alone decides: ten characters are taken for a date, and a text of another length
    // passes unchanged.
    return t.size() == 10 ? std::string(t) + " 00:00:00" : std::string(t);
}

// In the overflow table the expected text is a null pointer, because there is no result to
// compare. Such rows must not be given to expect_adds, which builds a string from that member.
struct add_row {
    const char* timestamp;
    const char* interval;
    const char* expected;
};

void expect_adds(const add_row* rows, size_t n)
{
    for (const auto& f : forms) {
        for (size_t i = 0; i < n; ++i) {
            const auto& r = rows[i];
            SCOPED_TRACE(std::string(f.name) + " " + r.timestamp + " + " + r.interval);
            // The result area is exactly as wide as the timestamp, and new areas are made for each
            // row and form, so a result left from an earlier row cannot make a later one pass.
            area t = vc(in_form(f, ts(r.timestamp))), iv = ivl(r.interval), res = char_result(19);
            EXPECT_TRUE(is_value(call(f.add, {&t, &iv}, res)));
            EXPECT_EQ(timestamp_result(f, res), ts(r.expected));
        }
    }
}

} // namespace

// The mixed row shows the order of steps. 2000-01-31 22:30:30 plus one year is 2001-01-31, and
// plus one month is clamped to 2001-02-28. The clock parts add up to 53:01:00, which is two days
// and 05:01:00. Those two days join the twelve of the interval, and fourteen days after 02-28 is
// 2001-03-14.
TEST_F(interval, add_moves_by_calendar_fields_with_carries_and_clamps)
{
    // Clamping twice is what separates 2001-03-28 from 2001-03-29: 2000-02-29 plus a year is cut
    // to 2001-02-28, and the month step then starts from day 28. Adding 13 months in one step
    // would keep the 29.
    const add_row rows[] = {
        // Month steps clamp the day to the month reached.
        {"2000-01-31", "+00000100000000", "2000-02-29"},
        {"2000-03-31", "-00000100000000", "2000-02-29"},
        {"2001-01-31", "+00000100000000", "2001-02-28"},
        {"2000-05-31", "+00000100000000", "2000-06-30"},
        // The day is clamped after the years and again after the months.
        {"2000-02-29 12:00:00", "+00010000000000", "2001-02-28 12:00:00"},
        {"2000-02-29 12:00:00", "+00010100000000", "2001-03-28 12:00:00"},
        {"2000-02-29", "+00040000000000", "2004-02-29"},
        // Months past a year boundary either way.
        {"2000-01-15", "+00001300000000", "2001-02-15"},
        {"2000-01-15", "-00001300000000", "1998-12-15"},
        {"2000-01-15", "+00002400000000", "2002-01-15"},
        {"2000-01-15", "-00000100000000", "1999-12-15"},
        {"2000-01-15", "-00001200000000", "1999-01-15"},
        {"2000-12-15", "+00001200000000", "2001-12-15"},
        {"2000-11-15", "+00000100000000", "2000-12-15"},
        {"2000-06-15", "-00009900000000", "1992-03-15"},
        {"2000-06-15", "+00009900000000", "2008-09-15"},
        // Seconds, minutes and hours carry into each other and into the days.
        {"1999-12-31 23:59:59", "+00000000000001", "2000-01-01 00:00:00"},
        {"2000-01-01 00:00:00", "-00000000000001", "1999-12-31 23:59:59"},
        {"2000-01-01 10:00:00", "-00000000990000", "1999-12-28 07:00:00"},
        {"2000-01-01 00:00:00", "+00000000999999", "2000-01-05 04:40:39"},
        {"2000-01-01 00:00:00", "-00000099999999", "1999-09-19 19:19:21"},
        // Days walk month by month.
        {"2000-02-28", "+00000002000000", "2000-03-01"},
        {"2000-01-30", "+00000002000000", "2000-02-01"},
        {"2000-01-31", "+00000001000000", "2000-02-01"},
        {"2000-03-03", "-00000003000000", "2000-02-29"},
        {"2000-03-03", "-00000005000000", "2000-02-27"},
        {"2000-03-01", "-00000001000000", "2000-02-29"},
        {"2000-01-01", "-00000001000000", "1999-12-31"},
        {"1999-12-31", "+00000001000000", "2000-01-01"},
        {"2000-01-01", "+00000099000000", "2000-04-09"},
        {"2000-04-09", "-00000099000000", "2000-01-01"},
        {"2000-12-25", "+00000099000000", "2001-04-03"},
        // All groups at once, and a zero interval.
        {"2000-01-31 22:30:30", "+00010112303030", "2001-03-14 05:01:00"},
        {"2001-03-14 05:01:00", "-00010112303030", "2000-01-31 22:30:30"},
        {"2024-03-09 23:59:07", "+00000000000000", "2024-03-09 23:59:07"},
        {"2024-03-09 23:59:07", "-00000000000000", "2024-03-09 23:59:07"},
        // The range ends are reachable.
        {"0001-01-01 00:00:01", "-00000000000001", "0001-01-01 00:00:00"},
        {"9999-12-31 23:59:58", "+00000000000001", "9999-12-31 23:59:59"},
        {"0001-01-01", "+99980000000000", "9999-01-01"},
        {"9999-12-31", "-99980000000000", "0001-12-31"},
    };
    expect_adds(rows, std::size(rows));
}

// Of the signs tried, 0xD alone subtracts; 0xC, 0xF, 0xA and 0x0 add. The nibble before the four
// year digits must have no effect: read as a further digit, a 9 there would mean 90000 years and
// an overflow.
TEST_F(interval, add_reads_the_sign_nibble_alone_and_ignores_the_first_nibble)
{
    struct row {
        int sign_nibble;
        unsigned first_nibble;
        const char* expected;
    } rows[] = {
        {0xC, 0, "2000-01-02"},   {0xF, 0, "2000-01-02"}, {0xA, 0, "2000-01-02"},
        {0x0, 0, "2000-01-02"},   {0xD, 0, "1999-12-31"}, {0xC, 9, "2000-01-02"},
        {0xD, 0xF, "1999-12-31"},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(f.name) + " sign " + std::to_string(r.sign_nibble) +
                         " first " + std::to_string(r.first_nibble));
            area t = vc(in_form(f, ts("2000-01-01"))), res = char_result(19);
            // A single day is enough to tell the cases apart, since it leads to 2000-01-02 when
            // added and to 1999-12-31 when subtracted.
            area iv = ivl("+00000001000000", r.sign_nibble, r.first_nibble);
            EXPECT_TRUE(is_value(call(f.add, {&t, &iv}, res)));
            EXPECT_EQ(timestamp_result(f, res), ts(r.expected));
        }
    }
}

// A two-digit group counts ten times its first nibble plus its second. 0xA0 in the days is 100
// days, which leads from 2000-01-01 to 2000-04-10. 0xFF in the hours is 15 * 10 + 15 = 165 hours,
// or 6 days and 21 hours, so subtracting it gives 1999-12-25 03:00:00.
TEST_F(interval, add_counts_a_non_decimal_interval_nibble_by_its_value)
{
    // The interval is not validated; a nibble of 0xA counts as ten, and the
    // result is still a valid timestamp written within its 19 bytes.
    const add_row rows[] = {
        {"2000-01-01", "+000000A0000000", "2000-04-10"},
        {"2000-01-01", "+0000000000000F", "2000-01-01 00:00:15"},
        {"2000-01-01", "-00000000FF0000", "1999-12-25 03:00:00"},
    };
    expect_adds(rows, std::size(rows));
}

// The two groups of rows differ in the interval's seconds. 23:59:60 plus one minute starts from
// second 59 and ends at 00:00:59 the next day. 23:59:60 plus one second makes 61, which leaves 1
// and carries a minute, so it ends at 00:00:01. 23:59:61 minus one second makes 60, which leaves 0
// and still carries forward although the interval is negative.
TEST_F(interval, add_with_leap_seconds_allowed)
{
    // Without this switch the rows starting at second 60 or 61 would be refused as an invalid
    // first argument, as the next test shows.
    sqa_host_set_leap_seconds(1);
    const add_row rows[] = {
        // With no seconds to add, a leap second reads as 59 and carries nothing.
        {"2000-06-30 23:59:60", "+00000000000000", "2000-06-30 23:59:59"},
        {"2000-06-30 23:59:61", "+00000000000000", "2000-06-30 23:59:59"},
        {"2000-06-30 23:59:60", "+00000000000100", "2000-07-01 00:00:59"},
        {"2000-06-30 23:59:61", "-00000001000000", "2000-06-29 23:59:59"},
        // With seconds, the sum is reduced modulo 60.
        {"2000-06-30 23:59:60", "+00000000000001", "2000-07-01 00:00:01"},
        {"2000-06-30 23:59:61", "-00000000000001", "2000-07-01 00:00:00"},
        {"2000-06-30 23:59:60", "-00000000000002", "2000-06-30 23:59:58"},
        {"2000-06-30 23:59:59", "+00000000000001", "2000-07-01 00:00:00"},
    };
    expect_adds(rows, std::size(rows));
}

TEST_F(interval, add_refuses_a_leap_second_unless_the_host_allows_it)
{
    for (const auto& f : forms) {
        for (int allow : {0, 1}) {
            SCOPED_TRACE(std::string(f.name) + (allow ? " allowed" : " not allowed"));
            sqa_host_set_leap_seconds(allow);
            area t = vc(in_form(f, "2000-06-30 23:59:60")), iv = ivl("+00000000000001");
            area res = char_result(19);
            auto o = call(f.add, {&t, &iv}, res);
            if (allow) {
                EXPECT_TRUE(is_value(o));
            } else {
                EXPECT_TRUE(
                    is_failure(o, "Invalid value of 1st argument for function ADD_INTERVAL"));
                // 0xEE is what the result area held before the call, so 19 such bytes mean that a
                // refused call wrote nothing. The other tests of failures and nulls use the same
                // check.
                EXPECT_EQ(res.content(), bytes(19, 0xEE));
            }
            // 62 is never a second.
            area t62 = vc(in_form(f, "2000-06-30 23:59:62"));
            // This runs with the switch in both positions, which shows that it admits the seconds
            // 60 and 61 and does not turn off the range check.
            EXPECT_TRUE(is_failure(call(f.add, {&t62, &iv}, res),
                                   "Invalid value of 1st argument for function ADD_INTERVAL"));
        }
    }
}

TEST_F(interval, add_refuses_timestamps_not_in_the_exact_text_form)
{
    // The texts up to the empty one break the form, by length, separator or a character that is no
    // digit. From "2001-02-29" on the form is right and the value is impossible. 1900 is no leap
    // year, since it divides by 100 but not by 400. The last text relies on leap seconds being
    // off, which this test does not set itself.
    const char* texts[] = {
        "2000-01-01 00:00:0",   // 18 bytes
        "2000-01-01 00:00:000", // 20 bytes
        " 2000-01-01 00:00:00", // surrounding blanks are not trimmed
        "2000-01-01 00:00:00 ", "2000/01/01 00:00:00", "2000-01-01T00:00:00",
        "2000-01-01 00-00-00",  "2000-01-01 00:00 00", "20a0-01-01 00:00:00",
        "2000-01-01 00:0x:00",  "2000-01- 1 00:00:00", "",
        "2001-02-29 00:00:00", // the date must exist
        "1900-02-29 00:00:00",  "2000-04-31 00:00:00", "2000-00-10 00:00:00",
        "2000-13-10 00:00:00",  "2000-01-00 00:00:00", "0000-01-01 00:00:00",
        "2000-01-01 24:00:00", // and the time be valid
        "2000-01-01 23:60:00",  "2000-01-01 23:59:60",
    };
    for (const auto& f : forms) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(f.name) + " [" + text + "]");
            // The interval is zero, so no overflow can arise and the timestamp is the one possible
            // cause of the failure.
            area t = vc(in_form(f, text)), iv = ivl("+00000000000000"), res = char_result(19);
            EXPECT_TRUE(is_failure(call(f.add, {&t, &iv}, res),
                                   "Invalid value of 1st argument for function ADD_INTERVAL"));
            EXPECT_EQ(res.content(), bytes(19, 0xEE));
        }
    }
    // A length field that does not say 19 is refused whatever follows it, and
    // each form refuses the other form's code values.
    for (int16_t len : {int16_t(-1), int16_t(-19), int16_t(0), int16_t(18), int16_t(20)}) {
        // The bytes behind the length field are a valid timestamp, so the length must be what is
        // refused. The value -19 would get through a check that dropped the sign.
        SCOPED_TRACE(len);
        area t = vc_head(len, "2000-01-01 00:00:00"), iv = ivl("+00000000000000");
        area res = char_result(19);
        EXPECT_TRUE(is_failure(call(p_f_sqa_faddinterval, {&t, &iv}, res),
                               "Invalid value of 1st argument for function ADD_INTERVAL"));
    }
    // The two forms share no code for a digit or separator: ASCII digits are 0x30 to 0x39 and
    // EBCDIK digits 0xF0 to 0xF9. The texts have the right length and a real date, so the refusal
    // comes from the codes alone.
    area ascii = vc("2000-01-01 00:00:00"), ebcdik = vc(in_form(forms[1], "2000-01-01 00:00:00"));
    area iv = ivl("+00000000000000"), res = char_result(19);
    EXPECT_TRUE(is_failure(call(p_f_sqa_faddinterval_ebcdik, {&ascii, &iv}, res),
                           "Invalid value of 1st argument for function ADD_INTERVAL"));
    EXPECT_TRUE(is_failure(call(p_f_sqa_faddinterval, {&ebcdik, &iv}, res),
                           "Invalid value of 1st argument for function ADD_INTERVAL"));
}

TEST_F(interval, add_overflow_follows_the_host_policy)
{
    // The rows leave the range through different fields. 9999-12-31 plus 24 hours passes the end
    // by a carry into the days, and 0001-12-31 minus one year reaches year 0. The rows from 5000
    // go far outside, to 14999 and to -4999, where a year no longer fits four digits.
    const add_row rows[] = {
        {"9999-12-31 23:59:59", "+00000000000001", nullptr},
        {"9999-12-31", "+00000001000000", nullptr},
        {"9999-12-31", "+00000000240000", nullptr},
        {"9999-12-01", "+00000100000000", nullptr},
        {"9999-01-01", "+00010000000000", nullptr},
        {"0001-01-01 00:00:00", "-00000000000001", nullptr},
        {"0001-01-01", "-00000100000000", nullptr},
        {"0001-01-01", "-00000001000000", nullptr},
        {"0001-12-31", "-00010000000000", nullptr},
        {"5000-01-01", "+99990000000000", nullptr},
        {"5000-01-01", "-99990000000000", nullptr},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            for (int as_error : {1, 0}) {
                SCOPED_TRACE(std::string(f.name) + " " + r.timestamp + " + " + r.interval +
                             (as_error ? " (error)" : " (null)"));
                // The reset puts the call counter back, so the count of one below belongs to this
                // case. The policy is set after it, because a reset could otherwise undo the
                // choice.
                sqa_host_reset();
                sqa_host_set_overflow_error(as_error);
                area t = vc(in_form(f, ts(r.timestamp))), iv = ivl(r.interval);
                area res = char_result(19);
                auto o = call(f.add, {&t, &iv}, res);
                // Under the error policy the indicator is expected to be -1 along with the
                // message, unlike an invalid argument, where the check is made without that value.
                if (as_error)
                    EXPECT_TRUE(is_failure(o, "Overflow error in function ADD_INTERVAL", -1));
                else
                    EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
                // The host is asked once under either policy, since its answer is what decides
                // between the error and the null.
                EXPECT_EQ(sqa_host_overflow_calls(), 1u);
                EXPECT_EQ(res.content(), bytes(19, 0xEE));
            }
        }
    }
}

// The first call lands exactly on the last second of the range, which is still a value. The second
// fails on a date that does not exist, and an invalid argument must not be reported to the host as
// an overflow.
TEST_F(interval, add_asks_the_policy_only_on_overflow)
{
    area t = vc("9999-12-31 23:59:58"), iv = ivl("+00000000000001"), res = char_result(19);
    EXPECT_TRUE(is_value(call(p_f_sqa_faddinterval, {&t, &iv}, res)));
    area bad = vc("2001-02-29 00:00:00");
    EXPECT_FALSE(is_value(call(p_f_sqa_faddinterval, {&bad, &iv}, res)));
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

TEST_F(interval, a_null_argument_gives_a_null_result_before_any_check)
{
    for (const auto& f : forms) {
        // Null means any negative indicator, down to -32768, the lowest 16-bit value, and it may
        // belong to either argument. In the pairs with a zero the other argument alone is null.
        for (auto inds : {std::vector<sqa_ind>{-1, 0}, {0, -1}, {-2, -2}, {0, -32768}}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(inds[0]) + " " +
                         std::to_string(inds[1]));
            // This text would be refused if it were looked at, so a null outcome proves that the
            // indicators are tested first. For the pair {0, -1} the malformed argument is not even
            // the null one.
            area bad = vc("not a timestamp"), iv = ivl("+00000000000000"), res = char_result(19);
            EXPECT_TRUE(is_null(call(f.add, {&bad, &iv}, res, inds)));
            EXPECT_EQ(res.content(), bytes(19, 0xEE));
            area good = vc(in_form(f, "2000-01-01 00:00:00")), out(8);
            EXPECT_TRUE(is_null(call(f.between, {&bad, &good}, out, inds)));
            EXPECT_TRUE(is_null(call(f.between, {&good, &bad}, out, inds)));
            EXPECT_EQ(out.content(), bytes(8, 0xEE));
        }
        // A positive indicator is not null.
        area t = vc(in_form(f, "2000-01-01 00:00:00")), iv = ivl("+00000000000001");
        area res = char_result(19);
        EXPECT_TRUE(is_value(call(f.add, {&t, &iv}, res, {1, 7})));
    }
}

// 2024-07-15 08:30:00 minus 2020-02-29 17:45:30 borrows in four fields. Seconds: 0 - 30 gives 30.
// Minutes: 29 - 45 gives 44. Hours: 7 - 17 gives 14. Days: 14 - 29 is -15, and the 29 days of
// February 2020 make it 14. Months: 6 - 2 leaves 4, and the years leave 4. When the first
// timestamp is the earlier one, the digits are those of the swapped pair and the sign is minus.
TEST_F(interval, between_subtracts_field_by_field_with_borrows)
{
    struct row {
        const char* first;
        const char* second;
        const char* expected;
    } rows[] = {
        {"2000-03-01", "2000-01-31", "+00000101000000"},
        {"2000-01-31", "2000-03-01", "-00000101000000"},
        {"2000-01-01 00:00:00", "1999-12-31 23:59:59", "+00000000000001"},
        {"1999-12-31 23:59:59", "2000-01-01 00:00:00", "-00000000000001"},
        {"2024-03-09 23:59:07", "2024-03-09 23:59:07", "+00000000000000"},
        {"2000-03-30 00:00:00", "2000-02-29 12:00:00", "+00000100120000"},
        {"9999-12-31 23:59:59", "0001-01-01 00:00:00", "+99981130235959"},
        {"0001-01-01 00:00:00", "9999-12-31 23:59:59", "-99981130235959"},
        // The day borrow counts the days of the subtrahend's month.
        {"2001-03-01", "2001-02-28", "+00000001000000"},
        {"2000-03-01", "2000-02-28", "+00000002000000"},
        {"2000-03-01", "2000-02-01", "+00000100000000"},
        {"2000-05-01", "2000-04-30", "+00000001000000"},
        {"2000-02-01", "2000-01-31", "+00000001000000"},
        {"2001-01-30", "2000-01-31", "+00001130000000"},
        // Each field borrows from the next.
        {"2001-01-01 00:00:00", "2000-12-31 23:59:59", "+00000000000001"},
        {"2000-01-01 00:00:00", "1999-01-01 00:00:01", "+00001130235959"},
        {"2024-07-15 08:30:00", "2020-02-29 17:45:30", "+00040414144430"},
        {"2000-06-15 12:00:00", "2000-06-15 11:59:59", "+00000000000001"},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(f.name) + " " + r.first + " - " + r.second);
            area a = vc(in_form(f, ts(r.first))), b = vc(in_form(f, ts(r.second))), res(8);
            EXPECT_TRUE(is_value(call(f.between, {&a, &b}, res)));
            EXPECT_EQ(ivl_text(res), r.expected);
        }
    }
    // The widest difference, 9998 years and some months, fits the four year digits, so this
    // function has no reason to ask the policy.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// 2000-01-01 00:00:00 minus 23:59:61 shows why 61 is lowered: 0 - 61 + 60 is still -1 after one
// borrow, while 0 - 59 + 60 gives 1. Against second 1 no lowering is needed, as 1 - 61 + 60 is 0.
// A minuend's 61 stays whole, so a result can hold 61 in its seconds.
TEST_F(interval, between_with_leap_seconds)
{
    sqa_host_set_leap_seconds(1);
    struct row {
        const char* first;
        const char* second;
        const char* expected;
    } rows[] = {
        // A minuend's leap second counts as such.
        {"1999-12-31 23:59:61", "1999-12-31 23:59:00", "+00000000000061"},
        {"1999-12-31 23:59:60", "1999-12-31 23:59:59", "+00000000000001"},
        {"1999-12-31 23:59:61", "1999-12-31 23:59:60", "+00000000000001"},
        // A subtrahend's 61 against a second 0 counts as 59, so the result
        // still fits the interval's seconds.
        {"2000-01-01 00:00:00", "1999-12-31 23:59:61", "+00000000000001"},
        {"1999-12-31 23:59:61", "2000-01-01 00:00:00", "-00000000000001"},
        {"2000-01-01 00:01:00", "2000-01-01 00:00:61", "+00000000000001"},
        {"2000-01-01 00:00:00", "1999-12-31 23:58:61", "+00000000000101"},
        // A subtrahend's 60 needs only the one borrow.
        {"2000-01-01 00:00:00", "1999-12-31 23:59:60", "+00000000000000"},
        {"2000-01-01 00:00:01", "1999-12-31 23:59:61", "+00000000000000"},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(f.name) + " " + r.first + " - " + r.second);
            area a = vc(in_form(f, r.first)), b = vc(in_form(f, r.second)), res(8);
            EXPECT_TRUE(is_value(call(f.between, {&a, &b}, res)));
            EXPECT_EQ(ivl_text(res), r.expected);
        }
    }
    // Without the flag the same texts are invalid arguments.
    sqa_host_set_leap_seconds(0);
    // The leap second is tried in both positions. The message names the position in the call, even
    // though the earlier timestamp is the one subtracted.
    area leap = vc("1999-12-31 23:59:61"), plain = vc("2000-01-01 00:00:00"), res(8);
    EXPECT_TRUE(is_failure(call(p_f_sqa_fintervaldatetimes, {&leap, &plain}, res),
                           "Invalid value of 1st argument for function INTERVAL_DATETIMES"));
    EXPECT_TRUE(is_failure(call(p_f_sqa_fintervaldatetimes, {&plain, &leap}, res),
                           "Invalid value of 2nd argument for function INTERVAL_DATETIMES"));
}

// The checks run in the order form of the first, form of the second, date of the first, date of
// the second. The pair of an impossible date and a malformed text proves it: the second argument
// is blamed although the first is wrong as well. With two malformed texts, or two impossible
// values, the first is blamed.
TEST_F(interval, between_checks_both_forms_before_either_date)
{
    const char* first_bad = "Invalid value of 1st argument for function INTERVAL_DATETIMES";
    const char* second_bad = "Invalid value of 2nd argument for function INTERVAL_DATETIMES";
    const char* good = "2000-01-01 00:00:00";
    const char* bad_date = "2001-02-29 00:00:00";
    const char* bad_time = "2000-01-01 00:61:00";
    const char* malformed = "2000-01-01T00:00:00";
    const char* too_short = "2000-01-01";
    struct row {
        const char* first;
        const char* second;
        const char* message;
    } rows[] = {
        {malformed, good, first_bad},      {good, malformed, second_bad},
        {malformed, malformed, first_bad}, {bad_date, malformed, second_bad},
        {bad_time, too_short, second_bad}, {malformed, bad_date, first_bad},
        {bad_date, good, first_bad},       {good, bad_date, second_bad},
        {bad_date, bad_time, first_bad},   {good, bad_time, second_bad},
        {too_short, good, first_bad},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(f.name) + " [" + r.first + "] [" + r.second + "]");
            // The texts are passed without ts, which would complete the ten characters of
            // too_short to a valid midnight and so remove the error being tested.
            area a = vc(in_form(f, r.first)), b = vc(in_form(f, r.second)), res(8);
            EXPECT_TRUE(is_failure(call(f.between, {&a, &b}, res), r.message));
            EXPECT_EQ(res.content(), bytes(8, 0xEE));
        }
    }
    area a = vc_head(-5, good), b = vc(good), res(8);
    EXPECT_TRUE(is_failure(call(p_f_sqa_fintervaldatetimes, {&a, &b}, res), first_bad));
    EXPECT_TRUE(is_failure(call(p_f_sqa_fintervaldatetimes, {&b, &a}, res), second_bad));
}

// ADD_INTERVAL with days, hours, minutes and seconds only is plain arithmetic
// on a count of seconds: compare it with <chrono> on random timestamps over the
// whole range, overflows at both ends included.
TEST_F(interval, add_of_days_and_clock_fields_matches_chrono_seconds)
{
    using namespace std::chrono;
    const sys_days lowest = year_month_day{year{1}, January, day{1}};
    const sys_days highest = year_month_day{year{9999}, December, day{31}};
    const int64_t first_second = sys_seconds(lowest).time_since_epoch().count();
    // The highest day counts up to its last second, 23:59:59, hence the 86399. Both bounds are
    // themselves valid results.
    const int64_t last_second = sys_seconds(highest).time_since_epoch().count() + 86399;

    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 rng(20261222);
    std::uniform_int_distribution<int> any_day(lowest.time_since_epoch().count(),
                                               highest.time_since_epoch().count());
    std::uniform_int_distribution<int> edge_day(-3, 3), second_of_day(0, 86399), group(0, 99);
    // With the policy set to null, an overflow is recognised by its indicator, and no message has
    // to be compared.
    sqa_host_set_overflow_error(0);
    int overflows = 0;
    for (int i = 0; i < 60000; ++i) {
        const text_form& f = forms[i % 2];
        // One case in eight starts within days of either end of the range.
        int d = any_day(rng);
        // The shift by 3 and the random -3 to 3 give a start between the first day and six days
        // after it; the next line mirrors this at the other end. The start itself thus stays
        // within the range, and it is the interval that leads out.
        if (i % 8 == 1) d = lowest.time_since_epoch().count() + 3 + edge_day(rng);
        if (i % 8 == 5) d = highest.time_since_epoch().count() - 3 + edge_day(rng);
        int64_t start = int64_t(d) * 86400 + second_of_day(rng);
        int dd = group(rng), hh = group(rng), mm = group(rng), ss = group(rng);
        bool negative = rng() & 1;
        // Years and months are left at zero, because their length in seconds is not constant. With
        // 99 in the four remaining groups this is 8916039 seconds, a little over 103 days.
        int64_t moved = ((int64_t(dd) * 24 + hh) * 60 + mm) * 60 + ss;
        int64_t target = start + (negative ? -moved : moved);

        auto format = [](int64_t s) {
            sys_seconds t{std::chrono::seconds{s}};
            // Rounding down matters before 1970, where the count is negative. For -1 the day is
            // 1969-12-31 and the rest is 86399 seconds, 23:59:59. Truncation toward zero would
            // give 1970-01-01 and a negative clock.
            sys_days day = floor<days>(t);
            year_month_day ymd{day};
            hh_mm_ss<std::chrono::seconds> clock{t - day};
            char buf[32];
            std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02lld", int(ymd.year()),
                          unsigned(ymd.month()), unsigned(ymd.day()), long(clock.hours().count()),
                          long(clock.minutes().count()), (long long)clock.seconds().count());
            return std::string(buf);
        };
        // Sixteen bytes hold the sign, six zeros for years and months, eight digits and the
        // terminator.
        char iv_text[16];
        std::snprintf(iv_text, sizeof iv_text, "%c000000%02d%02d%02d%02d", negative ? '-' : '+', dd,
                      hh, mm, ss);
        std::string from = format(start);
        SCOPED_TRACE(std::string(f.name) + " " + from + " + " + iv_text);
        area t = vc(in_form(f, from)), iv = ivl(iv_text), res = char_result(19);
        auto o = call(f.add, {&t, &iv}, res);
        // The target is formatted in the other branch only, where its year has four digits. The
        // assertions stop at the first mismatch, so one fault does not print thousands of
        // messages.
        if (target < first_second || target > last_second) {
            ++overflows;
            ASSERT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
        } else {
            ASSERT_TRUE(is_value(o));
            ASSERT_EQ(timestamp_result(f, res), format(target));
        }
    }
    EXPECT_GT(overflows, 0); // the edge cases do reach past both ends
}

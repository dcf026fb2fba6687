// INSERTSTR, INSERTSTR_LONG, REPLACE (two and three arguments) and REPLACE_LONG
// in the single-byte, multibyte (UTF-8, Shift_JIS, EUC-JP), UTF-16 and national
// forms: values, bounds and length limits at the limit and one past it, the
// capacity checks, nulls, a host that misreports character lengths, and a
// randomised comparison with a plain code-point reference.
#include <algorithm>
#include <climits>
#include <random>
#include <string>

#include "string_edit_support.hpp"

using namespace sqatest;
using namespace edit_text;

namespace {

using insert_fn = void (*)(const sqa_string*, const int32_t*, const int32_t*, const sqa_varchar*,
                           sqa_string*, const sqa_ind*, const sqa_ind*, const sqa_ind*,
                           const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using insert_long_fn = void (*)(const sqa_string*, const int32_t*, const int32_t*,
                                const sqa_varchar*, sqa_varchar*, const sqa_ind*, const sqa_ind*,
                                const sqa_ind*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                                sqa_message*);
using replace_fn = void (*)(const sqa_string*, const sqa_varchar*, const sqa_varchar*, sqa_string*,
                            const sqa_ind*, const sqa_ind*, const sqa_ind*, sqa_ind*, char*, void*,
                            void*, sqa_message*);
using replace_long_fn = void (*)(const sqa_string*, const sqa_varchar*, const sqa_varchar*,
                                 sqa_varchar*, const sqa_ind*, const sqa_ind*, const sqa_ind*,
                                 sqa_ind*, char*, void*, void*, sqa_message*);
using replaced_fn = void (*)(const sqa_string*, const sqa_varchar*, sqa_string*, const sqa_ind*,
                             const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);

// One form of the family under one server character set.
struct variant {
    // Goes into the SCOPED_TRACE text only. Where a test has to tell two forms apart it looks at
    // unit or compares the address with &U16, so rows must point at the namespace-scope objects
    // below and not at copies of them.
    const char* name;
    // The insert_replace class hands this to the host before a call. It is part of the variant
    // because the same _m functions are listed three times and the same _n functions three times,
    // and for those the character set alone decides where characters start or which blank pads.
    unsigned short server_charset;
    // The division rounds down: D = 7 gives B = 7 with unit 1 and B = 3 with unit 2. The tests
    // also take unit == 2 as the sign that their data must be built from two-byte characters.
    int unit;  // bytes per character bound: B = D / unit
    // A multiple of unit in every variant (255 of 1, 510 and 254 of 2), so a string of whole
    // characters can reach the limit exactly, which replace_limits_the_from_and_to_strings relies
    // on.
    int limit; // longest from- and to-string in bytes
    // The five pointer types all differ in their parameter lists, so a variant that lists its
    // functions in another order does not compile. A function of the wrong form, say _c in an _m
    // variant, has the same type and does compile, so check the suffixes by eye.
    insert_fn insertstr;
    insert_long_fn insertstrlong;
    replace_fn replace;
    replaced_fn replaced;
    replace_long_fn replacelong;
};

// The server set is UTF-8 although this form counts bytes. That lets the tables show a cut inside
// a character: position 2 of "a" E_ACUTE "b" is the lead byte C3, and replacing it with X leaves
// the trail byte A9 in the result.
const variant C{"_c",
                SQA_CHARSET_UTF8,
                1,
                255,
                p_f_sqa_finsertstr_c,
                p_f_sqa_finsertstrlong_c,
                p_f_sqa_freplace_c,
                p_f_sqa_freplaced_c,
                p_f_sqa_freplacelong_c};
// The same five functions as in M_SJIS and M_EUC. Expected values differ between the three only
// through the server set, so it has to be set anew whenever a test moves from one to another.
const variant M_UTF8{"_m UTF-8",
                     SQA_CHARSET_UTF8,
                     1,
                     255,
                     p_f_sqa_finsertstr_m,
                     p_f_sqa_finsertstrlong_m,
                     p_f_sqa_freplace_m,
                     p_f_sqa_freplaced_m,
                     p_f_sqa_freplacelong_m};
// Shift_JIS is worth its own variant because a trail byte can equal an ASCII character: the second
// byte of FULL_A_SJIS is 60, the code of the backquote, and a search by bytes would find it there.
const variant M_SJIS{"_m Shift_JIS",
                     SQA_CHARSET_SJIS,
                     1,
                     255,
                     p_f_sqa_finsertstr_m,
                     p_f_sqa_finsertstrlong_m,
                     p_f_sqa_freplace_m,
                     p_f_sqa_freplaced_m,
                     p_f_sqa_freplacelong_m};
// EUC-JP brings characters of three bytes, KANJI3_EUC, and trail bytes from the same range as lead
// bytes, so that two neighbouring characters can contain a third one across their border.
const variant M_EUC{"_m EUC-JP",
                    euc_jp,
                    1,
                    255,
                    p_f_sqa_finsertstr_m,
                    p_f_sqa_finsertstrlong_m,
                    p_f_sqa_freplace_m,
                    p_f_sqa_freplaced_m,
                    p_f_sqa_freplacelong_m};
// A surrogate pair is one character for start and n, while B is still D / 2: the four bytes of
// SMILE16 take up two of the B positions but count as one when the run is located.
const variant U16{"_c_utf16",
                  SQA_CHARSET_UTF8,
                  2,
                  510,
                  p_f_sqa_finsertstr_c_utf16,
                  p_f_sqa_finsertstrlong_c_utf16,
                  p_f_sqa_freplace_c_utf16,
                  p_f_sqa_freplaced_c_utf16,
                  p_f_sqa_freplacelong_c_utf16};
// National data under the three server sets: the national blank is 81 40
// (Shift_JIS), 30 00 (UTF-8 server) or A1 A1 (EUC).
const variant N{"_n Shift_JIS",
                SQA_CHARSET_SJIS,
                2,
                254,
                p_f_sqa_finsertstr_n,
                p_f_sqa_finsertstrlong_n,
                p_f_sqa_freplace_n,
                p_f_sqa_freplaced_n,
                p_f_sqa_freplacelong_n};
// Takes the same character data as N. In the INSERTSTR table just the padding differs, 30 00 here
// against 81 40 there.
const variant N_UTF8{"_n UTF-8",
                     SQA_CHARSET_UTF8,
                     2,
                     254,
                     p_f_sqa_finsertstr_n,
                     p_f_sqa_finsertstrlong_n,
                     p_f_sqa_freplace_n,
                     p_f_sqa_freplaced_n,
                     p_f_sqa_freplacelong_n};
const variant N_EUC{"_n EUC-JP",
                    euc_jp,
                    2,
                    254,
                    p_f_sqa_finsertstr_n,
                    p_f_sqa_finsertstrlong_n,
                    p_f_sqa_freplace_n,
                    p_f_sqa_freplaced_n,
                    p_f_sqa_freplacelong_n};

// One variant for each form. The Shift_JIS and EUC variants are left out because they share their
// functions with M_UTF8 and N; tests of bounds, nulls and capacities, which do not hang on the
// character set, loop over this list.
const variant* const main_variants[] = {&C, &M_UTF8, &U16, &N};

// The tests tell failures apart by these texts, including which argument is named, so a check made
// in another order shows up as the wrong message.
const std::string insert_2nd = "Invalid value of 2nd argument for function INSERTSTR";
const std::string insert_3rd = "Invalid value of 3rd argument for function INSERTSTR";
const std::string insert_too_long =
    "Result data too long for returned data type in function INSERTSTR";
// The long forms name themselves in their messages, so a long function that passed on a failure of
// the short one unchanged would be noticed.
const std::string insertl_2nd = "Invalid value of 2nd argument for function INSERTSTR_LONG";
const std::string insertl_3rd = "Invalid value of 3rd argument for function INSERTSTR_LONG";
const std::string insertl_too_long =
    "Result data too long for returned data type in function INSERTSTR_LONG";
// These serve the two-argument form as well: its failures carry the same function name, and its
// from-string is also the 2nd argument.
const std::string replace_2nd = "Invalid value of 2nd argument for function REPLACE";
const std::string replace_3rd = "Invalid value of 3rd argument for function REPLACE";
const std::string replace_too_long =
    "Result data too long for returned data type in function REPLACE";
const std::string replacel_2nd = "Invalid value of 2nd argument for function REPLACE_LONG";
const std::string replacel_3rd = "Invalid value of 3rd argument for function REPLACE_LONG";
const std::string replacel_too_long =
    "Result data too long for returned data type in function REPLACE_LONG";

// Gives each SQL function one helper that selects the server set, lays the plain values out as
// argument areas and makes the call. The caller makes the result area first, which fixes the
// capacity, and reads the value from it afterwards; the returned outcome tells whether it is a
// value, a null or a failure. The argument areas live just for the call.
class insert_replace : public edit_fixture {
public:
    // The server set is host state that stays until it is set again. A test that goes to call() or
    // to the function pointers directly has to call this first, or it runs under the set of the
    // variant before.
    void use(const variant& v) { sqa_host_set_server_charset(v.server_charset); }

    // d is the defined length D and may be larger than s. It decides which start and n are
    // accepted, while the actual length of s decides where padding begins.
    outcome insert(const variant& v, const std::string& s, int d, int start, int n,
                   const std::string& t, area& res)
    {
        use(v);
        area sa = str(s, d), st = i32(start), na = i32(n), ta = vc(t);
        return call(v.insertstr, {&sa, &st, &na, &ta}, res);
    }
    // Takes the same arguments as insert, so one table row can drive both; res must be a varchar
    // area here, not a string area.
    outcome insert_long(const variant& v, const std::string& s, int d, int start, int n,
                        const std::string& t, area& res)
    {
        use(v);
        area sa = str(s, d), st = i32(start), na = i32(n), ta = vc(t);
        return call(v.insertstrlong, {&sa, &st, &na, &ta}, res);
    }
    // There is no parameter for the defined length, since no expectation about REPLACE in the
    // tables depends on it.
    outcome replace(const variant& v, const std::string& s, const std::string& from,
                    const std::string& to, area& res)
    {
        use(v);
        area sa = str(s), fa = vc(from), ta = vc(to);
        return call(v.replace, {&sa, &fa, &ta}, res);
    }
    outcome replace_long(const variant& v, const std::string& s, const std::string& from,
                         const std::string& to, area& res)
    {
        use(v);
        area sa = str(s), fa = vc(from), ta = vc(to);
        return call(v.replacelong, {&sa, &fa, &ta}, res);
    }
    // The two-argument form has a function of its own, with one argument and one indicator fewer,
    // so it cannot be reached through replace with an empty to-string.
    outcome replaced(const variant& v, const std::string& s, const std::string& from, area& res)
    {
        use(v);
        area sa = str(s), fa = vc(from);
        return call(v.replaced, {&sa, &fa}, res);
    }
};

// ---- INSERTSTR and INSERTSTR_LONG -----------------------------------------------

struct insert_row {
    const variant* v;
    std::string s;
    // Must be large enough for start as well as for s: "abc" with start 6 needs a D of at least 6
    // in the single-byte forms, and twice the start in the two-byte ones.
    int d;
    int start, n;
    // Its size in bytes also becomes the capacity of the result area, so a wrong expectation here
    // changes what the row tests and not just what it compares.
    std::string t, expected;
};

// Every row is run with a result area of exactly the expected length, which
// must succeed, and one byte shorter, which must fail before anything is
// written; INSERTSTR_LONG gives the same value.
void run_insert_row(insert_replace& fx, const insert_row& r)
{
    // Strings are shown in hex because the rows hold multibyte characters and zero bytes, which
    // would garble or cut the message.
    SCOPED_TRACE(std::string(r.v->name) + " s=" + hex_of(r.s) + " D=" + std::to_string(r.d) +
                 " start=" + std::to_string(r.start) + " n=" + std::to_string(r.n) +
                 " t=" + hex_of(r.t));
    // "abXYef" for example runs with capacity 6, where it has to fit, and then with capacity 5,
    // where it has to fail.
    int len = int(r.expected.size());
    area exact = str_result(len);
    EXPECT_TRUE(holds(fx.insert(*r.v, r.s, r.d, r.start, r.n, r.t, exact), exact, r.expected, len));
    // An empty result has no shorter area, so rows that delete the whole value get just the first
    // check.
    if (len > 0) {
        area short_by_one = str_result(len - 1);
        EXPECT_TRUE(is_failure(fx.insert(*r.v, r.s, r.d, r.start, r.n, r.t, short_by_one),
                               insert_too_long));
        // A freshly made area of the same size stands for the state before the call, so the head
        // is compared along with the data.
        EXPECT_EQ(hex(short_by_one.content()), hex(str_result(len - 1).content()))
            << "nothing is written when the result does not fit";
    }
    // The row's start and n are valid here too: INSERTSTR_LONG bounds them by 32000 or 16000
    // characters, far above the largest D in the table, 20.
    area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
    EXPECT_TRUE(
        holds_long(fx.insert_long(*r.v, r.s, r.d, r.start, r.n, r.t, lres), lres, r.expected));
}

// The rows cover a run inside the value, one reaching or passing the end, an insertion with n = 0,
// a deletion with an empty t, and a start behind the end. The rule is the same for all forms,
// counted in their own characters: keep start - 1 characters, put t, go on after n more.
TEST_F(insert_replace, insertstr_puts_t_over_the_run)
{
    // 11 bytes, of 1, 2, 3, 4 and 1. With start 8 the value ends at position 5, so positions 6 and
    // 7 become blanks and t follows.
    const std::string mixed = "a" E_ACUTE HIRA_A_UTF8 SMILE_UTF8 "z"; // 5 characters
    const std::string sjis = "a" HIRA_A_SJIS HALF_A_SJIS FULL_A_SJIS; // 4 characters
    // With start 7 and four characters, positions 5 and 6 are padded, which is why that row
    // expects two blanks although the value is eight bytes long.
    const std::string euc = HIRA_A_EUC HALF_A_EUC KANJI3_EUC "x";     // 4 characters
    const std::string u16s = A16 + SMILE16 + B16;                     // 3 characters
    const std::string nat = NA + NI + NU;                             // 3 characters
    // Traced for the first row: start 3 keeps "ab", XY goes in, and n = 2 skips "cd", so the rest
    // begins at "ef". In the second row n = 4 skips all that is left and nothing follows XY.
    const insert_row rows[] = {
        {&C, "abcdef", 6, 3, 2, "XY", "abXYef"},
        {&C, "abcdef", 6, 3, 4, "XY", "abXY"}, // the run reaches the end
        {&C, "abcdef", 6, 3, 0, "XY", "abXYcdef"},
        {&C, "abcdef", 6, 1, 0, "XY", "XYabcdef"},
        {&C, "abcdef", 6, 6, 1, "XY", "abcdeXY"}, // start = B, the last run
        {&C, "abcdef", 6, 2, 3, "", "aef"},       // an empty t deletes
        {&C, "abc", 10, 6, 0, "XY", "abc  XY"},   // padded with two blanks
        {&C, "abc", 10, 4, 2, "XY", "abcXY"},     // just behind the end: no blank
        {&C, "", 5, 3, 1, "Z", "  Z"},
        {&C, "a" E_ACUTE "b", 4, 2, 1, "X",
         "aX\xA9"
         "b"}, // _c counts bytes
        {&M_UTF8, mixed, 20, 2, 2, "XY", "aXY" SMILE_UTF8 "z"},
        {&M_UTF8, mixed, 20, 3, 0, "-", "a" E_ACUTE "-" HIRA_A_UTF8 SMILE_UTF8 "z"},
        {&M_UTF8, mixed, 20, 4, 5, "", "a" E_ACUTE HIRA_A_UTF8},
        {&M_UTF8, mixed, 20, 6, 0, "Q", mixed + "Q"},
        {&M_UTF8, mixed, 20, 8, 1, HIRA_A_UTF8, mixed + "  " HIRA_A_UTF8},
        {&M_UTF8, SMILE_UTF8, 4, 1, 1, E_ACUTE, E_ACUTE},
        {&M_SJIS, sjis, 10, 2, 2, HIRA_A_SJIS, "a" HIRA_A_SJIS FULL_A_SJIS},
        {&M_SJIS, sjis, 10, 6, 0, "x", sjis + " x"},
        {&M_EUC, euc, 12, 3, 1, HIRA_I_EUC, HIRA_A_EUC HALF_A_EUC HIRA_I_EUC "x"},
        {&M_EUC, euc, 12, 7, 0, KANJI3_EUC, euc + "  " KANJI3_EUC},
        {&U16, u16s, 16, 2, 1, HIRA_A16, A16 + HIRA_A16 + B16},
        {&U16, u16s, 16, 4, 0, A16, u16s + A16},
        // start = k + 3 for k characters: two 2-byte blanks, counted by the check
        {&U16, u16s, 16, 6, 0, A16, u16s + BLANK16 + BLANK16 + A16},
        {&U16, SMILE16 + SMILE16, 8, 2, 1, "", SMILE16},
        {&N, nat, 12, 2, 1, NA, NA + NA + NU},
        {&N, nat, 12, 1, 3, "", ""},
        {&N, nat, 12, 5, 0, NA, nat + "\x81\x40" + NA},
        {&N_UTF8, nat, 12, 5, 0, NA, nat + std::string("\x30\x00", 2) + NA},
        {&N_EUC, nat, 12, 6, 1, NA, nat + "\xA1\xA1\xA1\xA1" + NA},
    };
    for (const auto& r : rows) run_insert_row(*this, r);
}

// start must lie in 1 to B and n in 0 to B - start + 1, B = D, or D / 2
// (rounded down) for _c_utf16 and _n; start is checked first.
TEST_F(insert_replace, insertstr_bounds_start_and_n_by_the_defined_length)
{
    // D = 6 and 7 give B = 6 and 7 in the single-byte and multibyte forms but B = 3 twice in the
    // two-byte ones, so an odd byte in D must not add a position.
    for (const variant* v : main_variants)
        for (int d : {6, 7}) {
            int b = d / v->unit;
            // Shorter than B on purpose. With start = b the run lies behind the value and is still
            // accepted, which shows that the defined length and not the actual one is the bound.
            std::string s = v->unit == 2 ? NA : std::string("ab");
            SCOPED_TRACE(std::string(v->name) + " D=" + std::to_string(d));
            // The largest n for a start is b - start + 1: 1 for start = b, and b for start = 1, so
            // {b, 2} and {1, b + 1} are one too many. {2, INT_MAX} would overflow a check that
            // adds start and n, and {b + 1, -1} is wrong in both arguments, so its message shows
            // which is looked at first.
            struct row {
                int start, n;
                const std::string* message; // nullptr: a value
            } rows[] = {
                {b, 1, nullptr},           {1, b, nullptr},           {b + 1, 0, &insert_2nd},
                {0, 0, &insert_2nd},       {-1, 0, &insert_2nd},      {INT_MIN, 0, &insert_2nd},
                {INT_MAX, 0, &insert_2nd}, {1, b + 1, &insert_3rd},   {b, 2, &insert_3rd},
                {1, -1, &insert_3rd},      {2, INT_MAX, &insert_3rd}, {b + 1, -1, &insert_2nd},
            };
            for (const auto& r : rows) {
                SCOPED_TRACE("start=" + std::to_string(r.start) + " n=" + std::to_string(r.n));
                // 40 bytes are more than any of these rows can produce, so a failure cannot come
                // from the capacity.
                area res = str_result(40);
                auto o = insert(*v, s, d, r.start, r.n, "", res);
                // For accepted rows just the fact of a value is checked; what it holds is the
                // business of the table test above.
                if (r.message)
                    EXPECT_TRUE(is_failure(o, *r.message));
                else
                    EXPECT_TRUE(is_value(o)) << o;
            }
        }
}

// INSERTSTR_LONG takes starts up to 32000 (16000 for _c_utf16 and _n) even for
// a column of three bytes, pads as far as needed, and fails only when the
// result passes 32000 bytes.
TEST_F(insert_replace, insertstr_long_pads_a_short_column_out_to_32000_bytes)
{
    struct row {
        const variant* v;
        std::string s;
        // In characters, not bytes: "a" E_ACUTE is 2 here but takes 3 bytes.
        int chars;                 // of s
        // For "abc" and 31999: 3 bytes, then blanks at positions 4 to 31998, which are 31995, then
        // the 2 bytes of XY, 32000 together. For A16 and 16000: 2 bytes, 15998 blanks of 2 bytes
        // and 2 bytes of t1.
        int start;                 // where t1 makes the result exactly 32000 bytes long
        std::string blank, t1, t2; // t2 is one character more than t1
    } rows[] = {
        {&C, "abc", 3, 31999, " ", "XY", "XYZ"},
        {&M_UTF8, "a" E_ACUTE, 2, 31997, " ", "X" E_ACUTE, "X" E_ACUTE "Y"},
        {&U16, A16, 1, 16000, BLANK16, A16, A16 + B16},
        {&N, NA, 1, 16000, "\x81\x40", NI, NI + NU},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.v->name);
        // The bound of start in the long function, 32000 or 16000. It replaces B, so D plays no
        // part in it.
        int m = SQA_LONG_RESULT_CAPACITY / r.v->unit;
        // As small as the value allows, 3 or 2 bytes. INSERTSTR would refuse such starts with this
        // D.
        int d = int(r.s.size());
        std::string expected = r.s;
        // Blanks go to the positions from chars + 1 to start - 1; t1 itself begins at start.
        for (int i = r.chars + 1; i < r.start; ++i) expected += r.blank;
        expected += r.t1;
        // Guards the numbers in the rows: if a string is changed without its start, the test stops
        // here and does not go on to check a limit it no longer touches.
        ASSERT_EQ(expected.size(), size_t(SQA_LONG_RESULT_CAPACITY));

        area full = vc_result(SQA_LONG_RESULT_CAPACITY);
        EXPECT_TRUE(holds_long(insert_long(*r.v, r.s, d, r.start, 0, r.t1, full), full, expected));
        // t2 makes the result one character longer than the limit, so it passes it by one byte in
        // the first two rows and by two in the others.
        area over = vc_result(SQA_LONG_RESULT_CAPACITY);
        EXPECT_TRUE(
            is_failure(insert_long(*r.v, r.s, d, r.start, 0, r.t2, over), insertl_too_long));
        EXPECT_EQ(over.content(), vc_result(SQA_LONG_RESULT_CAPACITY).content())
            << "nothing is written when the result does not fit";

        // With start = m the largest n is 1, and an empty t leaves room for the m - 1 characters
        // before it. The calls below go one step past each bound: m + 1 and 0 for start, 2 and -1
        // for n.
        area res = vc_result(SQA_LONG_RESULT_CAPACITY);
        EXPECT_TRUE(is_value(insert_long(*r.v, r.s, d, m, 1, "", res)));
        EXPECT_TRUE(is_failure(insert_long(*r.v, r.s, d, m + 1, 0, "", res), insertl_2nd));
        EXPECT_TRUE(is_failure(insert_long(*r.v, r.s, d, 0, 0, "", res), insertl_2nd));
        EXPECT_TRUE(is_failure(insert_long(*r.v, r.s, d, m, 2, "", res), insertl_3rd));
        EXPECT_TRUE(is_failure(insert_long(*r.v, r.s, d, 1, -1, "", res), insertl_3rd));
        // The widest run allowed, all m positions from the first, takes the whole value away.
        EXPECT_TRUE(holds_long(insert_long(*r.v, r.s, d, 1, m, "", res), res, ""));
    }
}

// The pad blank is asked of the host only when the run lies beyond the value.
TEST_F(insert_replace, insertstr_asks_for_the_blank_only_when_it_pads)
{
    struct row {
        const variant* v;
        // Which question the host is asked depends on the form: character set information for _m
        // and _c_utf16, the national character for _n. A new form needs the counter that belongs
        // to it.
        unsigned long* counter;
    } rows[] = {{&M_UTF8, &edit_host::csinfo_calls},
                {&U16, &edit_host::csinfo_calls},
                {&N, &edit_host::nchar_calls}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.v->name);
        // Two characters in both cases, so start 3 is directly behind the end and start 4 leaves a
        // gap of one.
        std::string s = r.v->unit == 2 ? NA + NI : std::string("ab");
        area res = str_result(20);
        *r.counter = 0;
        // D = 8 gives the two-byte forms B = 4, just enough for the start 4 used below.
        EXPECT_TRUE(is_value(insert(*r.v, s, 8, 2, 1, "", res)));
        EXPECT_TRUE(is_value(insert(*r.v, s, 8, 3, 0, "", res))); // just behind the end
        EXPECT_EQ(*r.counter, 0u);
        EXPECT_TRUE(is_value(insert(*r.v, s, 8, 4, 0, "", res)));
        // The counter has not been set back since the two calls without padding, so this 1 is the
        // padding call's alone.
        EXPECT_EQ(*r.counter, 1u);
    }
}

TEST_F(insert_replace, insertstr_null_arguments_give_a_null_result_before_any_check)
{
    for (const variant* v : main_variants)
        for (int which = 0; which < 4; ++which) {
            SCOPED_TRACE(std::string(v->name) + " null argument " + std::to_string(which + 1));
            // Needed because the calls below go to call() directly and not through the helpers,
            // which would select the set themselves.
            use(*v);
            std::vector<sqa_ind> inds(4, 0);
            // The 3rd argument gets -2 and the others -1: any negative indicator means null, and a
            // comparison with -1 alone would fail here.
            inds[size_t(which)] = which == 2 ? -2 : -1;
            // Start 0 and n = -5 would both be refused. Whichever argument is null, at least one
            // of them remains as an invalid value, so a check made before the null test would turn
            // the null into a failure.
            area s = str("abc"), start = i32(0), n = i32(-5), t = vc("x"); // start, n invalid
            area res = str_result(10), lres = vc_result(SQA_LONG_RESULT_CAPACITY);
            EXPECT_TRUE(is_null(call(v->insertstr, {&s, &start, &n, &t}, res, inds)));
            EXPECT_TRUE(is_null(call(v->insertstrlong, {&s, &start, &n, &t}, lres, inds)));
        }
}

// Malformed heads: a negative or oversized actual length, a negative defined
// length, a negative t length. Nothing is read or written outside the areas.
TEST_F(insert_replace, insertstr_reads_malformed_heads_within_their_areas)
{
    struct row {
        // Written into the head as they stand, independent of how many bytes data has.
        int16_t defined, actual;
        std::string data;
        // Stands in the head of t, whose data is the one byte "X" in every row; with -7 that byte
        // must not be used.
        int16_t t_length;
        int start, n;
        std::string expected; // "!" + message: a failure
    } rows[] = {
        {6, -3, "abcdef", 1, 1, 0, "X"},          // negative actual: empty
        {3, 9, "abc", 1, 2, 1, "aXc"},            // actual above defined: the defined bytes
        {-4, 2, "ab", 1, 1, 0, "!" + insert_2nd}, // negative defined: B = 0
        {4, 4, "abcd", -7, 2, 1, "acd"},          // negative t length: empty t
    };
    // The data is plain ASCII, so the byte form and the UTF-8 form share one expected value.
    for (const variant* v : {&C, &M_UTF8})
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(v->name) + " head " + std::to_string(r.defined) + "/" +
                         std::to_string(r.actual));
            use(*v);
            area s = str_head(r.defined, r.actual, r.data), st = i32(r.start), n = i32(r.n);
            area t = vc_head(r.t_length, "X"), res = str_result(10);
            auto o = call(v->insertstr, {&s, &st, &n, &t}, res);
            // The leading "!" separates the two kinds of expectation and is cut off before the
            // message is compared. No expected value in this table begins with it.
            if (r.expected[0] == '!')
                EXPECT_TRUE(is_failure(o, r.expected.substr(1)));
            else
                EXPECT_TRUE(holds(o, res, r.expected, 10));
        }
}

// ---- REPLACE and REPLACE_LONG ---------------------------------------------------

struct replace_row {
    const variant* v;
    // In the table of the two-argument form, to stays empty and is not passed on.
    std::string s, from, to, expected;
};

// Run with a result area of exactly the expected length, which must succeed,
// and one byte shorter, which must fail; REPLACE_LONG gives the same value.
void run_replace_row(insert_replace& fx, const replace_row& r)
{
    SCOPED_TRACE(std::string(r.v->name) + " s=" + hex_of(r.s) + " from=" + hex_of(r.from) +
                 " to=" + hex_of(r.to));
    // As with INSERTSTR, the length of the expected value is the capacity: "bba" must fit in 3
    // bytes and fail in 2.
    int len = int(r.expected.size());
    area exact = str_result(len);
    EXPECT_TRUE(holds(fx.replace(*r.v, r.s, r.from, r.to, exact), exact, r.expected, len));
    if (len > 0) {
        // Just the failure is required here, not an untouched result area as for INSERTSTR.
        area short_by_one = str_result(len - 1);
        EXPECT_TRUE(
            is_failure(fx.replace(*r.v, r.s, r.from, r.to, short_by_one), replace_too_long));
    }
    area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
    EXPECT_TRUE(holds_long(fx.replace_long(*r.v, r.s, r.from, r.to, lres), lres, r.expected));
}

TEST_F(insert_replace, replace_replaces_every_occurrence_without_overlap)
{
    // After a match the search goes on behind it: in "aaaaa" the pair is found at offsets 0 and 2,
    // the last a is left over, and the result is "bba". Without a match it moves on by one whole
    // character, which is why the multibyte and two-byte rows with a from-string that begins
    // inside a character return s unchanged.
    const replace_row rows[] = {
        {&C, "aaaaa", "aa", "b", "bba"},
        {&C, "abcabc", "bc", "XYZ", "aXYZaXYZ"},
        {&C, "abcX", "X", "YY", "abcYY"}, // grows only in the last piece
        {&C, "aXb", "X", "YY", "aYYb"},   // the rest behind the last match
        {&C, "abc", "", "X", "abc"},      // empty from: s unchanged
        {&C, "abc", "abcd", "X", "abc"},  // from longer than s
        {&C, "abc", "abc", "", ""},
        {&C, "", "a", "b", ""},
        {&C, "a" E_ACUTE, "\xA9", "!", "a\xC3!"},         // _c matches inside a character
        {&M_UTF8, "a" E_ACUTE, "\xA9", "!", "a" E_ACUTE}, // only at character starts
        {&M_UTF8, HIRA_A_UTF8 HIRA_A_UTF8 HIRA_A_UTF8, HIRA_A_UTF8, "a", "aaa"},
        {&M_UTF8, SMILE_UTF8 "x" SMILE_UTF8, SMILE_UTF8, E_ACUTE, E_ACUTE "x" E_ACUTE},
        {&M_UTF8, "x" E_ACUTE E_ACUTE E_ACUTE, E_ACUTE E_ACUTE, "-", "x-" E_ACUTE},
        {&M_SJIS, FULL_A_SJIS "`", "`", "!", FULL_A_SJIS "!"}, // trail byte 60 is no start
        {&M_SJIS, "a" HIRA_A_SJIS HALF_A_SJIS, HALF_A_SJIS, HIRA_A_SJIS,
         "a" HIRA_A_SJIS HIRA_A_SJIS},
        {&M_EUC, HIRA_A_EUC HIRA_A_EUC, "\xA2\xA4", "x", HIRA_A_EUC HIRA_A_EUC},
        {&M_EUC, KANJI3_EUC HIRA_I_EUC, HIRA_I_EUC, HALF_A_EUC, KANJI3_EUC HALF_A_EUC},
        {&U16, A16 + SMILE16 + B16, SMILE16, HIRA_A16, A16 + HIRA_A16 + B16},
        {&U16, SMILE16 + B16, u16({0xDE00, 0x0042}), A16, SMILE16 + B16}, // inside the pair
        {&U16, A16 + B16, "\x41\x00", A16, A16 + B16},                    // odd offset
        {&N, NA + NI + NU, NI, NA + NA, NA + NA + NA + NU},
        {&N, NA + NI, "\xA0\x82", "zz", NA + NI}, // straddles two characters
        {&N, NA + NA + NA, NA + NA, NI, NI + NA},
    };
    for (const auto& r : rows) run_replace_row(*this, r);
}

TEST_F(insert_replace, two_argument_replace_removes_every_occurrence)
{
    // The same cases with nothing put in. Removing must not join pieces into a new match either:
    // the search does not go back, so "aaaaa" without "aa" keeps its last a.
    const replace_row rows[] = {
        {&C, "abcb", "b", "", "ac"},
        {&C, "aaaaa", "aa", "", "a"},
        {&C, "abc", "", "", "abc"},
        {&C, "ab", "abc", "", "ab"},
        {&C, "a" E_ACUTE, "\xA9", "", "a\xC3"},
        {&M_UTF8, "a" E_ACUTE, "\xA9", "", "a" E_ACUTE},
        {&M_UTF8, E_ACUTE "a" E_ACUTE, E_ACUTE, "", "a"},
        {&M_SJIS, FULL_A_SJIS "`", "`", "", FULL_A_SJIS},
        {&M_EUC, HIRA_A_EUC HIRA_I_EUC, "\xA2\xA4", "", HIRA_A_EUC HIRA_I_EUC},
        {&U16, SMILE16 + A16 + SMILE16, SMILE16, "", A16},
        {&N, NA + NI + NA, NA, "", NI},
        {&N, NA + NI, "\xA0\x82", "", NA + NI},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.v->name) + " s=" + hex_of(r.s) + " from=" + hex_of(r.from));
        // The value has to fit an area of exactly its own length, even where s was longer.
        int len = int(r.expected.size());
        area res = str_result(len);
        EXPECT_TRUE(holds(replaced(*r.v, r.s, r.from, res), res, r.expected, len));
    }
}

// A two-argument result is never longer than s, but a result area shorter than
// the value must still not be overrun: every form fails instead.
TEST_F(insert_replace, two_argument_replace_fails_on_a_result_area_shorter_than_its_result)
{
    for (const variant* v : main_variants) {
        SCOPED_TRACE(v->name);
        std::string s = v->unit == 2 ? NA + NI + NA : std::string("abcb");
        std::string from = v->unit == 2 ? NI : std::string("b");
        // Two-byte forms: 6 bytes less one NI of 2 is 4. Others: "abcb" less two b is 2.
        int len = int(s.size()) - int(from.size()) * (v->unit == 2 ? 1 : 2);
        area fits = str_result(len), too_small = str_result(len - 1);
        EXPECT_TRUE(is_value(replaced(*v, s, from, fits)));
        EXPECT_TRUE(is_failure(replaced(*v, s, from, too_small), replace_too_long));
        // An empty from-string takes the path that returns s as it is, and that copy has to
        // respect the capacity as well; the area is one byte shorter than s.
        area unchanged = str_result(int(s.size()) - 1); // s returned as it is
        EXPECT_TRUE(is_failure(replaced(*v, s, "", unchanged), replace_too_long));
    }
}

// From- and to-strings may hold 255 bytes (_c, _m), 510 (_c_utf16) or 254
// (_n); one more is refused, the from-string first.
TEST_F(insert_replace, replace_limits_the_from_and_to_strings)
{
    for (const variant* v : {&C, &M_UTF8, &U16, &N}) {
        SCOPED_TRACE(v->name);
        std::string unit = v->unit == 2 ? (v == &U16 ? A16 : NA) : std::string("a");
        // Ends exactly on the limit since it is a multiple of the unit: 255 times one byte, 255
        // times two for 510, 127 times two for 254.
        std::string at_limit, over;
        while (int(at_limit.size()) < v->limit) at_limit += unit;
        // One byte more, not one character, so in the two-byte forms the refused length is odd:
        // 511 or 255.
        over = at_limit + "b";
        // For the two-byte forms the fill 30 30 is a complete character, and the even limit leaves
        // no half of one.
        std::string to = std::string(size_t(v->limit), v->unit == 2 ? '\x30' : 'z');
        // Holds the from-string once, at the start, and one more character that is too short to
        // match again. Replacing gives to + unit, removing gives unit.
        std::string s = at_limit + unit;
        std::string expected = to + unit;
        // 600 bytes hold the longest result, 510 + 2 for _c_utf16, so failures below are due to
        // the argument lengths.
        area res = str_result(600), lres = vc_result(SQA_LONG_RESULT_CAPACITY);
        EXPECT_TRUE(holds(replace(*v, s, at_limit, to, res), res, expected, 600));
        EXPECT_TRUE(holds_long(replace_long(*v, s, at_limit, to, lres), lres, expected));
        EXPECT_TRUE(holds(replaced(*v, s, at_limit, res), res, unit, 600));
        EXPECT_TRUE(is_failure(replace(*v, s, over, to, res), replace_2nd));
        EXPECT_TRUE(is_failure(replace(*v, s, at_limit, to + "z", res), replace_3rd));
        // Both strings are too long; the message names the 2nd argument, so that one is checked
        // first.
        EXPECT_TRUE(is_failure(replace(*v, s, over, to + "z", res), replace_2nd));
        // The length check comes before any shortcut for a from-string that is longer than s and
        // so cannot occur in it.
        EXPECT_TRUE(is_failure(replace(*v, "", over, "", res), replace_2nd)); // even for empty s
        EXPECT_TRUE(is_failure(replace_long(*v, s, over, to, lres), replacel_2nd));
        EXPECT_TRUE(is_failure(replace_long(*v, s, at_limit, to + "z", lres), replacel_3rd));
        EXPECT_TRUE(is_failure(replaced(*v, s, over, res), replace_2nd));
    }
}

// REPLACE_LONG writes up to exactly 32000 bytes, also for a value that it
// returns unchanged.
TEST_F(insert_replace, replace_long_allows_exactly_32000_bytes)
{
    struct row {
        const variant* v;
        std::string unit, doubled;
    } rows[] = {{&C, "a", "aa"},
                {&M_UTF8, E_ACUTE, E_ACUTE E_ACUTE},
                {&U16, SMILE16, SMILE16 + SMILE16},
                {&N, NA, NA + NA}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.v->name);
        // 16000, 8000, 4000 and 8000 for the four rows. The doubled units divide 32000 without
        // remainder, so the result meets the limit exactly.
        size_t k = SQA_LONG_RESULT_CAPACITY / r.doubled.size();
        std::string s, expected;
        // Every unit of s is a match and doubles, so s takes 16000 bytes in each row and one
        // further unit is enough to pass the limit.
        for (size_t i = 0; i < k; ++i) s += r.unit, expected += r.doubled;
        area full = vc_result(SQA_LONG_RESULT_CAPACITY);
        EXPECT_TRUE(holds_long(replace_long(*r.v, s, r.unit, r.doubled, full), full, expected));
        area over = vc_result(SQA_LONG_RESULT_CAPACITY);
        EXPECT_TRUE(
            is_failure(replace_long(*r.v, s + r.unit, r.unit, r.doubled, over), replacel_too_long));
    }
    std::string big(SQA_LONG_RESULT_CAPACITY, 'q');
    area res = vc_result(SQA_LONG_RESULT_CAPACITY);
    // "x" does not occur, so s comes back as it is and fills the area completely.
    EXPECT_TRUE(holds_long(replace_long(C, big, "x", "y", res), res, big));
    // 32001 bytes are accepted as an argument; it is the result that is too long. The next call
    // shows the same for the path of an empty from-string.
    EXPECT_TRUE(is_failure(replace_long(C, big + "q", "x", "y", res), replacel_too_long));
    EXPECT_TRUE(is_failure(replace_long(C, big + "q", "", "y", res), replacel_too_long));
}

TEST_F(insert_replace, replace_null_arguments_give_a_null_result_before_any_check)
{
    // 600 is above all the limits (255, 254 and 510), so the strings that are not null would be
    // refused if lengths were checked before nulls.
    std::string too_long(600, 'x');
    for (const variant* v : main_variants)
        for (int which = 0; which < 3; ++which) {
            SCOPED_TRACE(std::string(v->name) + " null argument " + std::to_string(which + 1));
            use(*v);
            std::vector<sqa_ind> inds(3, 0);
            inds[size_t(which)] = -1;
            area s = str("abc"), f = vc(too_long), t = vc(too_long);
            area res = str_result(10), lres = vc_result(SQA_LONG_RESULT_CAPACITY);
            EXPECT_TRUE(is_null(call(v->replace, {&s, &f, &t}, res, inds)));
            EXPECT_TRUE(is_null(call(v->replacelong, {&s, &f, &t}, lres, inds)));
            // The two-argument form has no 3rd argument, so with which = 2 it would get no null at
            // all.
            if (which < 2) {
                std::vector<sqa_ind> two(inds.begin(), inds.begin() + 2);
                EXPECT_TRUE(is_null(call(v->replaced, {&s, &f}, res, two)));
            }
        }
}

// ---- A host that misreports character lengths ------------------------------------

// Whatever the host says, walks stay inside the value: a length running past
// the end is cut there, a length whose low 16 bits are 0 counts as 1. The
// value is L2 (two stray UTF-8 continuation bytes, one character each in
// UTF-8 and one of two bytes in UTF-16; above 0x7F, so that the host is asked
// for them) and a lone UTF-8 lead byte E3.
TEST_F(insert_replace, host_lengths_past_the_end_stay_inside_the_value)
{
    // The two stray bytes are the same value for both forms but not the same number of characters,
    // which moves start 3: in UTF-8 it is the byte E3, in UTF-16 the position just behind it.
    const std::string L2 = "\x80\x81";
    struct row {
        // mode and fixed go together into static members of edit_host and steer what it answers
        // when asked for a character's length.
        edit_host::lengths mode;
        int fixed;
        // INSERTSTR needs an expectation per form because it counts characters. The REPLACE
        // results are the same for both, since E3 either starts a character or lies inside one in
        // both alike.
        std::string insert_m, insert_u16, replaced3, removed;
    } rows[] = {
        // E3 claims three bytes (UTF-16: L2 is one character, E3 two bytes)
        {edit_host::lengths::past_the_end, 0, L2 + "X", L2 + "\xE3X", L2 + "Z", L2},
        // one byte a character
        {edit_host::lengths::fixed, 0, L2 + "X", L2 + "X", L2 + "Z", L2},
        {edit_host::lengths::fixed, 0x10000, L2 + "X", L2 + "X", L2 + "Z", L2},
        // the first character swallows the value: start 3 lies two beyond it
        {edit_host::lengths::fixed, 0x7FFF, L2 + "\xE3 X", L2 + "\xE3" + BLANK16 + "X", L2 + "\xE3",
         L2 + "\xE3"},
        {edit_host::lengths::fixed, -1, L2 + "\xE3 X", L2 + "\xE3" + BLANK16 + "X", L2 + "\xE3",
         L2 + "\xE3"},
    };
    // Traced for 0x7FFF: the first character is cut to the three bytes there are, so the value has
    // one character. Start 3 then leaves position 2 to pad, with one byte or with BLANK16. E3 no
    // longer starts a character, so REPLACE finds nothing. The length -1 has low 16 bits FFFF and
    // ends the same way.
    for (const auto& r : rows)
        for (const variant* v : {&M_UTF8, &U16}) {
            SCOPED_TRACE(std::string(v->name) + " host length " + std::to_string(r.fixed));
            // Set again for each variant, right before the calls, because it is shared host state
            // and not an argument.
            edit_host::length_mode = r.mode;
            edit_host::fixed_length = r.fixed;
            area res = str_result(20), lres = vc_result(SQA_LONG_RESULT_CAPACITY);
            EXPECT_TRUE(holds(insert(*v, L2 + "\xE3", 8, 3, 1, "X", res), res,
                              v == &U16 ? r.insert_u16 : r.insert_m, 20));
            EXPECT_TRUE(holds(replace(*v, L2 + "\xE3", "\xE3", "Z", res), res, r.replaced3, 20));
            EXPECT_TRUE(holds(replaced(*v, L2 + "\xE3", "\xE3", res), res, r.removed, 20));
            EXPECT_TRUE(
                holds_long(replace_long(*v, L2 + "\xE3", "\xE3", "Z", lres), lres, r.replaced3));
        }
}

// ---- Malformed input in areas of exactly their described size --------------------

// Heads of any sign and size, odd national lengths, characters that the host
// lets run past the end: run under a sanitizer, any access outside an area is
// reported; here the results are checked to lie within their capacities.
TEST_F(insert_replace, any_input_stays_inside_the_areas_its_lengths_describe)
{
    // The index below is drawn from 0 to 6, so a variant added here is not reached until that
    // range grows with it.
    const variant* all[] = {&C, &M_UTF8, &M_SJIS, &M_EUC, &U16, &N, &N_EUC};
    // The fixed seed makes a failing iteration come back on the next run. How the distribution
    // uses the generator is up to the standard library, so another one may give other cases.
    std::mt19937 rng(31337);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int iter = 0; iter < 3000; ++iter) {
        const variant& v = *all[pick(0, 6)];
        use(v);
        random_host_lengths(rng);
        // The actual length may exceed the defined one, and both may be negative.
        int16_t d = int16_t(pick(-3, 40)), a = int16_t(pick(-3, 48));
        int16_t fl = int16_t(pick(-2, 8)), tl = int16_t(pick(-2, 12)), r = int16_t(pick(-2, 70));
        // Reaches past both ends of what D up to 40 allows, so refused and accepted runs both
        // occur, as do runs behind the value.
        int32_t start = pick(-2, 50), n = pick(-2, 50);
        // The argument areas are shared by all five calls of the iteration; each call gets a
        // result area and a frame of its own, so nothing left by one can hide an error in the
        // next.
        tight_area s = tight_string(d, a, random_bytes(rng, 40));
        tight_area from = tight_varchar(fl, random_bytes(rng, 8));
        tight_area to = tight_varchar(tl, random_bytes(rng, 12));
        auto* sp = reinterpret_cast<sqa_string*>(s.data());
        auto* fp = reinterpret_cast<sqa_varchar*>(from.data());
        auto* tp = reinterpret_cast<sqa_varchar*>(to.data());
        SCOPED_TRACE(std::string(v.name) + " iteration " + std::to_string(iter));
        // All indicators are zero: a null argument would end the call before the lengths were
        // looked at.
        sqa_ind i0 = 0, i1 = 0, i2 = 0, i3 = 0;
        {
            tight_area res = tight_string_result(r);
            frame_state f;
            // Calls the function pointer directly, with pointers into the tight areas, so the
            // function sees exactly the memory whose bounds the test is about.
            v.insertstr(sp, &start, &n, tp, reinterpret_cast<sqa_string*>(res.data()), &i0, &i1,
                        &i2, &i3, &f.ind, f.state, nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_string_result(f, res, r)) << "INSERTSTR";
        }
        {
            tight_area res = tight_varchar_result(SQA_LONG_RESULT_CAPACITY);
            frame_state f;
            v.insertstrlong(sp, &start, &n, tp, reinterpret_cast<sqa_varchar*>(res.data()), &i0,
                            &i1, &i2, &i3, &f.ind, f.state, nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_varchar_result(f, res)) << "INSERTSTR_LONG";
        }
        {
            tight_area res = tight_string_result(r);
            frame_state f;
            v.replace(sp, fp, tp, reinterpret_cast<sqa_string*>(res.data()), &i0, &i1, &i2, &f.ind,
                      f.state, nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_string_result(f, res, r)) << "REPLACE";
        }
        {
            tight_area res = tight_string_result(r);
            frame_state f;
            v.replaced(sp, fp, reinterpret_cast<sqa_string*>(res.data()), &i0, &i1, &f.ind, f.state,
                       nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_string_result(f, res, r)) << "two-argument REPLACE";
        }
        {
            tight_area res = tight_varchar_result(SQA_LONG_RESULT_CAPACITY);
            frame_state f;
            v.replacelong(sp, fp, tp, reinterpret_cast<sqa_varchar*>(res.data()), &i0, &i1, &i2,
                          &f.ind, f.state, nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_varchar_result(f, res)) << "REPLACE_LONG";
        }
        // Stops at the first bad iteration, whose number and form are in the trace; later ones
        // would mostly repeat it.
        if (HasFailure()) return;
    }
}

// ---- Randomised comparison with a code-point reference ----------------------------

// The reference works on code points: single-byte data as code points 0 to 255,
// UTF-8 as Unicode. A failure is the text "!" and its message.
struct reference {
    // Turns code points into the bytes of the form under test. Positions are counted before it is
    // applied and capacities after it.
    std::string (*encode)(const std::u32string&);

    // Checks in the order the functions must keep: start, then n, then the length of the result.
    // bound is B and is passed in, since INSERTSTR takes it from D and INSERTSTR_LONG from its
    // capacity; sql is the name the message ends with.
    std::string insertstr(const std::u32string& s, int r, int start, int n, const std::u32string& t,
                          int bound, const std::string& sql) const
    {
        if (start < 1 || start > bound) return "!Invalid value of 2nd argument for function " + sql;
        if (n < 0 || n > bound - start + 1)
            return "!Invalid value of 3rd argument for function " + sql;
        std::u32string out;
        size_t k = size_t(start - 1);
        // Here the size is at most k, so the subtraction below cannot wrap. With 3 characters,
        // start 4 gives no blank and start 6 gives two.
        if (s.size() < size_t(start)) {
            out = s + std::u32string(k - s.size(), U' ') + t;
        } else {
            out = s.substr(0, k) + t;
            // The condition keeps substr from throwing for a run that passes the end, such as n =
            // 5 with two characters left.
            if (k + size_t(n) < s.size()) out += s.substr(k + size_t(n));
        }
        std::string bytes = encode(out);
        // r is in bytes, so the comparison has to wait for the encoding: one code point may take
        // up to four.
        if (int(bytes.size()) > r)
            return "!Result data too long for returned data type in function " + sql;
        return bytes;
    }

    std::string replace(const std::u32string& s, const std::u32string& from,
                        const std::u32string& to, int r, const std::string& sql) const
    {
        std::u32string out;
        // An empty from-string must not reach the loop: it would match at every position without
        // moving i, and the loop would not end. The second condition just saves work, as a longer
        // string cannot occur in s.
        if (from.empty() || encode(s).size() < encode(from).size()) {
            out = s;
        } else {
            for (size_t i = 0; i < s.size();) {
                // compare cuts the piece off at the end of s, so a from-string that would run past
                // it is unequal there and needs no check of its own.
                if (s.compare(i, from.size(), from) == 0) {
                    out += to;
                    // Moves behind the match and not to the next character, which keeps matches
                    // from overlapping.
                    i += from.size();
                } else {
                    out += s[i++];
                }
            }
        }
        std::string bytes = encode(out);
        if (int(bytes.size()) > r)
            return "!Result data too long for returned data type in function " + sql;
        return bytes;
    }
};

// Brings a call's outcome into the form the reference returns, so that one string comparison
// covers values and failures. The alphabets below contain neither "!" nor "<", so a value cannot
// be mistaken for a message or for one of the markers.
std::string outcome_text(const outcome& o, const std::string& value)
{
    if (!o.faults.empty() || o.ind != 0) return "<fault or null>";
    if (o.state == "38000" && o.message) return "!" + *o.message;
    // A message left behind together with the success state counts as bad too.
    if (o.state != "00000" || o.message) return "<bad state>";
    return value;
}

// Each iteration draws one set of arguments and runs all but REPLACE_LONG on it: three-argument
// REPLACE, two-argument REPLACE, INSERTSTR and INSERTSTR_LONG. The reference is asked twice for
// the first three, once with ample room to learn the length of the result and once with the
// capacity chosen around it.
TEST_F(insert_replace, random_calls_agree_with_a_code_point_reference)
{
    struct form {
        const variant* v;
        // Small, so that repeated and neighbouring matches are frequent. The zero byte in the _c
        // alphabet shows that lengths and not terminators end a string.
        std::u32string alphabet;
        std::string (*encode)(const std::u32string&);
    } forms[] = {
        // bytes that also occur inside UTF-8 characters
        {&C, {U'a', U'b', U' ', 0xC3, 0xA9, 0x00, 0xFF}, latin1},
        // é and © share their trail byte A9; ã shares é's lead byte
        {&M_UTF8, {U'a', U'b', U' ', 0xE9, 0xA9, 0xE3, 0x3042, 0x1F600}, utf8},
    };
    std::mt19937 rng(20261222);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.v->name);
        use(*f.v);
        reference ref{f.encode};
        // Draws 0 to max code points; the length is drawn once, when the loop starts.
        auto text = [&](int max) {
            std::u32string s;
            for (int i = pick(0, max); i > 0; --i)
                s += f.alphabet[size_t(pick(0, int(f.alphabet.size()) - 1))];
            return s;
        };
        for (int iter = 0; iter < 3000; ++iter) {
            std::u32string s = text(12), to = text(4), t = text(4);
            std::u32string from = text(3);
            // Three independent characters would seldom occur in s, so about half the from-strings
            // are cut out of it.
            if (!s.empty() && pick(0, 1)) { // often a piece of s, so that it occurs
                size_t at = size_t(pick(0, int(s.size()) - 1));
                // substr shortens the piece at the end of s, and since at is below the size it has
                // at least one character.
                from = s.substr(at, size_t(pick(1, 3)));
            }
            // The from- and to-strings have at most 4 characters of 4 bytes, well below the limit
            // of 255, so the reference needs no rule for it.
            std::string sb = f.encode(s), fb = f.encode(from), tob = f.encode(to), tb = f.encode(t);
            // Up to 6 bytes more than the value, which leaves room for starts behind its end.
            int d = int(sb.size()) + pick(0, 6);
            SCOPED_TRACE("s=" + hex_of(sb) + " D=" + std::to_string(d) + " from=" + hex_of(fb) +
                         " to=" + hex_of(tob) + " t=" + hex_of(tb));

            // REPLACE, with a result area near the length of the reference result
            std::string full = ref.replace(s, from, to, 1 << 20, "REPLACE");
            // Between two bytes too few and two to spare, so both fitting and refused results come
            // up often; max keeps the capacity from going negative.
            int r = std::max(0, int(full.size()) + pick(-2, 2));
            area sa = str(sb, d), fa = vc(fb), ta = vc(tob), res = str_result(r);
            auto o = call(f.v->replace, {&sa, &fa, &ta}, res);
            EXPECT_EQ(hex_of(outcome_text(o, str_text(res))),
                      hex_of(ref.replace(s, from, to, r, "REPLACE")))
                << "REPLACE R=" << r;
            // With an empty to-string the reference's three-argument rule gives the two-argument
            // result.
            std::string removed = ref.replace(s, from, U"", 1 << 20, "REPLACE");
            r = std::max(0, int(removed.size()) + pick(-1, 1));
            area res2 = str_result(r);
            o = call(f.v->replaced, {&sa, &fa}, res2);
            EXPECT_EQ(hex_of(outcome_text(o, str_text(res2))),
                      hex_of(ref.replace(s, from, U"", r, "REPLACE")))
                << "two-argument REPLACE R=" << r;

            // INSERTSTR with start and n around the bounds
            int start = pick(-1, d + 2), n = pick(-1, int(s.size()) + 2);
            // d can be passed as the bound as it is because both forms in this test have unit 1.
            std::string ins = ref.insertstr(s, 1 << 20, start, n, t, d, "INSERTSTR");
            // When the arguments themselves are refused, ins is a message whose length says
            // nothing about a capacity, so any area will do. For an empty ins, ins[0] is the
            // terminating zero and the other branch gives a capacity of 0 to 2.
            r = ins[0] == '!' ? 10 : std::max(0, int(ins.size()) + pick(-2, 2));
            area st = i32(start), na = i32(n), tt = vc(tb), res3 = str_result(r);
            o = call(f.v->insertstr, {&sa, &st, &na, &tt}, res3);
            EXPECT_EQ(hex_of(outcome_text(o, str_text(res3))),
                      hex_of(ref.insertstr(s, r, start, n, t, d, "INSERTSTR")))
                << "INSERTSTR start=" << start << " n=" << n << " R=" << r;
            // The same start and n, but bounded by 32000: start = d + 1, which INSERTSTR refuses,
            // has to give a padded value here.
            area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
            o = call(f.v->insertstrlong, {&sa, &st, &na, &tt}, lres);
            EXPECT_EQ(hex_of(outcome_text(o, vc_text(lres))),
                      hex_of(ref.insertstr(s, SQA_LONG_RESULT_CAPACITY, start, n, t,
                                           SQA_LONG_RESULT_CAPACITY, "INSERTSTR_LONG")))
                << "INSERTSTR_LONG start=" << start << " n=" << n;
            if (HasFailure()) return;
        }
    }
}

} // namespace

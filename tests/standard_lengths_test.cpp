// The host's declared standard lengths against its own rq_sfn_mblen: every
// entry point of the list that measures characters (the multibyte and UTF-16
// forms, and every entry whose answer depends on the server character set) is
// called with the same random arguments with the declaration off and on, in
// each server character set, and must give the same result bytes, indicator,
// SQLSTATE and message. The text is drawn to be ill-formed in every set:
// truncated sequences, stray continuation bytes, overlong forms, surrogates,
// bytes a set does not use, leads at the very end, long runs of well-formed
// characters with one bad piece among them. Seeded and repeatable.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "call_record.hpp"
#include "harness.hpp"
#include "sqahost_control.h"

using namespace sqatest;

namespace {

// Pieces of text, well-formed and not, of every character set the host serves.
const std::vector<std::string>& pieces()
{
    using namespace std::string_literals;
    static const std::vector<std::string> all = {
        // ASCII, the blanks of every set
        "a", "b", "Z", "1", " ", "  ", "\xE3\x80\x80", "\x81\x40", "\xA1\xA1", "\x30\x00"s,
        "\x00\x20"s,
        // UTF-8: well-formed, truncated, stray, overlong, surrogates, unused bytes
        "\xC3\xA9", "\xE3\x81\x82", "\xE4\xB8\x80", "\xF0\x9F\x98\x80", "\xC3", "\xE3\x81",
        "\xF0\x9F\x98", "\xF0\x9F", "\x80", "\xBF", "\x80\x80\x80\x80", "\xE3\x81\x82\x80",
        "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xF0\x80\x80\x80", "\xED\xA0\x80", "\xED\xBF\xBF",
        "\xF5\x80\x80\x80", "\xF7\xBF\xBF\xBF", "\xF8\x80\x80\x80\x80", "\xFE", "\xFF",
        "\xE3\x41\x82",
        // Shift_JIS: pairs, a lead before ASCII or another lead, unused bytes
        "\x82\xA0", "\x88\x9F", "\xE0\x40", "\xFC\xFC", "\x81\x41", "\x81\x81", "\x9F", "\xA0",
        "\xFD", "\xB1",
        // EUC-JP: pairs, half-width katakana, JIS X 0212, cut ones, unused bytes
        "\xA4\xA2", "\x8E\xB1", "\x8F\xA1\xA1", "\x8F", "\x8E", "\xA4\x41", "\x8D", "\xFE\xFE",
        // UTF-16: characters, surrogate pairs, lone surrogates, an odd byte
        "\x00\x41"s, "\x4E\x00"s, "\xD8\x3D\xDE\x00", "\xD8\x3D\x00\x41"s, "\xDC\x00"s, "\xDB",
        "\x30"};
    return all;
}

class text_maker {
public:
    explicit text_maker(uint32_t seed) : rng_(seed) {}
    int pick(int n) { return int(rng_() % uint32_t(n)); }

    // Mostly a few pieces; sometimes long well-formed runs of one kind, so
    // that the vector counts and the walks from the end have work, with or
    // without an ill-formed piece somewhere among them.
    std::string text()
    {
        std::string s;
        if (pick(2) == 0) {
            static const char* const runs[] = {"\xE3\x81\x82",    "\xE4\xB8\x80", "a",
                                               "\xC3\xA9",        "\x82\xA0",     "\xA4\xA2",
                                               "\xF0\x9F\x98\x80"};
            const int n = 40 + pick(pick(3) ? 1500 : 6000);
            const int kinds = 1 + pick(3);
            int kind[3] = {pick(7), pick(7), pick(7)};
            // Bad pieces between characters, about one in every 100 to 1000,
            // and now and then one that splits a character.
            // One kind of bad piece a text, so that each is met alone.
            const int rate = pick(2) ? 100 : 1000;
            const std::string odd = bad();
            while (int(s.size()) < n) s += pick(rate) ? runs[kind[pick(kinds)]] : odd;
            if (pick(4) == 0) s.insert(size_t(pick(int(s.size()) + 1)), bad());
            if (pick(3) == 0) s += piece();
            return s;
        }
        for (int k = pick(14); k > 0; --k) s += piece();
        return s;
    }
    std::string piece() { return pieces()[size_t(pick(int(pieces().size())))]; }
    // A piece that is ill-formed in UTF-8, or a lead that takes what follows.
    std::string bad()
    {
        static const char* const all[] = {"\x80",
                                          "\xBF\x80",
                                          "\xC3",
                                          "\xE3\x81",
                                          "\xF0\x9F\x98",
                                          "\xC0\x80",
                                          "\xE0\x80\x80",
                                          "\xED\xA0\x80",
                                          "\xF5\x80\x80\x80",
                                          "\xF8\x80\x80\x80",
                                          "\xFF\x80\x80",
                                          "\xE3\x81\x82\x80",
                                          "\x81",
                                          "\x8F",
                                          "\xD8",
                                          "\xE3\x41\x82",
                                          "\xF0\x9F\x41\x80"};
        return all[pick(int(sizeof all / sizeof all[0]))];
    }

    // A search string, trim set or from-string: a part of the text (so that
    // it is found), or a few pieces.
    std::string part_of(const std::string& text)
    {
        if (!text.empty() && pick(2)) {
            size_t at = size_t(pick(int(text.size()))), n = size_t(1 + pick(6));
            return text.substr(at, n);
        }
        std::string s;
        for (int k = pick(5); k > 0; --k) s += piece();
        return s;
    }

private:
    std::mt19937 rng_;
};

template <class T>
std::string raw(T v)
{
    std::string b(sizeof v, '\0');
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}
std::string head16(int n) { return raw(int16_t(n)); }

bool measures_characters(const entry& e)
{
    return e.suffix == variant::m || e.suffix == variant::c_utf16 || (e.flags & F_CHARSET);
}

bool is_string_family(family f)
{
    return f == family::substring || f == family::trim || f == family::replacement ||
           f == family::translation || f == family::chartest;
}

// A random call of entry e: string arguments from the text maker, counts and
// positions around the text's length, any other value as the other tests
// draw it; results mostly roomy, sometimes too short.
call_record random_call(int entry_no, text_maker& texts, value_maker& values)
{
    const entry& e = entries[entry_no];
    call_record r;
    r.entry_no = entry_no;
    std::string source;
    for (int a = 0; a < e.nargs; ++a) {
        const vtype t = e.args[a];
        if (!is_string_family(e.fam)) {
            r.areas.push_back(values.make(e, t, false));
        } else if (t == vtype::STRING) {
            source = texts.text();
            const int defined = int(source.size()) + (texts.pick(3) ? texts.pick(8) : 0);
            r.areas.push_back(head16(defined) + head16(int(source.size())) + source);
        } else if (t == vtype::VARCHAR) {
            const std::string s = texts.part_of(source);
            r.areas.push_back(head16(int(s.size())) + s);
        } else if (t == vtype::INTEGER) {
            const int n = int(source.size());
            // Mostly within the characters of the text (a third of its bytes
            // or fewer), so that counts end inside it.
            int32_t v = texts.pick(8) == 0   ? int32_t(texts.pick(3)) - 1
                        : texts.pick(8) == 0 ? int32_t(n + 1 + texts.pick(5))
                                             : int32_t(texts.pick(n / (1 + texts.pick(4)) + 3));
            r.areas.push_back(raw(v));
        } else {
            r.areas.push_back(values.make(e, t, false));
        }
    }
    if (e.result == vtype::STRING) {
        const int room =
            texts.pick(6) == 0 ? texts.pick(int(source.size()) + 2) : int(source.size()) * 2 + 600;
        r.areas.push_back(head16(room > 32767 ? 32767 : room) + head16(0));
    } else {
        r.areas.push_back(values.make(e, e.result, true));
    }
    if (texts.pick(40) == 0) r.null_mask = uint8_t(1u << texts.pick(e.nargs > 0 ? e.nargs : 1));
    return r;
}

std::string describe(const call_record& r)
{
    std::string s = entries[r.entry_no].stem;
    for (const auto& a : r.areas) s += " [" + hex(to_bytes(a)) + "]";
    return s;
}

class standard_lengths : public host_test {};

// REVERSESTR_m of text with the lengths asked and declared: both must succeed
// and agree; the declared one's result.
std::string reversestr_m_both_ways(const std::string& text)
{
    std::string got[2];
    for (int declared : {0, 1}) {
        sqa_host_set_standard_lengths(declared);
        area s = str(text), res = str_result(int(text.size()));
        EXPECT_EQ(sqatest::call(p_f_sqa_freversestr_m, {&s}, res).ind, 0);
        got[declared] = str_text(res);
    }
    EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1])));
    return got[1];
}

TEST_F(standard_lengths, declared_and_asked_lengths_give_the_same_calls)
{
    std::vector<int> chosen;
    for (int i = 0; i < entry_count; ++i)
        if (measures_characters(entries[i])) chosen.push_back(i);
    ASSERT_FALSE(chosen.empty());
    for (int i : chosen) {
        const entry& e = entries[i];
        void* fn = entry_address(e);
        ASSERT_NE(fn, nullptr) << e.stem;
        text_maker texts(0x5EED0000u ^ uint32_t(i) * 2654435761u);
        value_maker values(uint32_t(i) + 17u);
        const bool measured = e.suffix == variant::m || e.suffix == variant::c_utf16;
        for (unsigned short cs : {charset_utf8, charset_sjis, charset_eucjp}) {
            sqa_host_set_server_charset(cs);
            unsigned long asked_off = 0, asked_on = 0;
            int mismatches = 0;
            for (int k = 0; k < 600; ++k) {
                const call_record r = random_call(i, texts, values);
                sqa_host_set_standard_lengths(0);
                unsigned long before = sqa_host_mblen_calls();
                const replay_result off = replay(r, fn);
                asked_off += sqa_host_mblen_calls() - before;
                sqa_host_set_standard_lengths(1);
                before = sqa_host_mblen_calls();
                const replay_result on = replay(r, fn);
                asked_on += sqa_host_mblen_calls() - before;
                EXPECT_EQ(off.fault, "") << describe(r);
                EXPECT_EQ(on.fault, "") << describe(r);
                if (!(off.ind == on.ind && off.state == on.state && off.message == on.message &&
                      off.message_written == on.message_written && off.result == on.result) &&
                    ++mismatches <= 3)
                    ADD_FAILURE() << charset_name(cs) << " " << describe(r)
                                  << "\n  asked:    " << off.ind << " " << off.state << " "
                                  << off.message << " [" << hex(to_bytes(off.result)).substr(0, 400)
                                  << "]\n  declared: " << on.ind << " " << on.state << " "
                                  << on.message << " [" << hex(to_bytes(on.result)).substr(0, 400)
                                  << "]";
            }
            EXPECT_EQ(mismatches, 0) << e.stem << " in " << charset_name(cs);
            // The declaration is what spares the calls: the multibyte and
            // UTF-16 forms ask the host without it and never with it.
            EXPECT_EQ(asked_on, 0u) << e.stem << " in " << charset_name(cs);
            if (measured) {
                EXPECT_GT(asked_off, 0u) << e.stem << " in " << charset_name(cs);
            }
        }
    }
}

// Trim sets whose members are cut or stray UTF-8 against text where the same
// bytes begin a longer, a shorter or a well-formed character: LTRIM and RTRIM
// measure them alike both ways, character by character and by the four-byte
// loads of long runs.
TEST_F(standard_lengths, trim_sets_of_cut_characters_match_as_the_host_measures_them)
{
    struct row {
        std::string set, text;
    } rows[] = {
        {"\xF0\x9F\x98", "\xF0\x9F\x98\x41\xF0\x9F\x98\x41"},
        {"\xF0\x9F\x98"
         "A",
         "\xF0\x9F\x98\x41\xF0\x9F\x98\x80"},
        {"\xE3\x81", "\xE3\x81\xE3\x81\x82\xE3\x81"},
        {"\xE3\x81\x82\x80", "\xE3\x81\x82\x80\x80\xE3\x81\x82"},
        {"\xC3", "\xC3\xC3\xA9\xC3"},
        {"\xC3\xA9\xF8", "\xC3\xA9\xF8\x80\xC3\xA9"},
        {"\x80\xBF", "\x80\xBF\x80\xBF\xBF\x80x"},
    };
    for (const auto& r : rows)
        for (int repeat : {1, 9}) {
            std::string text;
            for (int k = 0; k < repeat; ++k) text += r.text;
            SCOPED_TRACE(hex(to_bytes(r.set)) + " on " + hex(to_bytes(text)));
            for (auto fn : {p_f_sqa_fltrim_m, p_f_sqa_frtrim_m}) {
                std::string got[2];
                for (int declared : {0, 1}) {
                    sqa_host_set_standard_lengths(declared);
                    area s = str(text), t = vc(r.set), res = str_result(int(text.size()) + 8);
                    ASSERT_EQ(sqatest::call(fn, {&s, &t}, res).ind, 0);
                    got[declared] = str_text(res);
                }
                EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1])));
            }
        }
}

// Trim sets of up to fourteen characters in 30 bytes (kept in a hash table
// with declared lengths when more than four), repeats and cut characters among them, on text of
// members around one character that is none: LTRIM and RTRIM measure them
// alike both ways, and with only whole characters in the set they cut
// exactly the members.
TEST_F(standard_lengths, trim_sets_of_many_characters_cut_exactly_their_members)
{
    // all[0] is never a member; the cut ones come last.
    const char* const all[] = {"\xE3\x81\x82", "\xE3\x81\x84", "\xE4\xB8\x80", "\xE6\x97\xA5",
                               "\xE6\x9C\xAC", "\xC3\xA9",     "\xC3\xBC",     "\xF0\x9F\x98\x80",
                               "\xF0\x9F\x98\x81", "a",        "Z",            "\xE3\x80\x80",
                               "\xE3\x81",     "\xC3",         "\x80",         "\xF0\x9F\x98"};
    constexpr uint32_t kinds = sizeof all / sizeof all[0], whole = 12;
    std::mt19937 rng(29);
    sqa_host_set_server_charset(charset_utf8);
    for (int round = 0; round < 400; ++round) {
        const bool cut = round % 2;
        const int members = 5 + int(rng() % 10);
        std::string set;
        std::vector<std::string> in_set;
        for (int k = 0; k < members; ++k) {
            // Every third round, random CJK characters, so that keys collide
            // in the table now and then.
            std::string c = all[1 + rng() % ((cut ? kinds : whole) - 1)];
            if (round % 3 == 0)
                c = {char(0xE4 + rng() % 6), char(0x80 + rng() % 64), char(0x80 + rng() % 64)};
            if (set.size() + c.size() > 30) break; // the longest trim set
            set += c;
            in_set.push_back(c);
        }
        std::string lead, tail;
        // Long enough (256 bytes or more, mostly) that the walk uses the table.
        for (int k = int(rng() % 60); k > 0; --k) lead += in_set[rng() % in_set.size()];
        for (int k = 90 + int(rng() % 60); k > 0; --k) tail += in_set[rng() % in_set.size()];
        const std::string text = lead + all[0] + tail;
        SCOPED_TRACE(hex(to_bytes(set)) + " on " + hex(to_bytes(text)));
        for (auto fn : {p_f_sqa_fltrim_m, p_f_sqa_frtrim_m}) {
            std::string got[2];
            for (int declared : {0, 1}) {
                sqa_host_set_standard_lengths(declared);
                area s = str(text), t = vc(set), res = str_result(int(text.size()));
                ASSERT_EQ(sqatest::call(fn, {&s, &t}, res).ind, 0);
                got[declared] = str_text(res);
            }
            EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1])));
            if (!cut) {
                EXPECT_EQ(hex(to_bytes(got[1])),
                          hex(to_bytes(fn == p_f_sqa_fltrim_m ? all[0] + tail : lead + all[0])));
            }
        }
    }
}

// LTRIM takes CJK members two a step while eight bytes are left: the first
// piece that is no member, or no three-byte character, stops it at every
// place in the step and near the end.
TEST_F(standard_lengths, ltrim_of_cjk_stops_at_every_place_of_its_steps)
{
    // E3 81 is a member only where a byte that is no continuation cuts it.
    const std::string set = "\xE3\x81\x82\xE4\xB8\x80\xE6\x97\xA5\xE3\x81";
    const char* const members[] = {"\xE3\x81\x82", "\xE4\xB8\x80", "\xE6\x97\xA5"};
    const char* const stops[] = {"\xE3\x81\x84", "\x80", "\xE3\x81", "a", "\xF0\x9F\x98\x80",
                                 "\xE3\x81\x82\x80", "\xE4\x41\x80", ""};
    sqa_host_set_server_charset(charset_utf8);
    for (int before = 0; before < 8; ++before)
        for (const char* stop : stops)
            for (int after = 0; after < 4; ++after) {
                std::string lead, rest = stop;
                for (int k = 0; k < before; ++k) lead += members[k % 3];
                for (int k = 0; k < after; ++k) rest += members[(k + 1) % 3];
                const std::string text = lead + rest;
                SCOPED_TRACE(hex(to_bytes(text)));
                std::string got[2];
                for (int declared : {0, 1}) {
                    sqa_host_set_standard_lengths(declared);
                    area s = str(text), t = vc(set), res = str_result(int(text.size()));
                    ASSERT_EQ(sqatest::call(p_f_sqa_fltrim_m, {&s, &t}, res).ind, 0);
                    got[declared] = str_text(res);
                }
                EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1])));
                // A whole character that is no member is kept with what follows.
                if (stop == stops[0] || stop == stops[3] || stop == stops[4]) {
                    EXPECT_EQ(hex(to_bytes(got[1])), hex(to_bytes(rest)));
                }
            }
}

// REVERSESTR of well-formed text placed by windows of bytes: characters of
// every length cross the windows' edges at every offset (a prefix of 0 to 3
// bytes moves them), and one ill-formed piece, at every place in turn, stops
// the windows or is met in the part walked after them. Declared and asked
// lengths give the same result, and well-formed text comes back as its
// characters in reverse order.
TEST_F(standard_lengths, reversestr_by_windows_matches_at_every_edge)
{
    const char* const mixes[][4] = {
        {"\xE3\x81\x82", "\xE4\xB8\x80", "\xE6\x97\xA5", "\xE6\x9C\xAC"},
        {"\xF0\x9F\x98\x80", "\xC3\xA9", "a", "\xE3\x81\x82"},
        {"\xC3\xA9", "\xD0\xAF", "\xC3\xBC", "b"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x8C\x8D", "\xE4\xB8\x80", "\xF0\x9F\x98\x81"},
    };
    const char* const bad[] = {"\x80", "\xE3\x81", "\xF0\x9F\x98", "\xF8", "\xFF\x80", "\xC3"};
    sqa_host_set_server_charset(charset_utf8);
    for (const auto& mix : mixes)
        for (int prefix = 0; prefix < 4; ++prefix)
            for (int length : {64, 97, 130, 200}) {
                std::vector<std::string> chars(size_t(prefix), "x");
                size_t bytes = size_t(prefix);
                for (int k = 0; bytes < size_t(length); ++k) {
                    chars.push_back(mix[(k * 7 + k / 3) % 4]);
                    bytes += chars.back().size();
                }
                std::string well_formed, reversed;
                for (const auto& c : chars) well_formed += c;
                for (auto c = chars.rbegin(); c != chars.rend(); ++c) reversed += *c;
                for (int at = -1; at <= int(well_formed.size()); at += at < 40 ? 1 : 7) {
                    std::string text = well_formed;
                    if (at >= 0) text.insert(size_t(at), bad[size_t(at + prefix) % 6]);
                    SCOPED_TRACE(hex(to_bytes(text)));
                    const std::string got = reversestr_m_both_ways(text);
                    if (at < 0) {
                        EXPECT_EQ(hex(to_bytes(got)), hex(to_bytes(reversed)));
                    }
                }
            }
}

// REVERSESTR of CJK text with runs of ASCII between: the windows stop at a
// step of ASCII alone, the run goes by itself, and the windows go on after it
// (from a run's last byte or a character after it); an ill-formed piece in
// the CJK after the run stops them there. The result is the characters in
// reverse order, declared and asked alike.
TEST_F(standard_lengths, reversestr_windows_go_on_after_runs_of_ascii)
{
    sqa_host_set_server_charset(charset_utf8);
    const char* const cjk[] = {"\xE3\x81\x82", "\xE4\xB8\x80", "\xC3\xA9", "\xF0\x9F\x98\x80"};
    std::mt19937 rng(41);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> chars;
        for (int part = 0; part < 3; ++part) {
            for (int k = 20 + int(rng() % 40); k > 0; --k) chars.push_back(cjk[rng() % 4]);
            if (part < 2)
                for (int k = 20 + int(rng() % 70); k > 0; --k)
                    chars.push_back(std::string(1, char('a' + rng() % 26)));
        }
        std::string text, reversed;
        for (const auto& c : chars) text += c;
        for (auto c = chars.rbegin(); c != chars.rend(); ++c) reversed += *c;
        const bool bad = round % 3 == 0;
        if (bad) text.insert(text.size() - size_t(rng() % 100) - 1, "\x80");
        SCOPED_TRACE(hex(to_bytes(text)));
        const std::string got = reversestr_m_both_ways(text);
        if (!bad) {
            EXPECT_EQ(hex(to_bytes(got)), hex(to_bytes(reversed)));
        }
    }
}

// RIGHTSTR of many UTF-8 characters counts them forwards from a byte that is
// no continuation byte, four bytes a character back from the end: text of
// four-byte characters (the most a count may need), of mixed lengths, with a
// run of stray continuation bytes or a cut character near that place, at the
// very start, or at the end. Every count gives the same result declared and
// asked.
TEST_F(standard_lengths, rightstr_utf8_from_a_start_far_back_matches)
{
    sqa_host_set_server_charset(charset_utf8);
    const char* const pieces[] = {"\xF0\x9F\x98\x80", "\xE3\x81\x82", "\xC3\xA9", "a"};
    const char* const bad[] = {"\x80\x80\x80\x80\x80", "\xE3\x81", "\xF8\x80", "\xF0\x9F\x98"};
    std::mt19937 rng(47);
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const int kinds = round % 3 == 0 ? 1 : 4; // all four-byte characters, or a mix
        for (int k = 100 + int(rng() % 200); k > 0; --k) text += pieces[rng() % kinds];
        if (round % 2) text.insert(size_t(rng() % text.size()), bad[rng() % 4]);
        if (round % 5 == 0) text = bad[round % 4] + text + bad[(round + 1) % 4];
        SCOPED_TRACE(hex(to_bytes(text)));
        const int n = int(text.size());
        std::string got[2];
        for (int declared : {0, 1}) {
            sqa_host_set_standard_lengths(declared);
            for (int k = 0; k <= n; ++k) {
                area v = str(text, n + 8), count = i32(k), r = str_result(n);
                ASSERT_EQ(sqatest::call(p_f_sqa_frightstr_m, {&v, &count}, r).ind, 0);
                got[declared] += "|" + str_text(r);
            }
        }
        EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1])));
    }
}

// Shift_JIS and EUC-JP text long enough to go by blocks of 64 bytes: runs of
// bytes that lead a pair, even and odd, cross the blocks' edges at every
// offset; second bytes that look like leads or like ASCII; a lead cut by the
// end of the text; EUC-JP's 8F (three bytes) at every place around an edge,
// cut short at the end, and as the second byte of a pair. LEFTSTR and
// RIGHTSTR of every count and REVERSESTR give the same result declared and
// asked.
TEST_F(standard_lengths, pair_sets_by_blocks_match_at_every_edge)
{
    struct set {
        unsigned short charset;
        std::vector<std::string> pieces; // the first four are pairs of two leads
        std::vector<std::string> ends;
        std::string three;
    } sets[] = {
        {charset_sjis,
         {"\x88\x9F", "\x81\x81", "\xFC\xE0", "\x9F\xFC", "\x82\xA0", "\x81\x41", "\xE0\x40", "a",
          "\x9F", "\xA0", "\xFD", "\x80"},
         {"", "\x81", "\xFC", "a\x9F", "\x82\xA0\x88"},
         ""},
        {charset_eucjp,
         {"\xA4\xA2", "\xB0\xEC", "\xFE\xA1", "\x8E\xB1", "\xA4\x41", "a", "\xA1", "\x8F\xA1\xA1",
          "\x8F\x41\x42", "\x8F\x41\xA1", "\x8F\x8F\xA1", "\xA1\x8F", "\x8D", "\xFF"},
         // A run of pairs after the middle byte of three begins one byte on.
         {"", "\x8F", "\x8F\xA1", "\xA1", "\x8E", "\xA4\xA2\x8F", "\x8F\x41\xA4\xA2\xA4\xA2\xA4"},
         "\x8F\xB0\xA1"},
    };
    std::mt19937 rng(43);
    for (const set& cs : sets) {
        sqa_host_set_server_charset(cs.charset);
        for (int round = 0; round < 160; ++round) {
            // Mostly pairs of leads, so that runs are long; a few others.
            std::string text(size_t(round % 4), 'x');
            const int length = 60 + int(rng() % (round % 5 == 0 ? 400 : 140));
            const bool pairs_only = round % 7 == 0;
            while (int(text.size()) < length)
                text += cs.pieces[rng() % (pairs_only || rng() % 3 ? 4 : cs.pieces.size())];
            if (!cs.three.empty() && round % 2)
                text.insert(size_t(56 + round % 17) % text.size(), cs.three);
            text += cs.ends[size_t(round) % cs.ends.size()];
            SCOPED_TRACE(hex(to_bytes(text)));
            const int n = int(text.size());
            std::string got[2];
            for (int declared : {0, 1}) {
                sqa_host_set_standard_lengths(declared);
                std::string& all = got[declared];
                area s = str(text), res = str_result(n);
                ASSERT_EQ(sqatest::call(p_f_sqa_freversestr_m, {&s}, res).ind, 0);
                all = str_text(res);
                for (int k = 0; k <= n; k += n < 200 ? 1 : 3) {
                    for (auto fn : {p_f_sqa_fleftstr_m, p_f_sqa_frightstr_m}) {
                        area v = str(text, n + 8), count = i32(k), r = str_result(n);
                        ASSERT_EQ(sqatest::call(fn, {&v, &count}, r).ind, 0);
                        all += "|" + str_text(r);
                    }
                }
            }
            EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1])));
        }
    }
}

// The declaration is read at every call: a host whose character set changes
// between calls (here per thread, then in the block) is measured by the set
// it has at the call, and turning the declaration off and on between calls
// changes nothing but the host calls.
TEST_F(standard_lengths, every_call_measures_by_the_set_and_declaration_it_has_then)
{
    // One character in UTF-8 (E3 81 82), two in Shift_JIS (E3 81, 82 ...)
    // and EUC-JP (E3 81, 82 alone).
    const std::string v = "\xE3\x81\x82\xE3\x81\x82";
    struct row {
        unsigned short block;
        int thread; // -1: the thread follows the block
        std::string expected;
    } rows[] = {
        {charset_utf8, -1, "\xE3\x81\x82"},       {charset_sjis, -1, "\xE3\x81"},
        {charset_utf8, charset_sjis, "\xE3\x81"}, {charset_sjis, charset_utf8, "\xE3\x81\x82"},
        {charset_eucjp, -1, "\xE3\x81"},          {charset_utf8, -1, "\xE3\x81\x82"},
    };
    for (int declared : {1, 0, 1})
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(charset_name(r.block)) + " thread " +
                         std::to_string(r.thread) + " declared " + std::to_string(declared));
            sqa_host_set_standard_lengths(declared);
            sqa_host_set_server_charset(r.block);
            sqa_host_set_thread_server_charset(r.thread);
            area s = str(v), n = i32(1), res = str_result(16);
            ASSERT_EQ(sqatest::call(p_f_sqa_fleftstr_m, {&s, &n}, res).ind, 0);
            EXPECT_EQ(str_text(res), r.expected);
        }
    sqa_host_set_thread_server_charset(-1);
}

// UTF-8 text long enough to be counted by blocks of 32 bytes before a match:
// blocks that end inside a character, ill-formed bytes before and after them,
// a match inside a character; and a from-string whose first byte, a lead
// shared by the text, matches in vain many times. Both ways give the same
// position and the same replacement.
TEST_F(standard_lengths, long_utf8_text_before_a_match_counts_alike)
{
    auto times = [](const std::string& c, int n) {
        std::string r;
        for (int k = 0; k < n; ++k) r += c;
        return r;
    };
    const std::string one = "\xE4\xB8\x80", ding = "\xE4\xB8\x81",
                      aiu = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";
    struct pos_row {
        std::string s, t;
        int expected;
    } pos_rows[] = {
        {times(one, 11) + aiu, aiu, 12},
        {times(one, 20) + aiu, aiu, 21},
        {times(one, 40) + aiu + times(one, 3), aiu, 41},
        {times(one, 20) + "\x80" + aiu, aiu, 22},
        {"\xE3\x81" + times(one, 20) + aiu, aiu, 22},
        {times(one, 12) + "\xE3\x81" + times(one, 12) + aiu, aiu, 26},
        {times("\xF0\x9F\x98\x80", 10) + aiu, aiu, 11},
        {times(one, 20), "\xB8\x80\xE4", 0},
        {"ab" + times(one, 20) + "\x80\x80" + aiu, aiu, 25},
    };
    struct replace_row {
        std::string s, from, to, expected;
    } replace_rows[] = {
        {times(ding, 8) + one + times(ding, 8) + one, one, ding + ding,
         times(ding, 8) + ding + ding + times(ding, 8) + ding + ding},
        {times(ding, 12) + "\xE4\xB8" + one + ding, one, "x",
         times(ding, 12) + "\xE4\xB8" + "x" + ding},
        {times(ding, 12) + "\xB8\x80" + one, one, "x", times(ding, 12) + "\xB8\x80" + "x"},
        {times(ding, 20), "\xB8\x81", "x", times(ding, 20)},
    };
    sqa_host_set_server_charset(charset_utf8);
    for (int declared : {0, 1}) {
        sqa_host_set_standard_lengths(declared);
        for (const auto& r : pos_rows) {
            SCOPED_TRACE("declared " + std::to_string(declared) + " POSSTR " + hex(to_bytes(r.s)));
            area s = str(r.s), t = vc(r.t), res(4);
            ASSERT_EQ(sqatest::call(p_f_sqa_fposstr_m, {&s, &t}, res).ind, 0);
            EXPECT_EQ(as_int(res), r.expected);
        }
        for (const auto& r : replace_rows) {
            SCOPED_TRACE("declared " + std::to_string(declared) + " REPLACE " + hex(to_bytes(r.s)));
            area s = str(r.s), f = vc(r.from), t = vc(r.to), res = str_result(400);
            ASSERT_EQ(sqatest::call(p_f_sqa_freplace_m, {&s, &f, &t}, res).ind, 0);
            EXPECT_EQ(str_text(res), r.expected);
        }
    }
}

} // namespace

// POSSTR and REPLACE on UTF-8 with a match at every place around the edges of
// 16-, 32- and 64-byte blocks, behind text of one- to four-byte characters cut
// anywhere, with an ill-formed piece at one of several places before the
// match or none; search strings of one to several characters, ones that begin
// with a continuation byte or are a lone lead, an empty one, one longer than
// the value; from several starts and for a later occurrence. The declared
// lengths give every answer of the host's own.
TEST_F(standard_lengths, utf8_matches_around_block_edges_count_alike)
{
    const std::string fillers[] = {"a", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80",
                                   "a\xE3\x81\x82\xC3\xA9"};
    const std::string bads[] = {"", "\x80", "\xBF\x80", "\xC3", "\xE3\x81", "\xF0\x9F\x98", "\xF8",
                                "\xFF\x80", "\xE3\x81\x82\x80", "\xC3\xA9\x80\x80",
                                "\xF0\x80\x80\x80\x80",
                                // a cut lead, then a continuation byte alone
                                "\xE3" "a\x80",
                                "\xF0\x9F"
                                "a\x80\x80"};
    const std::string patterns[] = {"Z",
                                    "Zq",
                                    "\xE7\x8C\xAB",
                                    "\xE7\x8C\xABZ\xE7\x8A\xAC",
                                    "\x80",
                                    "\x81\x82",
                                    "\xE3",
                                    "\x82Z",
                                    "Zq\xE7\x8C\xAB"
                                    "0123456789ab",
                                    ""};
    auto cut_fill = [](const std::string& unit, int n) {
        std::string s;
        while (int(s.size()) < n) s += unit;
        s.resize(size_t(n));
        return s;
    };
    std::vector<int> lengths;
    for (int n = 0; n <= 70; ++n) lengths.push_back(n);
    for (int n : {94, 95, 96, 97, 98, 126, 127, 128, 129, 130, 254, 255, 256, 257, 258})
        lengths.push_back(n);
    struct answer {
        sqa_ind ind;
        std::string state, result;
        bool operator==(const answer&) const = default;
    };
    auto posstr_answer = [](const std::string& s, const std::string& t, int start, int occurrence) {
        area sa = str(s), ta = vc(t), st = i32(start), oc = i32(occurrence), res(4);
        outcome o = occurrence > 1 ? sqatest::call(p_f_sqa_fposstr3_m, {&sa, &ta, &st, &oc}, res)
                    : start > 1    ? sqatest::call(p_f_sqa_fposstr2_m, {&sa, &ta, &st}, res)
                                   : sqatest::call(p_f_sqa_fposstr_m, {&sa, &ta}, res);
        EXPECT_TRUE(o.faults.empty()) << o;
        return answer{o.ind, o.state, o.ind == 0 ? std::to_string(as_int(res)) : ""};
    };
    auto replace_answer = [](const std::string& s, const std::string& f) {
        area sa = str(s), fa = vc(f), ta = vc("XY"), res = str_result(int(s.size()) * 2 + 8);
        outcome o = sqatest::call(p_f_sqa_freplace_m, {&sa, &fa, &ta}, res);
        EXPECT_TRUE(o.faults.empty()) << o;
        return answer{o.ind, o.state, o.ind == 0 ? str_text(res) : ""};
    };
    sqa_host_set_server_charset(charset_utf8);
    for (int n : lengths)
        for (size_t f = 0; f < std::size(fillers); ++f)
            for (size_t p = 0; p < std::size(patterns); ++p) {
                // One ill-formed piece a text, at the start, inside, or right
                // before the match, chosen in turn.
                const std::string& bad = bads[(size_t(n) + p + f) % std::size(bads)];
                const int at[] = {0, n / 3, n};
                std::string s = cut_fill(fillers[f], n);
                s.insert(size_t(at[(size_t(n) + f) % 3]), bad);
                const std::string& t = patterns[p];
                const int tail = (n + int(p)) % 3 == 0 ? 0 : (n + int(p)) % 3 == 1 ? 5 : 40;
                s += t + cut_fill(fillers[(f + 1) % std::size(fillers)], tail) + t;
                for (const std::string& text : {s, t.size() > 1 ? t.substr(0, t.size() - 1) : s}) {
                    SCOPED_TRACE("text " + hex(to_bytes(text)) + " pattern " + hex(to_bytes(t)));
                    const int chars = int(text.size());
                    struct call_row {
                        int start, occurrence;
                    };
                    std::vector<call_row> rows = {{chars / 2 + 1, 1}, {1, 2}, {3, 2}};
                    for (int start = 1; start <= 8; ++start) rows.push_back({start, 1});
                    for (const auto& r : rows) {
                        if (r.start > chars) continue;
                        sqa_host_set_standard_lengths(0);
                        const answer asked = posstr_answer(text, t, r.start, r.occurrence);
                        sqa_host_set_standard_lengths(1);
                        const answer declared = posstr_answer(text, t, r.start, r.occurrence);
                        ASSERT_EQ(asked, declared)
                            << "POSSTR from " << r.start << " occurrence " << r.occurrence
                            << ": asked " << asked.result << ", declared " << declared.result;
                    }
                    sqa_host_set_standard_lengths(0);
                    const answer asked = replace_answer(text, t);
                    sqa_host_set_standard_lengths(1);
                    const answer declared = replace_answer(text, t);
                    ASSERT_EQ(asked, declared) << "REPLACE: asked " << hex(to_bytes(asked.result))
                                               << ", declared " << hex(to_bytes(declared.result));
                }
            }
}

namespace {

// The declared UTF-8 length of the character at p, written out plainly: C0-DF
// announce 2, E0-EF 3, F0-F7 4, cut at the first byte that is no continuation
// byte and at the end; every other byte stands alone.
size_t utf8_reference_length(const std::string& s, size_t p)
{
    const auto lead = static_cast<unsigned char>(s[p]);
    size_t n = lead >= 0xC0 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF7                                  ? 4
                                                                               : 1;
    size_t k = 1;
    while (k < n && p + k < s.size() && (static_cast<unsigned char>(s[p + k]) & 0xC0) == 0x80) ++k;
    return k;
}

// The bytes of the first k characters of s by that length.
std::string utf8_reference_left(const std::string& s, int k)
{
    size_t p = 0;
    for (; k > 0 && p < s.size(); --k) p += utf8_reference_length(s, p);
    return s.substr(0, p);
}

// Short LEFTSTR counts on ASCII with ill-formed or multibyte pieces at every
// offset of the first and second 8-byte word, one or two of them (the walk
// resumes by words after each), in texts of 8 to 24 bytes, so that the last
// word read is cut at every place before the end: every count from 0 to 17
// gives the first characters by the plain UTF-8 rule, declared and asked,
// and in Shift_JIS and EUC-JP asked and declared alike.
TEST_F(standard_lengths, short_leftstr_resumes_by_words_after_every_stray_byte)
{
    const char* const strays[] = {"\x80", "\xC3", "\xFF", "\xE3\x80", "\xE3\x81\x82",
                                  "\xF0\x9F\x98\x80", "\xF0\x9F", "\xC3\xA9\x80", "\x8F\xA1"};
    const unsigned short sets[] = {charset_utf8, charset_sjis, charset_eucjp};
    for (unsigned short cs : sets) {
        sqa_host_set_server_charset(cs);
        for (int length = 8; length <= 24; length += (length < 17 ? 1 : 7))
            for (int at = 0; at < 16 && at < length; ++at)
                for (const char* stray : strays)
                    for (int second : {-1, 0, 1, 3, 7, 8}) {
                        std::string text(size_t(length), 'a');
                        for (int k = 0; k < length; ++k) text[size_t(k)] = char('a' + k % 23);
                        text.replace(size_t(at), std::strlen(stray), stray);
                        if (second >= 0) {
                            const size_t after = size_t(at) + std::strlen(stray) + size_t(second);
                            if (after < text.size()) text[after] = '\x80';
                        }
                        text.resize(size_t(length));
                        SCOPED_TRACE(std::string(charset_name(cs)) + " " + hex(to_bytes(text)));
                        for (int k = 0; k <= 17; ++k) {
                            std::string got[2];
                            for (int declared : {0, 1}) {
                                sqa_host_set_standard_lengths(declared);
                                area s = str(text, 32), n = i32(k), res = str_result(length);
                                ASSERT_EQ(sqatest::call(p_f_sqa_fleftstr_m, {&s, &n}, res).ind, 0);
                                got[declared] = str_text(res);
                            }
                            EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1]))) << k;
                            if (cs == charset_utf8) {
                                EXPECT_EQ(hex(to_bytes(got[1])),
                                          hex(to_bytes(utf8_reference_left(text, k))))
                                    << k;
                            }
                        }
                    }
    }
}

// LTRIMS on multibyte text: 0 to 9 blanks 0x20 before ASCII, a stray byte, a
// full-width blank or nothing, kept parts of 0 to 70 bytes written into a
// result of exactly their length (a byte past it breaks the guard), and the
// same answer asked and declared in every set.
TEST_F(standard_lengths, ltrims_of_blanks_then_any_byte_keeps_exactly_the_rest)
{
    const char* const next[] = {"", "a", "\x80", "\xC3", "\xE3\x80\x80", "\x81\x40", "\xA1\xA1",
                                "\xFF"};
    for (unsigned short cs : {charset_utf8, charset_sjis, charset_eucjp}) {
        sqa_host_set_server_charset(cs);
        for (int blanks = 0; blanks <= 9; ++blanks)
            for (const char* n : next)
                for (int rest = 0; rest <= 70; rest += (rest < 20 ? 1 : 7)) {
                    std::string tail = n;
                    for (int k = 0; k < rest; ++k) tail += char('a' + k % 23);
                    const std::string text = std::string(size_t(blanks), ' ') + tail;
                    SCOPED_TRACE(std::string(charset_name(cs)) + " " + hex(to_bytes(text)));
                    std::string got[2];
                    for (int declared : {0, 1}) {
                        sqa_host_set_standard_lengths(declared);
                        area s = str(text);
                        const int kept = int(tail.size());
                        area res = str_result(kept);
                        const outcome o = sqatest::call(p_f_sqa_fltrims_m, {&s}, res);
                        EXPECT_TRUE(o.faults.empty()) << o;
                        got[declared] = o.ind == 0 ? str_text(res) : "(failed)";
                    }
                    EXPECT_EQ(hex(to_bytes(got[0])), hex(to_bytes(got[1])));
                    // Without a full-width blank after them, what follows
                    // the blanks is kept whole.
                    const bool full_width = (cs == charset_utf8 && tail.rfind("\xE3\x80\x80", 0) == 0) ||
                                            (cs == charset_sjis && tail.rfind("\x81\x40", 0) == 0) ||
                                            (cs == charset_eucjp && tail.rfind("\xA1\xA1", 0) == 0);
                    if (!full_width) {
                        EXPECT_EQ(hex(to_bytes(got[1])), hex(to_bytes(tail)));
                    }
                }
    }
}

} // namespace

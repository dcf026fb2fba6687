// LTRIM, RTRIM, LTRIMS, RTRIMS, LTRIMSTR and RTRIMSTR, written once over the
// variants. Each finds a cut and writes the bytes on the kept side of it; the
// result is always a leading part, a trailing part or the whole of s. The
// source is read with string_value (a negative actual length as empty, one
// above the defined length as the defined length) and the set or trim string
// with varchar_value (a negative length as empty, so nothing is trimmed).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "string/ascii_run.hpp"
#include "string/variants.hpp"

namespace sqafn {
namespace trim {

// ---- Trim-set membership ------------------------------------------------------

// A single-byte trim set as a table of its byte values; order and repetition
// in the set do not matter.
class byte_set {
public:
    explicit byte_set(byte_span set) noexcept
    {
        for (char c : set) member_[static_cast<unsigned char>(c)] = true;
    }
    bool contains(const char* p, int) const noexcept
    {
        return member_[static_cast<unsigned char>(*p)];
    }

private:
    bool member_[256] = {};
};

// A national trim set: the 2-byte units at even offsets. An odd last byte is
// no whole unit and is ignored, so no compare reads past the set.
struct pair_set {
    byte_span set;
    bool contains(const char* p, int) const noexcept
    {
        for (int k = 0; k + 2 <= set.length; k += 2)
            if (set.data[k] == p[0] && set.data[k + 1] == p[1]) return true;
        return false;
    }
};

// Whether any byte of the set is below 0x80: a word has one when some byte's
// high bit is clear; a set of 8 bytes or more ends with a word that may
// overlap the one before it.
inline bool has_byte_below_0x80(byte_span set) noexcept
{
    constexpr uint64_t high = 0x8080808080808080ull;
    const char *p = set.begin(), *e = set.end();
    uint64_t w;
    if (e - p < 8) {
        for (; p < e; ++p)
            if (static_cast<unsigned char>(*p) < 0x80) return true;
        return false;
    }
    for (; e - p > 8; p += 8) {
        std::memcpy(&w, p, sizeof w);
        if (~w & high) return true;
    }
    std::memcpy(&w, e - 8, sizeof w);
    return (~w & high) != 0;
}

// A host-measured trim set: the n bytes at p are a member when some character
// of the set has the same length and the same bytes. Where a byte below 0x80
// is always one character, those members are also kept in a table.
template <class Unit>
class char_set {
public:
    explicit char_set(byte_span set) noexcept : set_(set)
    {
        // With declared lengths the set's characters are measured once, here.
        if constexpr (standard) {
            for (const char* q = set.begin(); q < set.end() && keys_.count < max_members;) {
                int m = Unit::length(q, set.end());
                // One-byte characters below 0x80 are in the table instead.
                if (!Unit::ascii_single || m > 1 || static_cast<unsigned char>(*q) >= 0x80)
                    keys_.key[keys_.count++] = char_key(q, m);
                q += m;
            }
        }
        // Only whole characters count: a byte below 0x80 inside a longer
        // set character (after a lead byte) is no member. A set with no such
        // byte has no single-byte member: its table is neither cleared nor
        // read, and its walk is not needed.
        if constexpr (Unit::ascii_single) {
            singles_ = has_byte_below_0x80(set);
            if (!singles_) return;
            std::memset(ascii_, 0, sizeof ascii_);
            for (const char* q = set.begin(); q < set.end();) {
                int m = Unit::length(q, set.end());
                if (m == 1 && static_cast<unsigned char>(*q) < 0x80)
                    ascii_[static_cast<unsigned char>(*q)] = true;
                q += m;
            }
        }
    }
    bool contains(const char* p, int n) const noexcept
    {
        if constexpr (Unit::ascii_single)
            if (static_cast<unsigned char>(*p) < 0x80)
                return singles_ && ascii_[static_cast<unsigned char>(*p)];
        if constexpr (standard) {
            // Declared lengths are at most 4 bytes: one word names a character.
            if (n > 4) return false;
            return is_member(char_key(p, n));
        }
        const byte_span set = set_;
        for (const char* q = set.begin(); q < set.end();) {
            int m = Unit::length(q, set.end());
            if (m == n && std::memcmp(q, p, static_cast<size_t>(n)) == 0) return true;
            q += m;
        }
        return false;
    }
    // Before a walk over the given bytes: a set of more than linear_members
    // keys also keeps them in the hash table when the walk may be long.
    void prepare(int bytes) const noexcept
    {
        if constexpr (standard)
            if (!hashed_ && keys_.count > linear_members && bytes >= 256) hash_members();
    }
    // With declared UTF-8 lengths, from a character boundary, the first
    // character that is no member: while four bytes are left, one load
    // decodes a character whose lead gets all the bytes it announces and
    // names it as char_key does; any other goes by the measure.
    const char* leading_utf8(const char* p, const char* e) const noexcept
        requires(std::is_same_v<typename Unit::measure, utf8_measure>)
    {
        if constexpr (std::endian::native == std::endian::little) {
            // The set prepares after 8 steps of two characters, so a walk
            // that stops at once does not pay for it.
            int steps = 0;
            for (uint32_t w; e - p >= 4;) {
                // Two characters of three bytes (most CJK text) a step.
                if (uint64_t d; e - p >= 8) {
                    std::memcpy(&d, p, sizeof d);
                    if ((d & 0xC0C0F0C0C0F0ull) == 0x8080E08080E0ull) {
                        if (++steps == 8) prepare(static_cast<int>(e - p));
                        if (!is_member((d & 0xFFFFFFu) | uint64_t{3} << 32)) return p;
                        if (!is_member((d >> 24 & 0xFFFFFFu) | uint64_t{3} << 32)) return p + 3;
                        p += 6;
                        continue;
                    }
                }
                std::memcpy(&w, p, sizeof w);
                const unsigned lead = w & 0xFF;
                if (lead < 0x80) {
                    if (!(singles_ && ascii_[lead])) return p;
                    ++p;
                    continue;
                }
                uint64_t key;
                int n;
                if (lead >= 0xE0 && lead < 0xF0 && (w & 0xC0C000u) == 0x808000u) {
                    n = 3;
                    key = (w & 0xFFFFFFu) | uint64_t{3} << 32;
                } else if (lead >= 0xC0 && lead < 0xE0 && (w & 0xC000u) == 0x8000u) {
                    n = 2;
                    key = (w & 0xFFFFu) | uint64_t{(w >> 8) & 0xFF} << 16 | uint64_t{2} << 32;
                } else if (lead >= 0xF0 && lead < 0xF8 && (w & 0xC0C0C000u) == 0x80808000u) {
                    n = 4;
                    key = w | uint64_t{4} << 32;
                } else {
                    n = Unit::length(p, e);
                    key = char_key(p, n);
                }
                if (!is_member(key)) return p;
                p += n;
            }
        }
        return Unit::leading(p, e, [this](const char* c, int n) { return contains(c, n); });
    }
    // From a character boundary, the first byte that is not a one-byte member
    // (the table holds no byte of 0x80 or more), four table reads a step.
    const char* leading_single(const char* p, const char* e) const noexcept
    {
        if (!singles_) return p;
        const auto* t = ascii_;
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        while (e - p >= 4 && (t[b[0]] & t[b[1]] & t[b[2]] & t[b[3]])) {
            p += 4;
            b += 4;
        }
        while (p < e && t[static_cast<unsigned char>(*p)]) ++p;
        return p;
    }

private:
    static constexpr bool standard = requires { Unit::measure::declared; };
    // The longest trim sets: 30 bytes of the server's set, 60 of UTF-16 (of at
    // least 2 bytes a character).
    static constexpr int max_members = 30;
    // A character of 1 to 4 bytes with its length, as one word.
    static uint64_t char_key(const char* p, int n) noexcept
    {
        return short_bytes(p, n) | uint64_t(n) << 32;
    }
    struct member_keys {
        int count = 0;
        uint64_t key[standard ? max_members : 1];
    };
    // Sets of more keys than this are also kept in a hash table.
    static constexpr int linear_members = 4;
    // The keys by the top 6 bits of key * multiplier, each in the first free
    // slot from there on (no wrap: the slots after the 64 take the overflow);
    // every key lies within reach slots of its own. 0 is no key.
    struct member_table {
        uint64_t multiplier = 0;
        int reach = 0;
        uint64_t slot[standard ? 64 + max_members : 1];
    };
    // Whether key names a member. Every candidate is compared, without an
    // early exit: the loop's trip count is the same for every character of a
    // call, so its branch is learnt.
    bool is_member(uint64_t key) const noexcept
    {
        bool found = false;
        if (hashed_) {
            const uint64_t* s = table_.slot + (key * table_.multiplier >> 58);
            if (table_.reach == 0) return *s == key;
            for (int k = 0; k <= table_.reach; ++k) found |= s[k] == key;
            return found;
        }
        for (int k = 0; k < keys_.count; ++k) found |= keys_.key[k] == key;
        return found;
    }
    // Places the keys by the multiplier: the reach it needs.
    int place_members(uint64_t multiplier) const noexcept
    {
        std::memset(table_.slot, 0, sizeof table_.slot);
        int reach = 0;
        for (int k = 0; k < keys_.count; ++k) {
            const uint64_t key = keys_.key[k];
            uint64_t* s = table_.slot + (key * multiplier >> 58);
            int d = 0;
            while (s[d] != 0 && s[d] != key) ++d;
            s[d] = key;
            reach = d > reach ? d : reach;
        }
        return reach;
    }
    // The table by the multiplier of a few that needs the least reach.
    void hash_members() const noexcept
    {
        static constexpr uint64_t multipliers[] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                                   0x165667B19E3779F9ull};
        int best = max_members;
        uint64_t chosen = multipliers[0], placed = 0;
        for (uint64_t m : multipliers) {
            const int reach = place_members(m);
            placed = m;
            if (reach < best) {
                best = reach;
                chosen = m;
            }
            if (best == 0) break;
        }
        if (placed != chosen) place_members(chosen);
        table_.multiplier = chosen;
        table_.reach = best;
        hashed_ = true;
    }

    byte_span set_;
    bool singles_ = false; // whether the set may have one-byte members; ascii_ is set only then
    alignas(64) bool ascii_[256]; // true only for one-byte members, all below 0x80
    member_keys keys_;
    // Built by prepare for a long walk only, so that short calls do not pay
    // for it; a call-local set, so nothing outlives the call.
    mutable bool hashed_ = false; // whether table_ holds the keys
    mutable member_table table_;
};

inline byte_set members(byte_unit, byte_span set) noexcept { return byte_set(set); }
inline pair_set members(pair_unit, byte_span set) noexcept { return {set}; }
template <int32_t C, bool A, class M>
char_set<host_unit<C, A, M>> members(host_unit<C, A, M>, byte_span set) noexcept
{
    return char_set<host_unit<C, A, M>>(set);
}

// ---- LTRIMSTR and RTRIMSTR ------------------------------------------------------

// The byte offset where LTRIMSTR keeps s: leading repetitions of t are cut off
// while each ends on a character boundary. An empty t, or one longer than s,
// cuts nothing.
template <class Unit>
int leading_repeats(byte_span s, byte_span t) noexcept
{
    int p = 0;
    if (t.length == 0) return p;
    typename Unit::boundaries boundary(s);
    while (s.length - p >= t.length &&
           std::memcmp(s.data + p, t.data, static_cast<size_t>(t.length)) == 0 &&
           boundary.at(p + t.length))
        p += t.length;
    return p;
}

// The byte count that RTRIMSTR keeps of s when every offset may be cut: trailing
// repetitions of t as far as they reach.
inline int trailing_repeats(byte_span s, byte_span t) noexcept
{
    int end = s.length;
    if (t.length == 0) return end;
    while (end >= t.length &&
           std::memcmp(s.data + end - t.length, t.data, static_cast<size_t>(t.length)) == 0)
        end -= t.length;
    return end;
}

// RTRIMSTR: of the cuts that the bytes allow (at cut, cut + T, ..., A - T),
// those from the end are made while each falls on a character boundary of s;
// the first one inside a character stops the trimming just after it. The
// boundaries are found in one forward pass.
template <class Unit>
int trailing_repeats_on_boundaries(byte_span s, byte_span t) noexcept
{
    int cut = trailing_repeats(s, t);
    if (cut == s.length) return cut;
    typename Unit::boundaries boundary(s);
    int inside = -1; // the last candidate that falls inside a character
    for (int q = cut; q < s.length; q += t.length)
        if (!boundary.at(q)) inside = q;
    return inside < 0 ? cut : inside + t.length;
}

} // namespace trim

// Which end a trim works at: the kept part of s once the run at that end,
// found by the walk of the side, is cut off.
struct leading_side {
    template <class Walk>
    static byte_span kept(byte_span v, Walk walk) noexcept
    {
        const char* p = walk.leading(v.begin(), v.end());
        return {p, static_cast<int>(v.end() - p)};
    }
};
struct trailing_side {
    template <class Walk>
    static byte_span kept(byte_span v, Walk walk) noexcept
    {
        const char* e = walk.trailing(v.begin(), v.end());
        return {v.data, static_cast<int>(e - v.data)};
    }
};

// The walk of LTRIM and RTRIM: characters that occur in the trim set.
template <class Unit, class Set>
struct set_walk {
    const Set& set;
    const char* leading(const char* p, const char* e) const noexcept
    {
        // Where a byte below 0x80 is a character of its own, the leading run
        // of one-byte members goes first, by table.
        if constexpr (requires { set.leading_single(p, e); }) {
            if constexpr (Unit::ascii_single) p = set.leading_single(p, e);
        }
        if constexpr (requires { set.leading_utf8(p, e); }) return set.leading_utf8(p, e);
        if constexpr (requires { set.prepare(0); }) set.prepare(static_cast<int>(e - p));
        return Unit::leading(p, e, [this](const char* c, int n) { return set.contains(c, n); });
    }
    const char* trailing(const char* p, const char* e) const noexcept
    {
        if constexpr (requires { set.prepare(0); }) set.prepare(static_cast<int>(e - p));
        return Unit::trailing(p, e, [this](const char* c, int n) { return set.contains(c, n); });
    }
};

// LTRIM (leading_side) and RTRIM (trailing_side): s without the characters at
// that end that occur in the trim set; a set longer than the variant's limit
// is refused.
template <class V, class Side>
void trim_set(std::string_view name, const sqa_string* s, const sqa_varchar* set,
              sqa_string* result, const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
              char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, name);
    if (call.any_null(s_ind, set_ind)) return;
    byte_span chars = varchar_value(set);
    if (chars.length > V::trim_set_limit) return call.invalid_argument(2);
    const auto in_set = trim::members(typename V::unit{}, chars);
    using walk = set_walk<typename V::unit, decltype(in_set)>;
    byte_span kept = Side::kept(string_value(s), walk{in_set});
    copy_result<true>(call, result, kept.data, kept.length);
}

template <class V>
void ltrim(const sqa_string* s, const sqa_varchar* set, sqa_string* result, const sqa_ind* s_ind,
           const sqa_ind* set_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    trim_set<V, leading_side>("LTRIM", s, set, result, s_ind, set_ind, ind, state, message);
}

template <class V>
void rtrim(const sqa_string* s, const sqa_varchar* set, sqa_string* result, const sqa_ind* s_ind,
           const sqa_ind* set_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    trim_set<V, trailing_side>("RTRIM", s, set, result, s_ind, set_ind, ind, state, message);
}

// v after its leading blanks 0x20; true when a byte of 0x80 or more follows
// them, so that characters must be measured from there.
inline bool pass_ascii_blanks(byte_span& v) noexcept
{
    const char* p = byte_blank{ascii_blank.bytes[0]}.leading(v.begin(), v.end());
    v = {p, static_cast<int>(v.end() - p)};
    return v.length > 0 && static_cast<unsigned char>(*p) >= 0x80;
}

// The part of v that LTRIMS or RTRIMS keeps. In multibyte text of the server's
// set a byte below 0x80 is a character of its own, so a run of them is taken
// as single-byte text is: LTRIMS passes its leading blanks 0x20 and needs the
// walk over the host's lengths (and the full-width blank, read from the
// configuration) only when a byte of 0x80 or more follows them; RTRIMS walks
// forwards, as host-measured text must, but a run of such bytes at a time.

template <class V, class Side>
byte_span kept_of_blanks(byte_span v) noexcept
{
    if constexpr (V::server_set && std::is_same_v<Side, leading_side>) {
        if (!pass_ascii_blanks(v)) return v;
    } else if constexpr (V::server_set) {
        const auto blanks = V::trims_blanks();
        const char *p = v.begin(), *e = v.end(), *keep = p;
        while (p < e) {
            if (V::unit::single(p)) {
                const char* run_end = p + ascii_run(p, e);
                const char* last = byte_blank{ascii_blank.bytes[0]}.trailing(p, run_end);
                if (last > p) keep = last;
                p = run_end;
            } else {
                const int n = V::unit::length(p, e);
                p += n;
                if (!blanks.matches(p - n, n)) keep = p;
            }
        }
        return {v.data, static_cast<int>(keep - v.data)};
    }
    return Side::kept(v, V::trims_blanks());
}

// LTRIMS (leading_side) and RTRIMS (trailing_side): s without the blanks of
// the variant at that end.
template <class V, class Side>
void trim_blanks(std::string_view name, const sqa_string* s, sqa_string* result,
                 const sqa_ind* s_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, name);
    if (call.any_null(s_ind)) return;
    byte_span kept = kept_of_blanks<V, Side>(string_value(s));
    copy_result(call, result, kept.data, kept.length);
}

template <class V>
void ltrims(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind, sqa_ind* ind,
            char* state, sqa_message* message) noexcept
{
    trim_blanks<V, leading_side>("LTRIMS", s, result, s_ind, ind, state, message);
}

// LTRIMS on multibyte text of the server's set, as ltrims<V> with the variant
// the host declares, but the leading blanks 0x20 are passed first: the host
// is asked how it measures characters only when a byte of 0x80 or more
// follows them (after a byte below 0x80 or at the end no character is
// measured at all).
inline void ltrims_multibyte(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                             sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "LTRIMS");
    if (call.any_null(s_ind)) return;
    byte_span v = string_value(s);
    if (pass_ascii_blanks(v))
        with_multibyte([&v]<class V>() {
            static_assert(V::server_set);
            v = leading_side::kept(v, V::trims_blanks());
        });
    copy_result(call, result, v.data, v.length);
}

template <class V>
void rtrims(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind, sqa_ind* ind,
            char* state, sqa_message* message) noexcept
{
    trim_blanks<V, trailing_side>("RTRIMS", s, result, s_ind, ind, state, message);
}

// LTRIMSTR: s without the repetitions of t at its start, compared as bytes;
// a cut is made only on a character boundary, so no character is split.
template <class V>
void ltrimstr(const sqa_string* s, const sqa_varchar* t, sqa_string* result, const sqa_ind* s_ind,
              const sqa_ind* t_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "LTRIMSTR");
    if (call.any_null(s_ind, t_ind)) return;
    byte_span v = string_value(s);
    int cut = trim::leading_repeats<typename V::unit>(v, varchar_value(t));
    copy_result(call, result, v.data + cut, v.length - cut);
}

// RTRIMSTR: s without the repetitions of t at its end, compared as bytes;
// where a match would begin inside a character, trimming stops.
template <class V>
void rtrimstr(const sqa_string* s, const sqa_varchar* t, sqa_string* result, const sqa_ind* s_ind,
              const sqa_ind* t_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "RTRIMSTR");
    if (call.any_null(s_ind, t_ind)) return;
    byte_span v = string_value(s);
    int keep = trim::trailing_repeats_on_boundaries<typename V::unit>(v, varchar_value(t));
    copy_result(call, result, v.data, keep);
}

} // namespace sqafn

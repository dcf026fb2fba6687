// TRANSL and TRANSL_LONG: each character of a value that occurs in the
// from-string becomes the character at the same place of the to-string, padded
// out to the from-string's length with a pad character; the first place of a
// from-character wins. The mapping is built once per call from a single walk of
// from and to side by side, so from- and to-strings of any length work without
// a work area for the padded to-string, in time linear in their lengths and
// the value's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "string/variants.hpp"

namespace sqafn {

// Single-byte data: the mapping as a table of all 256 bytes. Walking from
// backwards leaves each byte with the to-byte of its first place.
inline void build_byte_translation(unsigned char (&map)[256], byte_span from, byte_span to,
                                   char pad) noexcept
{
    for (int b = 0; b < 256; ++b) map[b] = static_cast<unsigned char>(b);
    for (int i = from.length - 1; i >= 0; --i)
        map[static_cast<unsigned char>(from.data[i])] =
            static_cast<unsigned char>(i < to.length ? to.data[i] : pad);
}

// TRANSL on single-byte data after the argument checks: one byte out per byte
// in, so the result is as long as the value.
inline void translate_bytes(call_frame& call, const sqa_string* s, byte_span from, byte_span to,
                            char pad, sqa_string* result) noexcept
{
    byte_span value = string_value(s);
    if (value.length == 0 || from.length == 0) {
        copy_result(call, result, value.data, value.length);
        return;
    }
    char* out = result_area(result, value.length);
    if (!out) return call.too_long();
    unsigned char map[256];
    build_byte_translation(map, from, to, pad);
    auto at = [&](int i) {
        return static_cast<char>(map[static_cast<unsigned char>(value.data[i])]);
    };
    int i = 0;
    for (; value.length - i >= 4; i += 4) { // four independent lookups a step
        char b0 = at(i), b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
        out[i] = b0;
        out[i + 1] = b1;
        out[i + 2] = b2;
        out[i + 3] = b3;
    }
    for (; i < value.length; ++i) out[i] = at(i);
    result->actual_length = static_cast<int16_t>(value.length);
}

// Characters measured by a unit policy (national pairs, or the host's lengths
// in the server's set or UTF-16): from-character i maps to to-character i, or
// to the pad once to has no i-th character; the first place of a character in
// from wins. One walk of from and to side by side (the only one that asks the
// host) marks where their characters start and enters the characters; when
// the longer ones need the hash table, they are entered afterwards from those
// marks. Each character is looked up in constant time, so the whole
// translation is linear in the value and the from-string:
//   - characters of one byte: a table of the 256 byte values;
//   - up to eight distinct longer ones: compared in turn;
//   - more, when each is two bytes or three in the shape of UTF-8: a table
//     indexed by a 17-bit code of the character (its two bytes, or 0x10000
//     and the 16 bits UTF-8 carries in three), in blocks of 64 codes given
//     out as the walk meets them, holding the place in to of the
//     replacement;
//   - any others: a hash table of their places in from, chained through an
//     array indexed by half the place (two such characters start at least
//     two bytes apart). A character's length is the distance to the next
//     character start in a bitmap of from's starts, and its place in from
//     (its rank in that bitmap) names the to-character, found in the bitmap
//     of to's starts.
// The whole work area is this object on the stack, 60,872 bytes on x86-64
// (the code table and the hash table share their space; at most 64 KB, as
// translate_chars checks when it compiles); a call clears only the parts its
// strings reach.
template <class Unit>
class char_translation {
public:
    // pad() yields the pad character; it is asked at most once, and only when
    // to has fewer characters than from.
    template <class Pad>
    char_translation(byte_span from, byte_span to, Unit, Pad&& pad) noexcept : from_(from), to_(to)
    {
        clear_bits(from_starts_, from.length);
        clear_bits(to_starts_, to.length);
        const char* fp = from.begin();
        const char* tp = to.begin();
        bool padded = false;
        int longer = 0;
        bool coding = true; // every longer character so far is in the code table
        while (fp < from.end()) {
            const int fl = Unit::length(fp, from.end());
            set_bit(from_starts_, static_cast<int>(fp - from.data));
            byte_span out;
            uint16_t to_at = to_pad; // the offset of out in to, or to_pad
            if (tp < to.end()) {
                out = {tp, Unit::length(tp, to.end())};
                to_at = static_cast<uint16_t>(tp - to.data);
                set_bit(to_starts_, to_at);
                tp += out.length;
                ++to_count_;
            } else {
                if (!padded) {
                    pad_ = pad();
                    padded = true;
                }
                out = pad_;
            }
            if (fl == 1) {
                add_single(static_cast<unsigned char>(*fp), out, to_at);
            } else {
                ++longer;
                if (coding) coding = enter_code(fp, fl, out, to_at);
            }
            fp += fl;
        }
        // The end of the last to-character walked bounds its length.
        if (tp < to.end()) set_bit(to_starts_, static_cast<int>(tp - to.data));
        // A few longer characters are compared in turn even where they have
        // codes; their first bytes then let the others pass at once.
        coded_ = coding && !few_only_;
        if (coding && few_only_)
            for (int i = 0; i < few_count_; ++i)
                put(lead_set_, static_cast<unsigned char>(*few_[i].from));
        if (!coding) enter_hashed(longer);
    }

    // The replacement of the L-byte character at p, or data nullptr when the
    // character is not in from. Kept small, so that the translation loop
    // inlines it; the hash table is searched out of line.
    [[gnu::always_inline]] byte_span lookup(const char* p, int length) const noexcept
    {
        auto b = static_cast<unsigned char>(*p);
        if (length == 1) {
            if (!has(single_set_, b)) return {nullptr, 0};
            const uint32_t out = single_out_[b];
            if (out == padded) return pad_;
            return {to_.data + (out >> 16), static_cast<int>(out & 0xFFFF)};
        }
        // The first bytes of the longer from-characters are noted for the few
        // and for the hash table, not for the code table.
        if (!has(lead_set_, b)) return coded_ ? coded(p, length) : byte_span{nullptr, 0};
        if (few_only_) {
            for (int i = 0; i < few_count_; ++i)
                if (few_[i].length == length && same_bytes(few_[i].from, p, length))
                    return few_[i].out;
            return {nullptr, 0};
        }
        return hashed(p, length);
    }

private:
    static constexpr int max_bytes = 32768; // a varchar holds at most 32767 bytes
    static constexpr int words = max_bytes / 64;
    static constexpr int max_buckets = 8192;
    static constexpr uint32_t padded = ~uint32_t{0}; // a one-byte from-character maps to the pad
    // The codes of the code table: two-byte characters, then three-byte ones
    // shaped as UTF-8 (a lead byte 1110xxxx, then two bytes 10xxxxxx).
    static constexpr int code_keys = 0x20000;
    static constexpr int code_blocks = 256; // of 64 places each, block 0 left empty
    static constexpr uint16_t to_pad = 0xFFFF, unset = 0xFFFE; // code table places

    // Whether the n bytes at a and b are equal; characters of up to eight
    // bytes are compared as one word.
    static bool same_bytes(const char* a, const char* b, int n) noexcept
    {
        if (n > 8) return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
        return short_bytes(a, n) == short_bytes(b, n);
    }
    // The bits set in a word; without the POPCNT instruction, by halving sums
    // rather than a library call.
    static int bits_set(uint64_t x) noexcept
    {
#if defined(__POPCNT__)
        return __builtin_popcountll(x);
#else
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<int>((x * 0x0101010101010101ull) >> 56);
#endif
    }
    // select_in_byte[b][i]: the place of the set bit of b with i set bits below it.
    static constexpr auto select_in_byte = [] {
        struct table {
            uint8_t at[256][8];
        } t{};
        for (int b = 0; b < 256; ++b)
            for (int bit = 0, i = 0; bit < 8; ++bit)
                if (b >> bit & 1) t.at[b][i++] = static_cast<uint8_t>(bit);
        return t;
    }();
    // The place of the set bit of x that has i set bits below it (x has more
    // than i), without branches: the bytes' counts summed up at once find its
    // byte, a table its place there.
    static int select_bit(uint64_t x, int i) noexcept
    {
        constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        uint64_t c = x - ((x >> 1) & 0x5555555555555555ull);
        c = (c & 0x3333333333333333ull) + ((c >> 2) & 0x3333333333333333ull);
        c = (c + (c >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        const uint64_t through = c * ones; // byte k: bits set in bytes 0 to k, at most 64
        // High bit of byte k set where through_k <= i; these bytes come first.
        const uint64_t passed = ((0x80 + static_cast<uint64_t>(i)) * ones - through) & highs;
        const int k = __builtin_ctzll(~passed & highs) >> 3;
        const int before = static_cast<int>(((through << 8) >> (8 * k)) & 0xFF);
        return 8 * k + select_in_byte.at[(x >> (8 * k)) & 0xFF][i - before];
    }
    static bool has(const uint64_t (&set)[4], unsigned char b) noexcept
    {
        return (set[b >> 6] >> (b & 63)) & 1u;
    }
    static void put(uint64_t (&set)[4], unsigned char b) noexcept
    {
        set[b >> 6] |= uint64_t{1} << (b & 63);
    }
    static void clear_bits(uint64_t (&bits)[words], int length) noexcept
    {
        std::memset(bits, 0, sizeof bits[0] * static_cast<size_t>(length / 64 + 1));
    }
    static void set_bit(uint64_t (&bits)[words], int k) noexcept
    {
        bits[k >> 6] |= uint64_t{1} << (k & 63);
    }
    // rank[w]: the starts before word w.
    static void rank_words(const uint64_t (&bits)[words], uint16_t (&rank)[words],
                           int length) noexcept
    {
        int n = 0;
        for (int w = 0; w <= length / 64; ++w) {
            rank[w] = static_cast<uint16_t>(n);
            n += bits_set(bits[w]);
        }
    }
    // How many characters of the string start before byte k.
    static int rank(const uint64_t (&bits)[words], const uint16_t (&ranks)[words], int k) noexcept
    {
        uint64_t below = bits[k >> 6] & ((uint64_t{1} << (k & 63)) - 1);
        return ranks[k >> 6] + bits_set(below);
    }
    // The length of the character that starts at byte k of s: up to the next
    // start, or to the end of s.
    static int char_length(const uint64_t (&bits)[words], byte_span s, int k) noexcept
    {
        const int last_word = s.length / 64;
        int w = k >> 6;
        uint64_t rest = (k & 63) == 63 ? 0 : bits[w] & (~uint64_t{0} << ((k & 63) + 1));
        while (rest == 0) {
            if (++w > last_word) return s.length - k;
            rest = bits[w];
        }
        return w * 64 + __builtin_ctzll(rest) - k;
    }
    // The i-th character of to (from 0), or the pad beyond its characters.
    byte_span to_char(int i) const noexcept
    {
        if (i >= to_count_) return pad_;
        // The last word whose rank is at most i (word 0 has rank 0), halving
        // the range by a conditional move rather than a branch.
        int lo = 0;
        for (int n = to_.length / 64 + 1; n > 1; n -= n / 2)
            lo = hash_.to_rank[lo + n / 2] <= i ? lo + n / 2 : lo;
        const int k = lo * 64 + select_bit(to_starts_[lo], i - hash_.to_rank[lo]);
        return {to_.data + k, char_length(to_starts_, to_, k)};
    }
    // The replacement of a longer character by the hash table.
    [[gnu::noinline]] byte_span hashed(const char* p, int length) const noexcept
    {
        int place = find(p, length);
        if (place < 0) return {nullptr, 0};
        return to_char(rank(from_starts_, hash_.from_rank, place));
    }
    // The place in from of the longer character at p, or -1.
    int find(const char* p, int length) const noexcept
    {
        return find_in(p, length, bucket(p, length));
    }
    // The same in bucket h, where the character hashes to. A character of up
    // to eight bytes is compared as a word, taken once; its length is checked
    // against the starts only when the bytes agree.
    int find_in(const char* p, int length, int h) const noexcept
    {
        if (length <= 8) {
            const uint64_t key = short_bytes(p, length);
            for (int e = hash_.head[h]; e != 0; e = hash_.next[(e - 1) / 2]) {
                const int place = e - 1;
                if (from_.length - place >= length &&
                    short_bytes(from_.data + place, length) == key &&
                    char_length(from_starts_, from_, place) == length)
                    return place;
            }
            return -1;
        }
        for (int e = hash_.head[h]; e != 0; e = hash_.next[(e - 1) / 2]) {
            const int place = e - 1;
            if (char_length(from_starts_, from_, place) == length &&
                same_bytes(from_.data + place, p, length))
                return place;
        }
        return -1;
    }
    // The bucket of a character: its bytes taken eight at a time into a
    // multiplicative hash, whose high bits choose.
    int bucket(const char* p, int length) const noexcept
    {
        constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;
        uint64_t h = static_cast<uint64_t>(length) * golden;
        for (int k = 0; k < length; k += 8)
            h = (h ^ short_bytes(p + k, length - k < 8 ? length - k : 8)) * golden;
        return static_cast<int>(h >> 40) & (buckets_ - 1);
    }

    // The 17-bit code of a two-byte character, or of a three-byte one shaped
    // as UTF-8 (its block of 64 codes above its place there, the low 6 bits);
    // -1 for any other. Distinct characters have distinct codes.
    static int code_of(const char* p, int length) noexcept
    {
        auto byte = [p](int k) { return static_cast<int>(static_cast<unsigned char>(p[k])); };
        if (length == 2) return byte(0) << 8 | byte(1);
        if (length != 3) return -1;
        const int b0 = byte(0), b1 = byte(1), b2 = byte(2);
        if (((b0 | b1 << 8 | b2 << 16) & 0xC0C0F0) != 0x8080E0) return -1;
        // The bits above the 16 of a character in this shape are known, 1110
        // then 10 and 10: summed with the bytes in their places, they are
        // taken off at once, and 0x10000 put on.
        return (b0 << 12) + (b1 << 6) + b2 - (0xE0000 + 0x2000 + 0x80 - 0x10000);
    }
    // The replacement of a longer character by the code table.
    byte_span coded(const char* p, int length) const noexcept
    {
        const int code = code_of(p, length);
        if (code < 0) return {nullptr, 0};
        const uint16_t place = code_.place[code_.block[code >> 6] * 64 + (code & 63)];
        if (place == unset) return {nullptr, 0};
        if (place == to_pad) return pad_;
        return {to_.data + place, char_length(to_starts_, to_, place)};
    }

    // Calls f(p, length, replacement) for each longer from-character in turn,
    // taken from the bitmaps of starts that the walk of from and to marked.
    template <class F>
    void each_longer(F f) const noexcept
    {
        for (int k = 0, t = 0, i = 0; k < from_.length; ++i) {
            const int fl = char_length(from_starts_, from_, k);
            byte_span out = pad_;
            if (i < to_count_) {
                out = {to_.data + t, char_length(to_starts_, to_, t)};
                t += out.length;
            }
            if (fl > 1) f(from_.data + k, fl, out);
            k += fl;
        }
    }
    // Keeps the first few distinct longer from-characters in a list.
    void note_longer(const char* fp, int fl, byte_span out) noexcept
    {
        if (few_count_ < few_capacity)
            few_[few_count_++] = {fp, fl, out, to_pad};
        else
            few_only_ = false;
    }
    // Enters a longer from-character met in the walk of from, unless an
    // earlier place has it: into the list of the first few, and once that is
    // full into the code table (with the few first). False (the hash table
    // then takes all of them) for a character without a code, or when the
    // code table has no block left for it.
    bool enter_code(const char* fp, int fl, byte_span out, uint16_t to_at) noexcept
    {
        const int code = code_of(fp, fl);
        if (code < 0) return false;
        if (blocks_ == 0) {
            for (int i = 0; i < few_count_; ++i)
                if (few_[i].length == fl && same_bytes(few_[i].from, fp, fl)) return true;
            if (few_count_ < few_capacity) {
                few_[few_count_++] = {fp, fl, out, to_at};
                return true;
            }
            // Block 0 stays empty: the block of every code that has none.
            std::memset(code_.block, 0, sizeof code_.block);
            std::fill_n(code_.place, 64, unset);
            blocks_ = 1;
            few_only_ = false;
            for (int i = 0; i < few_count_; ++i)
                if (uint16_t* place = code_place(code_of(few_[i].from, few_[i].length)))
                    *place = few_[i].to_at;
        }
        uint16_t* place = code_place(code);
        if (!place) return false;
        if (*place == unset) *place = to_at; // else an earlier place wins
        return true;
    }
    // The place of a code in the code table, its block given out when it has
    // none yet; nullptr when none is left.
    uint16_t* code_place(int code) noexcept
    {
        uint8_t& b = code_.block[code >> 6];
        if (b == 0) {
            if (blocks_ == code_blocks) return nullptr;
            b = static_cast<uint8_t>(blocks_++);
            std::fill_n(code_.place + b * 64, 64, unset);
        }
        return &code_.place[b * 64 + (code & 63)];
    }
    // The hash table for longer from-characters, entered afresh.
    void enter_hashed(int longer) noexcept
    {
        few_count_ = 0;
        few_only_ = true;
        std::memset(lead_set_, 0, sizeof lead_set_);
        rank_words(from_starts_, hash_.from_rank, from_.length);
        rank_words(to_starts_, hash_.to_rank, to_.length);
        while (buckets_ < max_buckets && buckets_ < longer) buckets_ *= 2;
        std::memset(hash_.head, 0, sizeof hash_.head[0] * static_cast<size_t>(buckets_));
        each_longer([this](const char* fp, int fl, byte_span out) {
            const int h = bucket(fp, fl);
            if (has(lead_set_, static_cast<unsigned char>(*fp)) && find_in(fp, fl, h) >= 0)
                return; // an earlier place wins
            const int place = static_cast<int>(fp - from_.data);
            hash_.next[place / 2] = hash_.head[h];
            hash_.head[h] = static_cast<uint16_t>(place + 1);
            put(lead_set_, static_cast<unsigned char>(*fp));
            note_longer(fp, fl, out);
        });
    }
    void add_single(unsigned char b, byte_span out, uint16_t to_at) noexcept
    {
        if (has(single_set_, b)) return;
        put(single_set_, b);
        single_out_[b] =
            to_at == to_pad ? padded : uint32_t{to_at} << 16 | static_cast<uint32_t>(out.length);
    }

    // The first few distinct longer from-characters with their replacements:
    // while there are no more, a lookup compares with each of them instead of
    // hashing.
    static constexpr int few_capacity = 8;
    struct few_entry {
        const char* from;
        int length;
        byte_span out;
        uint16_t to_at; // the offset of out in to, or to_pad
    };

    byte_span from_, to_;
    byte_span pad_{nullptr, 0};
    few_entry few_[few_capacity];
    int few_count_ = 0;
    bool few_only_ = true;
    int to_count_ = 0; // characters of to walked beside from
    int buckets_ = 16;
    uint64_t single_set_[4] = {};
    // Where single_set_ has the byte: the offset in to of its replacement (high
    // half) and its length (low half), or padded.
    uint32_t single_out_[256];
    uint64_t lead_set_[4] = {}; // first bytes of the longer from-characters
    uint64_t from_starts_[words];
    uint64_t to_starts_[words];
    bool coded_ = false;
    int blocks_ = 0; // blocks of the code table given out, 0 while it is not in use
    // The code table or the hash table, whichever the longer characters use.
    union {
        struct {
            uint8_t block[code_keys / 64];    // the block of each 64 codes, 0: none
            uint16_t place[code_blocks * 64]; // offset in to, to_pad, or unset
        } code_;
        struct {
            uint16_t head[max_buckets];   // 1 + place of a bucket's first character, 0: none
            uint16_t next[max_bytes / 2]; // 1 + place of the next one, by half the place
            uint16_t from_rank[words];    // starts before each word of the bitmaps
            uint16_t to_rank[words];
        } hash_;
    };
};

// TRANSL and TRANSL_LONG by characters after the argument checks. Unchanged
// characters are copied in runs; every piece goes through the capacity check,
// so a result that grows past its capacity fails wherever that happens.
template <class Unit, class Pad>
void translate_chars(call_frame& call, byte_span s, byte_span from, byte_span to, Unit unit,
                     Pad&& pad, result_writer& result) noexcept
{
    // A copy of the writer that no other code can reach keeps its fields in
    // registers across the host calls; it commits the result's length itself.
    result_writer out = result;
    if (s.length == 0 || from.length == 0) {
        if (!out.append(s.data, s.length)) return call.too_long();
        return out.commit();
    }
    static_assert(sizeof(char_translation<Unit>) <= 64 * 1024, "the work area stays within 64 KB");
    char_translation<Unit> map(from, to, unit, pad);
    const char* e = s.end();
    const char* run = s.begin();
    for (const char* p = run; p < e;) {
        int length = unit.length(p, e);
        byte_span m = map.lookup(p, length);
        if (m.data) {
            if ((p != run && !out.append(run, static_cast<int>(p - run))) ||
                !out.append(m.data, m.length))
                return call.too_long();
            run = p + length;
        }
        p += length;
    }
    if (!out.append(run, static_cast<int>(e - run))) return call.too_long();
    out.commit();
}

// TRANSL in its single-byte form: the pad is one byte.
template <class Pad>
void translate(byte_unit, call_frame& call, const sqa_string* s, byte_span from, byte_span to,
               Pad&& pad, sqa_string* result) noexcept
{
    translate_bytes(call, s, from, to, pad().data[0], result);
}

// TRANSL in the forms that measure characters, into either result kind.
template <class Unit, class Pad, class Result>
void translate(Unit unit, call_frame& call, const sqa_string* s, byte_span from, byte_span to,
               Pad&& pad, Result* result) noexcept
{
    result_writer out(result);
    translate_chars(call, string_value(s), from, to, unit, pad, out);
}

// TRANSL(s, from, to) (column_result) and TRANSL_LONG (long_result): the
// to-string is padded with the variant's blank, fetched only when needed.
template <class V, class R>
void transl(const sqa_string* s, const sqa_varchar* from, const sqa_varchar* to,
            typename R::type* result, const sqa_ind* s_ind, const sqa_ind* from_ind,
            const sqa_ind* to_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, R::long_form ? "TRANSL_LONG" : "TRANSL");
    if (call.any_null(s_ind, from_ind, to_ind)) return;
    blank_char blank{};
    auto padding = [&blank] {
        blank = V::transl_pad();
        return blank.span();
    };
    translate(typename V::unit{}, call, s, varchar_value(from), varchar_value(to), padding, result);
}

// TRANSL(s, from, to, pad) and its _LONG form: the to-string is padded with
// pad, which must be exactly one character.
template <class V, class R>
void transl2(const sqa_string* s, const sqa_varchar* from, const sqa_varchar* to,
             const sqa_varchar* pad, typename R::type* result, const sqa_ind* s_ind,
             const sqa_ind* from_ind, const sqa_ind* to_ind, const sqa_ind* pad_ind, sqa_ind* ind,
             char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, R::long_form ? "TRANSL_LONG" : "TRANSL");
    if (call.any_null(s_ind, from_ind, to_ind, pad_ind)) return;
    byte_span p = varchar_value(pad);
    if (!V::unit::is_one_char(p)) return call.invalid_argument(4);
    translate(
        typename V::unit{}, call, s, varchar_value(from), varchar_value(to), [p] { return p; },
        result);
}

} // namespace sqafn

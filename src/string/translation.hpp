// TRANSL and TRANSL_LONG: each character of a value that occurs in the
// from-string becomes the character at the same place of the to-string, padded
// out to the from-string's length with a pad character; the first place of a
// from-character wins. The mapping is built from walks of from and to side by
// side, so from- and to-strings of any length work without a work area for the
// padded to-string, in time linear in their lengths and the value's, and in a
// work area on the stack that keeps a call within the library's 16 KB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "string/char_table.hpp"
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
// from wins. One walk of from and to side by side (asking the host) enters
// the characters:
//   - characters of one byte: a table of the 256 byte values;
//   - longer ones: a hash table of them by their place in from, with the
//     place of their replacement in to; up to eight distinct ones are also
//     kept in a list, compared in turn, and when more of them fall into at
//     most 16 runs of consecutive codes (as below), they are found by halving
//     in those.
// A from-string with more distinct longer characters than the hash table
// holds is walked again (with to) to keep the lengths of their characters as
// runs. Most such from-strings are ranges of a character set written out in
// order (a block of ideographs, a row of a double-byte set, the full-width
// forms): when its longer characters all have codes (two bytes, or three in
// the shape of UTF-8) and fall into a few runs of consecutive codes whose
// replacements lie evenly in to, without a code twice, those runs are sorted
// and a character is found by halving (coded()). Any other from-string
// translates the value in windows: the table holds a window's distinct longer
// characters, and one walk of from gives them their replacements (the first
// place in from wins there too). A window holds a fixed share of the value's
// characters, so from is walked at most the value's length over that share
// times, and the translation stays linear in the value and the from-string.
// The work area is this object, at most 14 KB (translate_chars checks it when
// it compiles); a call clears only the parts its strings reach.
template <class Unit>
class char_translation {
public:
    // pad() yields the pad character; it is asked at most once, and only when
    // to has fewer characters than from.
    template <class Pad>
    char_translation(byte_span from, byte_span to, Pad&& pad) noexcept : from_(from), to_(to)
    {
        // Groups for as many longer characters as from can hold, filled to
        // six eighths, so that a short from-string clears only a few words;
        // a few runs of codes at the end of the area.
        const int groups = from.length / 2 / 6 + 1;
        const int room = area_bytes - few_code_runs * static_cast<int>(sizeof(code_run));
        const int bytes = groups * char_table<Unit>::group_bytes;
        table_.lay_out(area_, bytes < room ? bytes : room, from, 6);
        start_codes(few_code_runs);
        const char* fp = from.begin();
        const char* tp = to.begin();
        while (fp < from.end()) {
            const int fl = Unit::length(fp, from.end());
            const replacement r = next_to(tp, pad);
            if (fl == 1) {
                add_single(static_cast<unsigned char>(*fp), r);
            } else {
                if (coded_) add_code(fp, fl, r);
                if (!enter_longer(fp, fl, r)) {
                    whole_ = false;
                    keep_lengths(pad);
                    return;
                }
            }
            fp += fl;
        }
        few_only_ = table_.size() <= few_capacity;
        // Up to eight are compared in turn, more by halving in the runs.
        if (few_only_) coded_ = false;
        if (coded_) sort_codes();
    }

    // Whether the longer from-characters are in runs of consecutive codes,
    // for lookup_coded; else whether they are all in the hash table, so that
    // lookup answers for any character; else translate_in_windows translates.
    bool coded() const noexcept { return coded_; }
    bool whole() const noexcept { return whole_; }

    // The replacement of the L-byte character at p, or data nullptr when the
    // character is not in from. Kept small, so that the translation loop
    // inlines it; the hash table is searched out of line.
    [[gnu::always_inline]] byte_span lookup(const char* p, int length) const noexcept
    {
        auto b = static_cast<unsigned char>(*p);
        if (length == 1) return single(b);
        // The first bytes of the longer from-characters let most others pass
        // at once.
        if (!has(lead_set_, b)) return {nullptr, 0};
        if (few_only_) {
            for (int i = 0; i < few_count_; ++i)
                if (few_[i].length == length && same_bytes(few_[i].from, p, length))
                    return few_[i].out;
            return {nullptr, 0};
        }
        return hashed(p, length);
    }

    // The replacement of the L-byte character at p when coded(), as lookup.
    [[gnu::always_inline]] byte_span lookup_coded(const char* p, int length) const noexcept
    {
        if (length == 1) return single(static_cast<unsigned char>(*p));
        const int code = code_of(p, length);
        if (code < 0) return {nullptr, 0};
        int lo = 0; // the last run that starts at or below code
        for (int n = interval_count_; n > 1; n -= n / 2)
            lo = intervals_[lo + n / 2].start <= code ? lo + n / 2 : lo;
        const code_run& r = intervals_[lo];
        const int k = code - r.start;
        if (k < 0 || k >= r.count) return {nullptr, 0};
        if (r.to_at == char_entry::pad) return pad_;
        return {to_.data + r.to_at + k * r.to_length, r.to_length};
    }

    // TRANSL of s into out when neither whole() nor coded(); false when the
    // result grows past its capacity. A window runs until its characters fill
    // their list or its distinct longer ones the table; from is walked for it
    // until each of those has its replacement or from ends, and the window is
    // written out before the next one is gathered.
    bool translate_in_windows(byte_span s, result_writer& out) noexcept
    {
        const char* p = s.begin();
        int measured = 0; // the length of the character at p, when known
        while (p < s.end()) {
            const char* window = p;
            table_.lay_out(table_area_, table_bytes_, s, 7);
            std::memset(filter_, 0, filter_bits / 8);
            int n = 0;
            for (; p < s.end() && n < window_chars_; ++n) {
                const int length = measured ? measured : Unit::length(p, s.end());
                measured = 0;
                uint16_t slot = one_byte;
                if (length > 1) {
                    const char_key k = char_key::of(p, length);
                    bool fresh;
                    const char_entry* e = table_.enter(static_cast<int>(p - s.data), k, fresh);
                    if (!e) {
                        measured = length;
                        break;
                    }
                    slot = table_.slot_of(e);
                    const int bit = filter_bit(k.hash);
                    filter_[bit >> 6] |= uint64_t{1} << (bit & 63);
                }
                chars_[n] = slot;
                p += length;
            }
            find_replacements();
            if (!write_window(window, n, out)) return false;
        }
        return true;
    }

private:
    static constexpr int area_bytes = 11 * 1024 + 512;
    static constexpr int few_capacity = 8;
    static constexpr int from_run_capacity = 768, to_run_capacity = 256;
    static constexpr uint32_t padded = ~uint32_t{0}; // a one-byte from-character maps to the pad
    static constexpr uint16_t one_byte = 0xFFFF;     // a window's one-byte character
    static constexpr int filter_bits = 16 * 1024;
    static constexpr int few_code_runs = 16, code_run_capacity = 256;

    // The replacement of a from-character as the walk meets it: the place and
    // length of a to-character, or the pad (at == char_entry::pad).
    struct replacement {
        uint16_t at;
        int length;
    };
    // from-characters of consecutive codes from start, replaced by the pad
    // or by to-characters of one length one after another from to_at.
    struct code_run {
        int32_t start;
        uint16_t count, to_at, to_length;
    };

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

    // Whether the n bytes at a and b are equal; characters of up to eight
    // bytes are compared as one word.
    static bool same_bytes(const char* a, const char* b, int n) noexcept
    {
        if (n > 8) return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
        return short_bytes(a, n) == short_bytes(b, n);
    }
    static bool has(const uint64_t (&set)[4], unsigned char b) noexcept
    {
        return (set[b >> 6] >> (b & 63)) & 1u;
    }
    static void put(uint64_t (&set)[4], unsigned char b) noexcept
    {
        set[b >> 6] |= uint64_t{1} << (b & 63);
    }
    // Bits of a hash that choose neither the group nor the tag.
    static int filter_bit(uint64_t hash) noexcept
    {
        return static_cast<int>(hash >> 40) & (filter_bits - 1);
    }

    // The replacement of the next from-character: the to-character at tp
    // (tp then passes it), or the pad once to has ended.
    template <class Pad>
    replacement next_to(const char*& tp, Pad& pad) noexcept
    {
        if (tp < to_.end()) {
            const int tl = Unit::length(tp, to_.end());
            const replacement r{static_cast<uint16_t>(tp - to_.data), tl};
            tp += tl;
            ++to_count_;
            return r;
        }
        if (!padded_) {
            pad_ = pad();
            padded_ = true;
        }
        return {char_entry::pad, pad_.length};
    }
    byte_span span_of(replacement r) const noexcept
    {
        if (r.at == char_entry::pad) return pad_;
        return {to_.data + r.at, r.length};
    }
    // The replacement an entry holds (it holds one).
    byte_span span_of(const char_entry& e) const noexcept
    {
        if (e.out_at == char_entry::pad) return pad_;
        const char* t = to_.data + e.out_at;
        return {t, e.out_length ? e.out_length : Unit::length(t, to_.end())};
    }
    void set_replacement(char_entry& e, replacement r) noexcept
    {
        e.out_at = r.at;
        e.out_length = char_entry::short_length(r.length);
    }

    byte_span single(unsigned char b) const noexcept
    {
        if (!has(single_set_, b)) return {nullptr, 0};
        const uint32_t out = single_out_[b];
        if (out == padded) return pad_;
        return {to_.data + (out >> 16), static_cast<int>(out & 0xFFFF)};
    }
    void add_single(unsigned char b, replacement r) noexcept
    {
        if (has(single_set_, b)) return;
        put(single_set_, b);
        single_out_[b] = r.at == char_entry::pad
                             ? padded
                             : uint32_t{r.at} << 16 | static_cast<uint32_t>(r.length);
    }
    // Enters a longer from-character unless an earlier place has it; the
    // first few distinct ones go into the list too. False when the hash table
    // is filled.
    bool enter_longer(const char* fp, int fl, replacement r) noexcept
    {
        bool fresh;
        char_entry* e =
            table_.enter(static_cast<int>(fp - from_.data), char_key::of(fp, fl), fresh);
        if (!e) return false;
        if (!fresh) return true; // an earlier place wins
        set_replacement(*e, r);
        put(lead_set_, static_cast<unsigned char>(*fp));
        if (few_count_ < few_capacity) few_[few_count_++] = {fp, fl, span_of(r)};
        return true;
    }
    [[gnu::noinline]] byte_span hashed(const char* p, int length) const noexcept
    {
        const char_entry* e = table_.find(char_key::of(p, length));
        return e ? span_of(*e) : byte_span{nullptr, 0};
    }

    // For the windows: walks from and to again, keeping the lengths of their
    // characters as runs (those of to as far as from reaches) and the
    // one-byte characters the first walk did not reach; lays out a window's
    // list of characters and its table in the rest of the area.
    template <class Pad>
    void keep_lengths(Pad& pad) noexcept
    {
        auto* runs = reinterpret_cast<char_runs::run*>(area_);
        from_runs_.start(runs, from_run_capacity);
        to_runs_.start(runs + from_run_capacity, to_run_capacity);
        to_count_ = 0;
        start_codes(code_run_capacity);
        const char* tp = to_.begin();
        for (const char* fp = from_.begin(); fp < from_.end();) {
            const int fl = Unit::length(fp, from_.end());
            const char* t = tp;
            const replacement r = next_to(tp, pad);
            if (tp != t) to_runs_.add(r.length);
            if (fl == 1)
                add_single(static_cast<unsigned char>(*fp), r);
            else if (coded_)
                add_code(fp, fl, r);
            from_runs_.add(fl);
            fp += fl;
        }
        if (coded_) sort_codes();
        // The runs of to right after those of from, then the filter, the
        // list of a window's characters (a fifth of the rest) and the table.
        std::memmove(runs + from_runs_.count, to_runs_.runs,
                     sizeof *runs * static_cast<size_t>(to_runs_.count));
        to_runs_.runs = runs + from_runs_.count;
        const int used =
            (static_cast<int>(sizeof *runs) * (from_runs_.count + to_runs_.count) + 7) / 8 * 8;
        filter_ = reinterpret_cast<uint64_t*>(area_ + used);
        const int rest = area_bytes - used - filter_bits / 8;
        window_chars_ = rest / 5 / 8 * 4;
        chars_ = reinterpret_cast<uint16_t*>(area_ + used + filter_bits / 8);
        table_area_ = reinterpret_cast<unsigned char*>(chars_ + window_chars_);
        table_bytes_ = rest - 2 * window_chars_;
    }

    // Keeps up to capacity runs of codes at the end of the area.
    void start_codes(int capacity) noexcept
    {
        intervals_ = reinterpret_cast<code_run*>(area_ + sizeof area_) - capacity;
        interval_capacity_ = capacity;
        interval_count_ = 0;
        coded_ = true;
    }
    // Adds a longer from-character to the runs of codes, or gives them up.
    void add_code(const char* fp, int fl, replacement r) noexcept
    {
        const int code = code_of(fp, fl);
        if (code < 0) {
            coded_ = false;
            return;
        }
        if (interval_count_ > 0) {
            code_run& last = intervals_[interval_count_ - 1];
            const bool follows = r.at == char_entry::pad
                                     ? last.to_at == char_entry::pad
                                     : last.to_at != char_entry::pad &&
                                           r.length == last.to_length &&
                                           r.at == last.to_at + last.count * last.to_length;
            if (code == last.start + last.count && follows && last.count < 0xFFFF) {
                ++last.count;
                return;
            }
        }
        if (interval_count_ == interval_capacity_) {
            coded_ = false;
            return;
        }
        intervals_[interval_count_++] = {code, 1, r.at, static_cast<uint16_t>(r.length)};
    }
    // Sorts the runs of codes by their start (they mostly come in order), and
    // gives them up where two share a code: there the first place would have
    // to be chosen.
    void sort_codes() noexcept
    {
        for (int i = 1; i < interval_count_; ++i) {
            const code_run r = intervals_[i];
            int k = i;
            for (; k > 0 && intervals_[k - 1].start > r.start; --k)
                intervals_[k] = intervals_[k - 1];
            intervals_[k] = r;
        }
        for (int i = 1; i < interval_count_; ++i)
            if (intervals_[i - 1].start + intervals_[i - 1].count > intervals_[i].start)
                coded_ = false;
    }

    // The to-characters in increasing order of their index: one walk of to
    // for each window, from the runs of to or with the host.
    class to_cursor {
    public:
        explicit to_cursor(const char_translation& m) noexcept : m_(m) {}
        // The place and length of to-character index (index < to_count_, and
        // no smaller than at the last call).
        replacement at(int index) noexcept
        {
            const char_runs& runs = m_.to_runs_;
            if (runs.kept) {
                while (index - index_ >= runs.runs[run_].count - in_run_) {
                    const int rest = runs.runs[run_].count - in_run_;
                    at_ += rest * runs.runs[run_].length;
                    index_ += rest;
                    ++run_;
                    in_run_ = 0;
                }
                const int n = index - index_;
                at_ += n * runs.runs[run_].length;
                in_run_ += n;
                index_ = index;
                return {static_cast<uint16_t>(at_), runs.runs[run_].length};
            }
            for (; index_ < index; ++index_) at_ += Unit::length(m_.to_.data + at_, m_.to_.end());
            return {static_cast<uint16_t>(at_), Unit::length(m_.to_.data + at_, m_.to_.end())};
        }

    private:
        const char_translation& m_;
        int index_ = 0, at_ = 0; // the to-character reached and its place
        int run_ = 0, in_run_ = 0;
    };

    // When the window's table holds the from-character at fp (of the given
    // length, at place index of from) without a replacement yet, gives it the
    // replacement of that place; false once none is left without one.
    [[gnu::always_inline]] bool replace_found(const char* fp, int length, int index, to_cursor& to,
                                              int& left) noexcept
    {
        char_entry* e = table_.find(char_key::of(fp, length));
        if (!e || e->out_at != char_entry::none) return true;
        set_replacement(*e, index < to_count_ ? to.at(index)
                                              : replacement{char_entry::pad, pad_.length});
        return --left > 0;
    }
    // The same for count characters of one length from fp, the first of
    // index index, 64 at a time: first the filter's bits of all of them (no
    // branch to mispredict), then the table for those whose bit is set.
    // Length 0 stands for the given length, else the one known when compiling.
    template <int Fixed>
    bool replace_in_run(const char* fp, int length, int count, int index, to_cursor& to,
                        int& left) noexcept
    {
        const int l = Fixed ? Fixed : length;
        for (int done = 0; done < count; done += 64) {
            const int n = count - done < 64 ? count - done : 64;
            const char* block = fp + done * l;
            uint64_t hits = 0;
            for (int k = 0; k < n; ++k) {
                const char* c = block + k * l;
                const int bit = filter_bit(char_key::hash_of(c, l, short_bytes(c, l < 8 ? l : 8)));
                hits |= ((filter_[bit >> 6] >> (bit & 63)) & 1u) << k;
            }
            for (; hits; hits &= hits - 1) {
                const int k = __builtin_ctzll(hits);
                if (!replace_found(block + k * l, l, index + done + k, to, left)) return false;
            }
        }
        return true;
    }
    // Gives each longer character of the window's table the replacement of
    // its first place in from, by one walk of from that stops once all have
    // one: over the runs of from's lengths, or asking the host where they
    // were not kept.
    void find_replacements() noexcept
    {
        int left = table_.size();
        if (left == 0) return;
        to_cursor to(*this);
        if (from_runs_.kept) {
            const char* fp = from_.data;
            for (int k = 0, index = 0; k < from_runs_.count; ++k) {
                const int length = from_runs_.runs[k].length, count = from_runs_.runs[k].count;
                bool more = true;
                switch (length) { // the usual lengths as constants
                case 1: break;
                case 2: more = replace_in_run<2>(fp, length, count, index, to, left); break;
                case 3: more = replace_in_run<3>(fp, length, count, index, to, left); break;
                case 4: more = replace_in_run<4>(fp, length, count, index, to, left); break;
                default: more = replace_in_run<0>(fp, length, count, index, to, left);
                }
                if (!more) return;
                fp += count * length;
                index += count;
            }
            return;
        }
        for (int at = 0, index = 0; at < from_.length; ++index) {
            const int length = Unit::length(from_.data + at, from_.end());
            if (length > 1 && !replace_found(from_.data + at, length, index, to, left)) return;
            at += length;
        }
    }

    // Writes the n characters of the window at w with their replacements;
    // unchanged characters are copied in runs. Every piece goes through the
    // capacity check, so a result that grows past its capacity fails wherever
    // that happens.
    bool write_window(const char* w, int n, result_writer& out) const noexcept
    {
        const char* p = w;
        const char* run = p;
        for (int k = 0; k < n; ++k) {
            int length = 1;
            byte_span m;
            if (chars_[k] == one_byte) {
                m = single(static_cast<unsigned char>(*p));
            } else {
                const char_entry& e = table_.slot(chars_[k]);
                length = table_.length_of(e);
                m = e.out_at == char_entry::none ? byte_span{nullptr, 0} : span_of(e);
            }
            if (m.data) {
                if ((p != run && !out.append(run, static_cast<int>(p - run))) ||
                    !out.append(m.data, m.length))
                    return false;
                run = p + length;
            }
            p += length;
        }
        return out.append(run, static_cast<int>(p - run));
    }

    struct few_entry {
        const char* from;
        int length;
        byte_span out;
    };

    byte_span from_, to_;
    byte_span pad_{nullptr, 0};
    bool padded_ = false;
    bool whole_ = true;
    bool few_only_ = true;
    bool coded_ = false;
    int to_count_ = 0; // characters of to walked beside from
    int few_count_ = 0;
    few_entry few_[few_capacity];
    uint64_t single_set_[4] = {};
    // Where single_set_ has the byte: the offset in to of its replacement (high
    // half) and its length (low half), or padded.
    uint32_t single_out_[256];
    uint64_t lead_set_[4] = {}; // first bytes of the longer from-characters
    char_table<Unit> table_;
    // The runs of consecutive codes, in the area.
    code_run* intervals_ = nullptr;
    int interval_count_ = 0, interval_capacity_ = 0;
    // For the windows: the lengths of from's and to's characters, a window's
    // characters (the slot of each longer one in the table) and the table's
    // part of the area, all in the area.
    char_runs from_runs_, to_runs_;
    uint64_t* filter_ = nullptr; // a bit for a hash of each longer character of the window
    uint16_t* chars_ = nullptr;
    int window_chars_ = 0;
    unsigned char* table_area_ = nullptr;
    int table_bytes_ = 0;
    alignas(8) unsigned char area_[area_bytes];
};

// Copies [p, e) to out with the replacements lookup gives (data nullptr for
// none); unchanged characters are copied in runs. Every piece goes through
// the capacity check, so a result that grows past its capacity fails wherever
// that happens.
template <class Unit, class Lookup>
[[gnu::always_inline]] inline bool translate_run(result_writer& out, const char* p, const char* e,
                                                 Lookup&& lookup) noexcept
{
    const char* run = p;
    while (p < e) {
        const int n = Unit::length(p, e);
        byte_span m = lookup(p, n);
        if (m.data) {
            if ((p != run && !out.append(run, static_cast<int>(p - run))) ||
                !out.append(m.data, m.length))
                return false;
            run = p + n;
        }
        p += n;
    }
    return out.append(run, static_cast<int>(e - run));
}

// TRANSL and TRANSL_LONG by characters after the argument checks.
template <class Unit, class Pad>
void translate_chars(call_frame& call, byte_span s, byte_span from, byte_span to, Unit, Pad&& pad,
                     result_writer& result) noexcept
{
    // A copy of the writer that no other code can reach keeps its fields in
    // registers across the host calls; it commits the result's length itself.
    result_writer out = result;
    if (s.length == 0 || from.length == 0) {
        if (!out.append(s.data, s.length)) return call.too_long();
        return out.commit();
    }
    static_assert(sizeof(char_translation<Unit>) <= 14 * 1024, "the work area stays within 14 KB");
    char_translation<Unit> map(from, to, pad);
    bool fits;
    if (map.coded())
        fits = translate_run<Unit>(out, s.begin(), s.end(),
                                   [&](const char* c, int n) { return map.lookup_coded(c, n); });
    else if (map.whole())
        fits = translate_run<Unit>(out, s.begin(), s.end(),
                                   [&](const char* c, int n) { return map.lookup(c, n); });
    else
        fits = map.translate_in_windows(s, out);
    if (!fits) return call.too_long();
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

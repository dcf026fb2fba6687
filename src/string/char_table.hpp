// The tables of TRANSL by characters, laid out in a work area the caller
// gives: a hash table of characters held by their place in a string, each with
// a replacement, and runs of characters of one length that let a string be
// walked again without asking the host.
#pragma once

#include <cstdint>
#include <cstring>

#include "string/char_units.hpp"

namespace sqafn {

// A character looked up: its bytes, length, first eight bytes as one word
// and hash.
struct char_key {
    const char* p;
    int length;
    uint64_t word;
    uint64_t hash;

    [[gnu::always_inline]] static char_key of(const char* p, int length) noexcept
    {
        const uint64_t word = short_bytes(p, length < 8 ? length : 8);
        return {p, length, word, hash_of(p, length, word)};
    }
    // The hash of the character whose first eight bytes are word.
    [[gnu::always_inline]] static uint64_t hash_of(const char* p, int length,
                                                   uint64_t word) noexcept
    {
        constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;
        uint64_t h = (word ^ static_cast<uint64_t>(length) << 56) * golden;
        for (int k = 8; k < length; k += 8)
            h = (h ^ short_bytes(p + k, length - k < 8 ? length - k : 8)) * golden;
        return h ^ (h >> 32);
    }
};

// A character of the keys and its replacement: the place and length of a
// to-character, or one of the marks. A length of 0 stands for one above 255,
// measured again where needed (the host answers the same for the same bytes).
struct char_entry {
    uint16_t at;     // place of the character in the keys
    uint16_t out_at; // place of the replacement in the to-string, or a mark
    uint8_t length;
    uint8_t out_length;

    static constexpr uint16_t pad = 0xFFFF;  // replaced by the pad
    static constexpr uint16_t none = 0xFFFE; // no replacement found yet
    static uint8_t short_length(int n) noexcept { return n > 255 ? 0 : static_cast<uint8_t>(n); }
};

// Characters of two or more bytes of one string, found by their bytes: groups
// of eight slots, each group with a word of eight tags (0 for a free slot,
// else 0x80 and seven bits of the hash), so that one word answers for eight
// slots; linear from group to group, filled to a given number of eighths.
template <class Unit>
class char_table {
public:
    static constexpr int group_bytes = 8 + 8 * static_cast<int>(sizeof(char_entry));

    // Lays the table out over the given bytes (8-byte aligned) for characters
    // of keys, to be filled to at most eighths eighths of its slots.
    void lay_out(void* area, int bytes, byte_span keys, int eighths) noexcept
    {
        keys_ = keys;
        groups_ = bytes / group_bytes;
        capacity_ = groups_ * eighths;
        tags_ = static_cast<uint64_t*>(area);
        slots_ = reinterpret_cast<char_entry*>(tags_ + groups_);
        size_ = 0;
        std::memset(tags_, 0, sizeof *tags_ * static_cast<size_t>(groups_));
    }
    int size() const noexcept { return size_; }
    uint16_t slot_of(const char_entry* e) const noexcept
    {
        return static_cast<uint16_t>(e - slots_);
    }
    const char_entry& slot(int k) const noexcept { return slots_[k]; }
    // The length of an entry's character.
    int length_of(const char_entry& e) const noexcept
    {
        return e.length ? e.length : Unit::length(keys_.data + e.at, keys_.end());
    }

    // The entry of a character, or nullptr. The first group is searched in
    // line, the rest (when the first is full) out of line.
    [[gnu::always_inline]] char_entry* find(const char_key& k) const noexcept
    {
        const int g = group_of(k.hash);
        const uint64_t tags = tags_[g];
        for (uint64_t m = matching(tags, tag_of(k.hash)); m; m &= m - 1) {
            char_entry* e = &slots_[g * 8 + (__builtin_ctzll(m) >> 3)];
            if (holds(*e, k)) return e;
        }
        if (~tags & highs) return nullptr; // a free slot ends the search
        return find_after(k, g);
    }

    // The entry of the character at keys + at, entered with out_at none
    // unless it is there already (fresh tells which); nullptr when it is new
    // and the table is filled. The first group in line, as for find.
    [[gnu::always_inline]] char_entry* enter(int at, const char_key& k, bool& fresh) noexcept
    {
        const int g = group_of(k.hash);
        const uint64_t tags = tags_[g];
        for (uint64_t m = matching(tags, tag_of(k.hash)); m; m &= m - 1) {
            char_entry* e = &slots_[g * 8 + (__builtin_ctzll(m) >> 3)];
            if (holds(*e, k)) {
                fresh = false;
                return e;
            }
        }
        if (const uint64_t free = ~tags & highs) return put(at, k, g, free, fresh);
        return enter_after(at, k, g, fresh);
    }

private:
    static constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;

    static uint64_t tag_of(uint64_t h) noexcept { return 0x80 | (h >> 57); }
    int group_of(uint64_t h) const noexcept
    {
        return static_cast<int>(((h & 0xFFFFFFFFu) * static_cast<uint64_t>(groups_)) >> 32);
    }
    // The high bit of each byte of tags that may equal tag (a few more may
    // show, never fewer).
    static uint64_t matching(uint64_t tags, uint64_t tag) noexcept
    {
        const uint64_t x = tags ^ (tag * ones);
        return (x - ones) & ~x & highs;
    }
    bool holds(const char_entry& e, const char_key& k) const noexcept
    {
        if (e.length != char_entry::short_length(k.length)) return false;
        const char* c = keys_.data + e.at;
        if (k.length <= 8) return short_bytes(c, k.length) == k.word;
        // Longer than 255 bytes, the entry's own length is measured again.
        return keys_.length - e.at >= k.length &&
               std::memcmp(c, k.p, static_cast<size_t>(k.length)) == 0 &&
               (e.length || length_of(e) == k.length);
    }
    // Enters the character into a free slot of group g, unless the table is filled.
    char_entry* put(int at, const char_key& k, int g, uint64_t free, bool& fresh) noexcept
    {
        if (size_ >= capacity_) return nullptr;
        const int s = __builtin_ctzll(free) >> 3;
        tags_[g] |= tag_of(k.hash) << (8 * s);
        char_entry* e = &slots_[g * 8 + s];
        *e = {static_cast<uint16_t>(at), char_entry::none, char_entry::short_length(k.length), 0};
        ++size_;
        fresh = true;
        return e;
    }
    [[gnu::noinline]] char_entry* enter_after(int at, const char_key& k, int g,
                                              bool& fresh) noexcept
    {
        for (;;) {
            if (++g == groups_) g = 0;
            const uint64_t tags = tags_[g];
            for (uint64_t m = matching(tags, tag_of(k.hash)); m; m &= m - 1) {
                char_entry* e = &slots_[g * 8 + (__builtin_ctzll(m) >> 3)];
                if (holds(*e, k)) {
                    fresh = false;
                    return e;
                }
            }
            if (const uint64_t free = ~tags & highs) return put(at, k, g, free, fresh);
        }
    }
    [[gnu::noinline]] char_entry* find_after(const char_key& k, int g) const noexcept
    {
        for (;;) {
            if (++g == groups_) g = 0;
            const uint64_t tags = tags_[g];
            for (uint64_t m = matching(tags, tag_of(k.hash)); m; m &= m - 1) {
                char_entry* e = &slots_[g * 8 + (__builtin_ctzll(m) >> 3)];
                if (holds(*e, k)) return e;
            }
            if (~tags & highs) return nullptr;
        }
    }

    byte_span keys_{nullptr, 0};
    int groups_ = 0;
    int capacity_ = 0;
    int size_ = 0;
    uint64_t* tags_ = nullptr;
    char_entry* slots_ = nullptr;
};

// The lengths of a string's characters as a walk measured them, as runs of
// characters of one length in an area of the caller's; when the area runs out
// the record is dropped, and the string is walked with the host again.
struct char_runs {
    struct run {
        uint16_t length, count;
    };
    run* runs = nullptr;
    int count = 0, capacity = 0;
    bool kept = false;

    void start(run* area, int room) noexcept
    {
        runs = area;
        capacity = room;
        count = 0;
        kept = true;
    }
    void add(int length) noexcept
    {
        if (!kept) return;
        if (count > 0 && runs[count - 1].length == length && runs[count - 1].count < 0xFFFF) {
            ++runs[count - 1].count;
        } else if (count < capacity) {
            runs[count++] = {static_cast<uint16_t>(length), 1};
        } else {
            kept = false;
            count = 0;
        }
    }
};

} // namespace sqafn

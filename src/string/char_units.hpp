// Character units of the string variants: how long the character at p is, how
// a walk skips characters, finds the last ones, trims runs of them and tells a
// character boundary. Two kinds exist:
//   fixed_unit<W>     W bytes a character: byte_unit (_c, _c_ebcdik) and
//                     pair_unit (_n). A lone last byte of a value whose length
//                     is no multiple of W is a character of its own, so
//                     nothing is read or written past the value.
//   host_unit<C, A, M> characters of charset C (_m: CS_SERVER, _c_utf16:
//                     CS_UTF16) measured by M: the host's rq_sfn_mblen, clamped
//                     to [1, e - p], or the standard lengths the host declared
//                     (char_measures.hpp). A says whether a byte below 0x80 is
//                     always a character of its own in that set.
// Every member takes the range [p, e) it may look at and stays inside it.
// Blanks and result writing, which every variant shares, follow the units.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/call_frame.hpp"
#include "frame/text_views.hpp"
#include "string/ascii_run.hpp"
#include "string/char_measures.hpp"
#include "sqafn_host.h"
#include "sqafn_layouts.h"

namespace sqafn {

// ---- Short byte strings ------------------------------------------------------

// The 1 to 8 bytes at p as one word, little-endian, without a library call:
// two loads that may overlap, each inside [p, p + n). Equal words for the same
// n mean equal bytes.
inline uint64_t short_bytes(const char* p, int n) noexcept
{
    auto byte = [p](int k) { return uint64_t{static_cast<unsigned char>(p[k])}; };
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            a = __builtin_bswap32(a);
            b = __builtin_bswap32(b);
        }
        return a | uint64_t{b} << (8 * (n - 4));
    }
    return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
}

// Copies n bytes from p to out, which may overlap: up to 64 bytes by loads
// that may overlap each other, all made before any store (so an overlapping
// source is read whole first), longer ones by memmove.
inline void move_bytes(char* out, const char* p, int n) noexcept
{
    struct piece16 {
        char b[16];
    };
    if (n > 16) {
        if (n > 64) {
            std::memmove(out, p, static_cast<size_t>(n));
            return;
        }
        piece16 a, b, c, d;
        std::memcpy(&a, p, 16);
        std::memcpy(&d, p + n - 16, 16);
        if (n > 32) {
            std::memcpy(&b, p + 16, 16);
            std::memcpy(&c, p + n - 32, 16);
            std::memcpy(out + 16, &b, 16);
            std::memcpy(out + n - 32, &c, 16);
        }
        std::memcpy(out, &a, 16);
        std::memcpy(out + n - 16, &d, 16);
    } else if (n > 8) {
        uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        std::memcpy(out, &a, 8);
        std::memcpy(out + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        std::memcpy(out, &a, 4);
        std::memcpy(out + n - 4, &b, 4);
    } else if (n > 0 && n < 4) {
        const char a = p[0], b = p[n / 2], c = p[n - 1];
        out[0] = a;
        out[n / 2] = b;
        out[n - 1] = c;
    }
}

// ---- Character units ---------------------------------------------------------

template <int W>
struct fixed_unit {
    static constexpr int width = W;

    static int length(const char* p, const char* e) noexcept
    {
        return e - p < W ? static_cast<int>(e - p) : W;
    }
    // The first byte after k characters from p (k <= 0: p), or e.
    static const char* skip(const char* p, const char* e, int k) noexcept
    {
        if (k <= 0) return p;
        return (e - p) / W < k ? e : p + int64_t{k} * W;
    }
    // Where the last k characters of [p, e) begin, counted back from e in
    // whole units (all of it when it is shorter).
    static const char* last(const char* p, const char* e, int k) noexcept
    {
        if (k <= 0) return e;
        return (e - p) / W < k ? p : e - int64_t{k} * W;
    }
    // The first unit from p that drop does not accept (or where fewer than W
    // bytes remain).
    template <class Drop>
    static const char* leading(const char* p, const char* e, Drop drop) noexcept
    {
        if constexpr (W == 1) {
            // Four bytes a step, then one: fewer loop branches per byte.
            while (e - p >= 4 && drop(p, 1) && drop(p + 1, 1) && drop(p + 2, 1) && drop(p + 3, 1))
                p += 4;
            while (p < e && drop(p, 1)) ++p;
        } else
            while (e - p >= W && drop(p, W)) p += W;
        return p;
    }
    // The end of [p, e) once trailing units that drop accepts are cut off,
    // counted back from e.
    template <class Drop>
    static const char* trailing(const char* p, const char* e, Drop drop) noexcept
    {
        while (e - p >= W && drop(e - W, W)) e -= W;
        return e;
    }
    // Whether a byte offset of the value is a character boundary; offsets are
    // asked in increasing order (as for host_unit, which walks to them).
    // Whether a byte offset of the value is a character boundary counted from
    // an origin (a place the walk stands on); offsets are asked in increasing
    // order, as for host_unit, which walks to them.
    class boundaries {
    public:
        explicit boundaries(byte_span, int origin = 0) noexcept : origin_(origin) {}
        bool at(int offset) const noexcept { return (offset - origin_) % W == 0; }
        void restart(int origin) noexcept { origin_ = origin; }

    private:
        int origin_;
    };
    static bool is_one_char(byte_span v) noexcept { return v.length == W; }
    // The characters of v in reverse order into out (v.length bytes), each
    // with its bytes in their order.
    static void reverse(char* out, byte_span v) noexcept
    {
        const int n = v.length;
        if constexpr (W == 1) {
            copy_reversed(out + n, v.data, n);
        } else {
            for (int k = 0; k < n;) {
                int len = length(v.data + k, v.end());
                std::memcpy(out + n - k - len, v.data + k, static_cast<size_t>(len));
                k += len;
            }
        }
    }
};

using byte_unit = fixed_unit<1>;
using pair_unit = fixed_unit<2>;

template <int32_t Charset, bool AsciiSingle, class Measure = host_measure<Charset>>
struct host_unit {
    static constexpr int32_t charset = Charset;
    static constexpr bool ascii_single = AsciiSingle;
    using measure = Measure;

    // A byte below 0x80 needs no host call where it is always one character.
    static int length(const char* p, const char* e) noexcept
    {
        if constexpr (AsciiSingle)
            if (static_cast<unsigned char>(*p) < 0x80) return 1;
        return Measure::length(p, e);
    }
    // Whether the character at p is one byte without asking: a byte below
    // 0x80 where that is always one character. Walks then pass the whole run
    // of such bytes (ascii_run) and ask the host only for the others.
    static bool single(const char* p) noexcept
    {
        if constexpr (AsciiSingle)
            return static_cast<unsigned char>(*p) < 0x80;
        else
            return false;
    }
    static const char* skip(const char* p, const char* e, int k) noexcept
    {
        // With declared lengths a character has at least one byte, so k of
        // them reach past a text of at most k bytes without being counted.
        if constexpr (requires { Measure::declared; })
            if (k >= e - p) return e;
        if constexpr (requires { Measure::skip(p, e, k); })
            if (k > 8) return Measure::skip(p, e, k);
        // A skip of up to 8 characters goes by words: the one-byte characters
        // at the start of a word are passed at once, the characters of other
        // bytes that follow are measured, and the next word is loaded after
        // them. Fewer than 8 bytes before e are read from the word that ends
        // at e.
        if constexpr (AsciiSingle)
            if (k > 0 && k <= 8 && e - p >= 8) return skip_by_words(p, e, k);
        while (k > 0 && p < e) {
            if (single(p)) {
                int run = ascii_run(p, e - p > k ? p + k : e);
                p += run;
                k -= run;
            } else {
                p += Measure::length(p, e);
                --k;
            }
        }
        return p;
    }
    // skip for 1 <= k <= 8 with e - p >= 8, so that the word ending at e
    // lies inside [p, e).
    static const char* skip_by_words(const char* p, const char* e, int k) noexcept
    {
        for (;;) {
            uint64_t w;
            int run;
            if (e - p >= 8) {
                std::memcpy(&w, p, sizeof w);
                run = ascii_prefix(w); // below k <= 8 unless it answers
            } else {
                // The bytes from p to e first; the bytes moved in are zeros,
                // one-byte characters past e, so the run is cut at e.
                const int left = static_cast<int>(e - p);
                std::memcpy(&w, e - 8, sizeof w);
                if constexpr (std::endian::native == std::endian::little)
                    w >>= 8 * (8 - left);
                else
                    w <<= 8 * (8 - left);
                run = ascii_prefix(w);
                if (run >= left) return k >= left ? e : p + k;
            }
            if (run >= k) return p + k;
            // p + run holds a byte of 0x80 or more, before e; so may the
            // characters after it (multibyte text): measured while they do.
            p += run;
            k -= run;
            do {
                p += Measure::length(p, e);
                if (--k == 0 || p == e) return p;
            } while (static_cast<unsigned char>(*p) >= 0x80);
        }
    }
    // One walk counts the characters and notes where the run of one-byte
    // characters at the end begins; when that run holds the last k, they are
    // its last k bytes, else a second walk from the start over the same
    // boundaries skips the others.
    static const char* last(const char* p, const char* e, int k) noexcept
    {
        // Measures that can find characters from the end read only the tail.
        if constexpr (requires { Measure::last(p, e, k); }) return Measure::last(p, e, k);
        int n = 0;
        const char* singles = p; // the run of one-byte characters up to e begins here
        for (const char* q = p; q < e;) {
            if (single(q)) {
                int run = ascii_run(q, e);
                q += run;
                n += run;
            } else {
                q += Measure::length(q, e);
                ++n;
                singles = q;
            }
        }
        if (k <= 0) return e;
        if (e - singles >= k) return e - k;
        return n <= k ? p : skip(p, e, n - k);
    }
    template <class Drop>
    static const char* leading(const char* p, const char* e, Drop drop) noexcept
    {
        // Four one-byte characters a step while a word has no byte of 0x80 or
        // more, as the single-byte walk does; then one character at a time.
        if constexpr (AsciiSingle)
            for (uint32_t w; e - p >= 4; p += 4) {
                std::memcpy(&w, p, sizeof w);
                if ((w & 0x80808080u) != 0 ||
                    !(drop(p, 1) && drop(p + 1, 1) && drop(p + 2, 1) && drop(p + 3, 1)))
                    break;
            }
        while (p < e) {
            int n = length(p, e);
            if (!drop(p, n)) break;
            p += n;
        }
        return p;
    }
    // Host-measured text can only be walked forwards: the end of the last
    // character that drop does not accept (p itself when there is none).
    template <class Drop>
    static const char* trailing(const char* p, const char* e, Drop drop) noexcept
    {
        const char* keep = p;
        while (p < e) {
            int n = length(p, e);
            p += n;
            if (!drop(p - n, n)) keep = p;
        }
        return keep;
    }
    static void reverse(char* out, byte_span v) noexcept
    {
        const int n = v.length;
        int k = 0;
        // A measure that places a well-formed first part by itself.
        if constexpr (requires { Measure::reverse_prefix(out, v.data, n); })
            k = Measure::reverse_prefix(out, v.data, n);
        while (k < n) {
            if (single(v.data + k)) {
                const int run = ascii_run(v.data + k, v.end());
                copy_reversed(out + n - k, v.data + k, run);
                k += run;
            } else {
                int len = Measure::length(v.data + k, v.end());
                std::memcpy(out + n - k - len, v.data + k, static_cast<size_t>(len));
                k += len;
            }
        }
    }
    // The character boundaries from an origin on, found by one forward walk;
    // offsets are asked in increasing order. passed() counts the characters
    // from the origin to the last boundary reached.
    class boundaries {
    public:
        explicit boundaries(byte_span v, int origin = 0) noexcept : v_(v), walked_(origin) {}
        bool at(int offset) noexcept
        {
            [[maybe_unused]] bool blocks = true;
            while (walked_ < offset) {
                const char* q = v_.data + walked_;
                if (single(q)) {
                    int run = ascii_run(q, v_.data + offset);
                    walked_ += run;
                    passed_ += run;
                } else {
                    // Well-formed UTF-8 is counted by blocks up to the offset.
                    // One try a call: ill-formed text then goes by characters.
                    if constexpr (std::is_same_v<Measure, utf8_measure>)
                        if (blocks) {
                            const char* b =
                                utf8_blocks_toward(q, v_.data + offset, v_.end(), passed_);
                            blocks = false;
                            if (b != q) {
                                walked_ = static_cast<int>(b - v_.data);
                                continue;
                            }
                        }
                    walked_ += Measure::length(q, v_.end());
                    ++passed_;
                }
            }
            return walked_ == offset;
        }
        int passed() const noexcept { return passed_; }
        void restart(int origin) noexcept
        {
            walked_ = origin;
            passed_ = 0;
        }

    private:
        byte_span v_;
        int walked_;
        int passed_ = 0;
    };
    // One whole character, as long as the host says its first character is.
    // An empty value is no character; the host is not asked.
    static bool is_one_char(byte_span v) noexcept
    {
        return v.length > 0 && Measure::reported(v.data, v.length) == v.length;
    }
};

// ---- Blanks -------------------------------------------------------------------

// One blank character: its bytes and their count (0 when the host gave none).
struct blank_char {
    char bytes[8];
    int length;

    // True when the n bytes at p are this blank.
    bool matches(const char* p, int n) const noexcept
    {
        return n == length && n > 0 && std::memcmp(p, bytes, static_cast<size_t>(n)) == 0;
    }
    byte_span span() const noexcept { return {bytes, length}; }
};

inline constexpr blank_char ascii_blank{{0x20}, 1};
inline constexpr blank_char ebcdik_blank{{0x40}, 1};
// U+3000 in UTF-16, high byte first; LTRIMS and RTRIMS remove it besides the
// host's UTF-16 blank.
inline constexpr blank_char utf16_ideographic_space{{0x30, 0x00}, 2};

// The full-width blank of the server's multibyte set, chosen by the server
// character-set code in the host configuration block (read afresh each call).
inline blank_char full_width_blank() noexcept
{
    uint16_t code;
    std::memcpy(&code, zr10 + SQA_CONFIG_SERVER_CHARSET, sizeof code);
    if (code == SQA_CHARSET_UTF8) return {{'\xE3', '\x80', '\x80'}, 3};
    if (code == SQA_CHARSET_SJIS) return {{'\x81', '\x40'}, 2};
    return {{'\xA1', '\xA1'}, 2};
}

// The blank that the host's character-set information names for a charset
// code. A reported length outside 0 to 6 (the room of the record) counts as 0:
// no blank, rather than bytes from outside the record.
inline blank_char charset_blank(int32_t charset) noexcept
{
    sqa_csinfo info{};
    unsigned char scratch[24];
    p_f_sqa_pncint_cs(charset, &info, scratch);
    blank_char b{};
    int n = info.blank_len;
    b.length = (n < 0 || n > static_cast<int>(sizeof info.blank)) ? 0 : n;
    std::memcpy(b.bytes, info.blank, static_cast<size_t>(b.length));
    return b;
}

// The host's national blank. A reported length outside 0 to 8 (the area
// handed over) counts as 0.
inline blank_char national_blank() noexcept
{
    blank_char b{};
    int16_t n = 0;
    rq_sfn_get_nchar_space(b.bytes, &n);
    b.length = (n < 0 || n > static_cast<int>(sizeof b.bytes)) ? 0 : n;
    return b;
}

// ---- Results ------------------------------------------------------------------

// The data of a sqa_string result when n bytes fit in its defined length (a
// negative defined length holds nothing), else nullptr. For results that are
// built in place, such as a reversal.
inline char* result_area(sqa_string* r, int n) noexcept
{
    return n >= 0 && n <= defined_length(r) ? r->data : nullptr;
}

// Writes the n bytes at p as the whole of a sqa_string result. Functions that
// check no capacity of their own still never write past the defined length: a
// result that does not fit fails with the result-too-long message instead.
// Long: the result is often kilobytes long (the kept part of a trimmed
// value), so one apart from its source is copied by copy_bytes.
template <bool Long = false>
[[gnu::always_inline]] inline bool copy_result(call_frame& call, sqa_string* r, const char* p, int n) noexcept
{
    char* out = result_area(r, n);
    if (!out) {
        call.too_long();
        return false;
    }
    if (Long && (out + n <= p || p + n <= out))
        copy_bytes(out, p, n);
    else
        move_bytes(out, p, n);
    r->actual_length = static_cast<int16_t>(n);
    return true;
}

// Builds a character result piece by piece. Before each piece is copied the
// length it would reach is compared with the capacity (a sqa_string result's
// defined length, or the fixed capacity of a varchar result); a piece that
// does not fit is refused whole, so no byte lands past the capacity. commit()
// writes the length reached.
class result_writer {
public:
    explicit result_writer(sqa_string* r) noexcept
        : data_(r->data), capacity_(defined_length(r)), string_(r)
    {
    }
    explicit result_writer(sqa_varchar* r, int capacity = SQA_LONG_RESULT_CAPACITY) noexcept
        : data_(r->data), capacity_(capacity < 0 ? 0 : capacity), varchar_(r)
    {
    }

    int length() const noexcept { return length_; }
    int room() const noexcept { return capacity_ - length_; }

    // Appends n bytes; false (nothing written) when they do not fit. The
    // source may overlap the result area.
    [[nodiscard]] bool append(const char* p, int n) noexcept
    {
        if (n < 0 || n > room()) return false;
        move_bytes(data_ + length_, p, n);
        length_ += n;
        return true;
    }
    // A blank has at most its 8 bytes (said here, so that no longer copy is
    // compiled for it).
    [[nodiscard]] bool append(const blank_char& b) noexcept
    {
        return b.length <= static_cast<int>(sizeof b.bytes) && append(b.bytes, b.length);
    }

    // Writes the length reached into the result's head.
    void commit() noexcept
    {
        if (string_)
            string_->actual_length = static_cast<int16_t>(length_);
        else
            set_varchar_length(varchar_, length_);
    }

private:
    char* data_;
    int capacity_;
    int length_ = 0;
    sqa_string* string_ = nullptr;
    sqa_varchar* varchar_ = nullptr;
};

} // namespace sqafn

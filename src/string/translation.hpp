// TRANSL and TRANSL_LONG: each character of a value that occurs in the
// from-string becomes the character at the same place of the to-string, padded
// out to the from-string's length with a pad character; the first place of a
// from-character wins. The mapping is built once per call from a single walk of
// from and to side by side, so from- and to-strings of any length work without
// a work area for the padded to-string.
#pragma once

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
    for (int i = 0; i < value.length; ++i)
        out[i] = static_cast<char>(map[static_cast<unsigned char>(value.data[i])]);
    result->actual_length = static_cast<int16_t>(value.length);
}

// Characters measured by a unit policy (national pairs, or the host's lengths
// in the server's set or UTF-16): from-character i maps to to-character i, or
// to the pad once to has no i-th character. Characters of one byte are looked
// up in a table; longer ones in a list kept in from's order, which holds the
// first multibyte_capacity of them; the rest of from is walked again from
// where the list stopped, so any length of from gives the same mapping.
template <class Unit>
class char_translation {
public:
    // pad() yields the pad character; it is asked at most once, and only when
    // to has fewer characters than from.
    template <class Pad>
    char_translation(byte_span from, byte_span to, Unit unit, Pad&& pad) noexcept : unit_(unit)
    {
        const char* fp = from.begin();
        const char* tp = to.begin();
        from_end_ = from.end();
        to_end_ = to.end();
        bool padded = false;
        while (fp < from_end_) {
            int fl = unit_.length(fp, from_end_);
            const char* tp_here = tp;
            byte_span out;
            if (tp < to_end_) {
                out = {tp, unit_.length(tp, to_end_)};
                tp += out.length;
            } else {
                if (!padded) {
                    pad_ = pad();
                    padded = true;
                }
                out = pad_;
            }
            add(fp, fl, tp_here, out);
            fp += fl;
        }
    }

    // The replacement of the L-byte character at p, or data nullptr when the
    // character is not in from.
    byte_span lookup(const char* p, int length) const noexcept
    {
        auto b = static_cast<unsigned char>(*p);
        if (length == 1) return has(single_set_, b) ? single_out_[b] : byte_span{nullptr, 0};
        if (!has(lead_set_, b)) return {nullptr, 0};
        for (int i = 0; i < multibyte_count_; ++i) {
            const multibyte_entry& m = multibyte_[i];
            if (m.length == length && std::memcmp(m.from, p, static_cast<size_t>(length)) == 0)
                return m.out;
        }
        return resume_from_ ? walk_rest(p, length) : byte_span{nullptr, 0};
    }

private:
    static constexpr int multibyte_capacity = 128;

    struct multibyte_entry {
        const char* from;
        int length;
        byte_span out;
    };

    static bool has(const uint64_t (&set)[4], unsigned char b) noexcept
    {
        return (set[b >> 6] >> (b & 63)) & 1u;
    }
    static void put(uint64_t (&set)[4], unsigned char b) noexcept
    {
        set[b >> 6] |= uint64_t{1} << (b & 63);
    }

    void add(const char* fp, int fl, const char* tp, byte_span out) noexcept
    {
        auto b = static_cast<unsigned char>(*fp);
        if (fl == 1) {
            if (!has(single_set_, b)) {
                put(single_set_, b);
                single_out_[b] = out;
            }
            return;
        }
        put(lead_set_, b);
        if (resume_from_) return;
        if (multibyte_count_ < multibyte_capacity) {
            multibyte_[multibyte_count_++] = {fp, fl, out};
        } else {
            resume_from_ = fp;
            resume_to_ = tp;
        }
    }

    // The linear search over the part of from that the list does not hold,
    // with to walked alongside.
    byte_span walk_rest(const char* p, int length) const noexcept
    {
        const char* fp = resume_from_;
        const char* tp = resume_to_;
        while (fp < from_end_) {
            int fl = unit_.length(fp, from_end_);
            byte_span out = pad_;
            if (tp < to_end_) {
                out = {tp, unit_.length(tp, to_end_)};
                tp += out.length;
            }
            if (fl == length && std::memcmp(fp, p, static_cast<size_t>(length)) == 0) return out;
            fp += fl;
        }
        return {nullptr, 0};
    }

    Unit unit_;
    const char* from_end_;
    const char* to_end_;
    byte_span pad_{nullptr, 0};
    uint64_t single_set_[4] = {};
    byte_span single_out_[256]; // set only where single_set_ has the byte
    uint64_t lead_set_[4] = {}; // first bytes of the longer from-characters
    multibyte_entry multibyte_[multibyte_capacity];
    int multibyte_count_ = 0;
    const char* resume_from_ = nullptr; // first longer character not in the list
    const char* resume_to_ = nullptr;
};

// TRANSL and TRANSL_LONG by characters after the argument checks. Unchanged
// characters are copied in runs; every piece goes through the capacity check,
// so a result that grows past its capacity fails wherever that happens.
template <class Unit, class Pad>
void translate_chars(call_frame& call, byte_span s, byte_span from, byte_span to, Unit unit,
                     Pad&& pad, result_writer& out) noexcept
{
    if (s.length == 0 || from.length == 0) {
        if (!out.append(s.data, s.length)) return call.too_long();
        return out.commit();
    }
    char_translation<Unit> map(from, to, unit, pad);
    const char* e = s.end();
    const char* run = s.begin();
    for (const char* p = run; p < e;) {
        int length = unit.length(p, e);
        byte_span m = map.lookup(p, length);
        if (m.data) {
            if (!out.append(run, static_cast<int>(p - run)) || !out.append(m.data, m.length))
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

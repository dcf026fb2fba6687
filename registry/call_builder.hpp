// One call of an entry point, laid out from the list's columns: the argument
// areas, the result area (sized and headed by the entry's result rule), the
// null indicators, the SQLSTATE and message areas and the 2n + 6 pointers.
// Nothing is allocated: fixed-size values live in the builder, character
// values in a call_workspace that the caller keeps and reuses (one per thread
// or backend), and any area may be the caller's own instead.
//
//   static thread_local call_workspace ws;          // or a static in a backend
//   sqafn_registry::call c(entry, address, &ws);
//   c.set_string(0, "  abc");                       // STRING or VARCHAR by the list
//   c.set_integer(1, 2);
//   if (c.invoke() != call::status::called) ...     // a result head that cannot exist
//   if (c.failed()) report(c.message());            // "38000"
//   else if (c.is_null()) ...
//   else use(c.result_bytes());
//
// Per argument: set_float, set_integer, set_decimal_text (precision and scale
// from the text), set_decimal (packed with head), set_date, set_time,
// set_interval, set_string, set_null, or set_area for an area the caller laid
// out. The result: name_result(p, s) for the NAMED rule, use_result_area for an
// area of the caller's; otherwise invoke() lays it out by the rule. A caller
// that calls the entry point itself calls lay_out_result() and then passes
// pointers() on. The builder holds pointers into itself: it is neither copied
// nor moved, and lives for one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "entry_registry.hpp"
#include "short_copy.hpp"
#include "sqafn_codec.h"

namespace sqafn_registry {

// The defined length of string arguments and of string results that take the
// widest column (WIDE), and the capacity of the _LONG results.
inline constexpr int string_capacity = SQA_STRING_MAX_LENGTH;
// The most arguments an entry point takes.
inline constexpr int max_arguments = 4;
inline constexpr int long_capacity = SQA_LONG_RESULT_CAPACITY;

// Bytes of a value whose type alone fixes its size; 0 for DECIMAL, CHAR and the
// character layouts.
constexpr size_t fixed_size(vtype t)
{
    switch (t) {
    case vtype::FLOAT:
    case vtype::ANY:
    case vtype::INTERVAL: return 8;
    case vtype::INTEGER:
    case vtype::DATE: return 4;
    case vtype::TIME: return 3;
    case vtype::DECIMAL1: return 1;
    default: return 0;
    }
}

// Length of a CHAR result by its rule: one byte (CHR) or the timestamp text.
constexpr size_t char_result_length(result_rule rule)
{
    return rule == result_rule::CHAR1 ? 1 : SQA_TIMESTAMP_LENGTH;
}
constexpr size_t char_result_length(const entry& e) { return char_result_length(e.rule); }

// Capacity of a VARCHAR result that has no head of its own, by its rule.
constexpr size_t varchar_result_capacity(result_rule rule)
{
    return rule == result_rule::LONG ? size_t(long_capacity) : size_t(string_capacity);
}
constexpr size_t varchar_result_capacity(const entry& e) { return varchar_result_capacity(e.rule); }

// The counted text of a message area, at most 70 bytes.
inline std::string_view message_text(const sqa_message& m)
{
    size_t n = m.length > SQA_MESSAGE_MAX ? SQA_MESSAGE_MAX : m.length;
    return {m.text, n};
}

// The n value bytes at `at` where the area has room for `room`: n bounded to
// 0..room, well_formed (if given) saying whether it was inside.
__attribute__((always_inline)) inline std::string_view
bounded_bytes(const unsigned char* at, long n, long room, bool* well_formed = nullptr)
{
    bool ok = n >= 0 && n <= room;
    if (well_formed) *well_formed = ok;
    if (!ok) n = n < 0 ? 0 : room;
    return {reinterpret_cast<const char*>(at), size_t(n)};
}

// The value bytes of a character result of type t in an area of size bytes: a
// STRING's actual length, a VARCHAR's unsigned length, a CHAR's whole length,
// each bounded by the area; well_formed (if given) says whether the length was
// inside it.
__attribute__((always_inline)) inline std::string_view
character_bytes(vtype t, const unsigned char* area, size_t size, bool* well_formed = nullptr)
{
    const char* r = reinterpret_cast<const char*>(area);
    switch (t) {
    case vtype::STRING: {
        long room = sqa_string_defined(r);
        constexpr long head = offsetof(sqa_string, data);
        if (room > long(size) - head) room = long(size) - head;
        return bounded_bytes(area + head, sqa_string_actual(r), room, well_formed);
    }
    case vtype::VARCHAR: {
        constexpr long head = offsetof(sqa_varchar, data);
        return bounded_bytes(area + head, sqa_varchar_result_length(r), long(size) - head,
                             well_formed);
    }
    default: return bounded_bytes(area, long(size), long(size), well_formed);
    }
}

// Character areas of the widest layout, one per argument and one for the
// result. The bytes behind a value are kept zero, so an area always looks like
// a freshly filled column, whatever an earlier call left in it.
struct call_workspace {
    struct area {
        // A multiple of 8 bytes, so that every area starts aligned for its head.
        static constexpr size_t size =
            (offsetof(sqa_string, data) + size_t(string_capacity) + 7) / 8 * 8;
        // Successive areas start 512 bytes apart modulo 4 KB (stagger): the
        // library's loads from the start of one would otherwise share their
        // low 12 address bits with the stores just made to the start of the
        // next, and the processor holds such a load back as if it read what
        // the store wrote. The count before the bytes is apart from them too.
        static constexpr size_t stride = (sizeof(size_t) + size + 4095 - 512) / 4096 * 4096 + 512;

        size_t used = 0; // bytes from the start that may be nonzero
        alignas(8) unsigned char bytes[size] = {};
        unsigned char stagger[stride - sizeof(size_t) - size];

        // Head and value at the start; zero behind them, up to where an
        // earlier value reached. Up to 64 bytes of that are cleared as the
        // whole 64 behind the value where the area has them, in four moves.
        // A value of up to 64 bytes goes in whole 16-byte pieces, so that the
        // library's loads within a piece are served by one store.
        __attribute__((always_inline)) unsigned char* fill(size_t head_size, const void* value,
                                                           size_t n)
        {
            size_t was = used;
            if (n <= 64 && head_size + 64 <= size)
                put_in_pieces(bytes + head_size, static_cast<const unsigned char*>(value), n);
            else
                copy_bytes(bytes + head_size, value, n);
            size_t end = head_size + n;
            if (was > end) {
                if (was - end <= 64 && end <= size - 64)
                    zero_64_bytes(bytes + end);
                else
                    zero_bytes(bytes + end, was - end);
            }
            used = end;
            return bytes;
        }

        // A character value of at most string_capacity bytes as the list's
        // type t lays it out: a STRING of defined length string_capacity, or a
        // VARCHAR.
        __attribute__((always_inline)) unsigned char* lay_out_string(vtype t, const void* value,
                                                                     size_t n)
        {
            if (t == vtype::STRING) {
                fill(offsetof(sqa_string, data), value, n);
                sqa_store16(bytes + offsetof(sqa_string, defined_length), int16_t(string_capacity));
                sqa_store16(bytes + offsetof(sqa_string, actual_length), int16_t(n));
            } else {
                fill(offsetof(sqa_varchar, data), value, n);
                sqa_store16(bytes + offsetof(sqa_varchar, length), int16_t(n));
            }
            return bytes;
        }
    };
    area args[max_arguments];
    area result;
};
static_assert(sizeof(call_workspace::area) == call_workspace::area::stride &&
              call_workspace::area::stride % 4096 == 512);

class call {
public:
    enum class status {
        called,
        too_many_digits, // a DECIMAL result would need more than 38 digits
        bad_scale,       // a named scale outside 0..precision
        no_workspace,    // a character result and no call_workspace to hold it
    };

    call(const entry& e, void* fn, call_workspace* workspace = nullptr)
        : e_(e), fn_(fn), ws_(workspace), n_(e.nargs)
    {
        std::memcpy(state_, "00000", 5);
        message_.length = 0;
        // The pointers in their places from the start; setters change a slot.
        for (int i = 0; i < n_; ++i) {
            inds_[i] = 0;
            p_[i] = small_[i];
            p_[n_ + 1 + i] = &inds_[i];
            // An argument left unset (STRTONUM's type argument, which is not
            // read) is zero bytes: as a DECIMAL, a head of precision 0.
            std::memset(small_[i], 0, 8);
        }
        p_[n_] = nullptr;
        p_[2 * n_ + 1] = &ind_;
        p_[2 * n_ + 2] = state_;
        p_[2 * n_ + 3] = nullptr;
        p_[2 * n_ + 4] = nullptr;
        p_[2 * n_ + 5] = &message_;
    }
    call(const call&) = delete;
    call& operator=(const call&) = delete;

    const entry& target() const { return e_; }

    // ---- Arguments (i counts from 0) ----

    void set_float(int i, double v) { put(i, &v, sizeof v); }
    void set_integer(int i, int32_t v) { put(i, &v, sizeof v); }
    void set_date(int i, int year, int month, int day)
    {
        sqa_date_from_fields(year, month, day, reinterpret_cast<sqa_date*>(small_[i]));
        p_[i] = small_[i];
    }
    void set_time(int i, int hour, int minute, int second)
    {
        sqa_time_from_fields(hour, minute, second, reinterpret_cast<sqa_time*>(small_[i]));
        p_[i] = small_[i];
    }
    // False when the interval has more than 14 digits.
    bool set_interval(int i, long long v)
    {
        p_[i] = small_[i];
        return sqa_interval_from_int64(v, reinterpret_cast<sqa_interval*>(small_[i]));
    }
    // DECIMAL with the precision and scale the text is written in; an SQA_CODEC_
    // code (OK, MALFORMED, TOO_LONG).
    int set_decimal_text(int i, std::string_view text)
    {
        p_[i] = small_[i];
        int rc = sqa_decimal_from_text(text.data(), text.size(), -1, 0, small_[i]);
        if (rc != SQA_CODEC_OK) small_[i][0] = small_[i][1] = 0;
        return rc;
    }
    // A packed DECIMAL with head, copied; false when its precision is above 38.
    bool set_decimal(int i, const void* packed)
    {
        int p = static_cast<const uint8_t*>(packed)[0];
        if (p > SQA_DECIMAL_MAX_DIGITS) return false;
        put(i, packed, sqa_decimal_size(p));
        return true;
    }
    // The builder's own area for a fixed-size value or a DECIMAL
    // (SQA_DECIMAL_MAX_SIZE bytes), for a caller that writes it directly.
    unsigned char* small_area(int i)
    {
        p_[i] = small_[i];
        return small_[i];
    }
    // A character value as the list's type of the argument lays it out: a
    // STRING of defined length string_capacity or a VARCHAR. False when it is
    // longer than string_capacity or there is no workspace.
    bool set_string(int i, std::string_view bytes)
    {
        return e_.args[i] == vtype::STRING ? set_string_as<vtype::STRING>(i, bytes)
                                           : set_string_as<vtype::VARCHAR>(i, bytes);
    }
    // The same where the caller knows the list's type T of the argument: inlined,
    // with the layout picked as it compiles.
    template <vtype T>
    __attribute__((always_inline)) bool set_string_as(int i, std::string_view bytes)
    {
        if (!ws_ || bytes.size() > size_t(string_capacity)) return false;
        p_[i] = ws_->args[i].lay_out_string(T, bytes.data(), bytes.size());
        return true;
    }
    // A null argument: indicator -1 and an empty value of the argument's type
    // (a character value of length 0, else zero bytes: DECIMAL(0,0)).
    void set_null(int i)
    {
        inds_p_[i] = SQA_IND_NULL;
        vtype t = e_.args[i];
        if ((t == vtype::STRING || t == vtype::VARCHAR) && set_string(i, {})) return;
        std::memset(small_[i], 0, sizeof small_[i]);
        p_[i] = small_[i];
    }
    // An area laid out by the caller, passed as it is.
    void set_area(int i, void* area) { p_[i] = area; }
    void set_indicator(int i, sqa_ind v) { inds_p_[i] = v; }
    // The argument indicators in an array of the caller's (nargs entries)
    // instead of the builder's; set_null and set_indicator then write there.
    void use_indicator_areas(sqa_ind* inds)
    {
        inds_p_ = inds;
        for (int i = 0; i < n_; ++i) p_[n_ + 1 + i] = &inds[i];
    }
    void* argument(int i) const { return p_[i]; }

    // ---- Result ----

    // Precision and scale of a DECIMAL result under the NAMED rule.
    void name_result(int precision, int scale)
    {
        named_p_ = precision;
        named_s_ = scale;
    }
    // A result area laid out by the caller (head included); invoke() leaves it.
    // A null area gives the result back to the builder.
    void use_result_area(void* area, size_t size)
    {
        p_[n_] = result_ = static_cast<unsigned char*>(area);
        result_size_ = size;
        caller_result_ = area != nullptr;
    }
    // Lays out the result area by the entry's rule, unless the caller gave one.
    // A builder that makes several calls lays it out again for each: the
    // workspace's result area is shared with other calls, which write over its
    // head (a STRING's defined length is a VARCHAR's length), and a DECIMAL
    // head follows each call's arguments.
    status lay_out_result() { return lay_out_result_as(e_.result); }
    // The same where the caller knows the list's result type T: inlined, with
    // the layout picked as it compiles.
    template <vtype T>
    __attribute__((always_inline)) status lay_out_result_of()
    {
        return lay_out_result_as(T);
    }

    // ---- Calling ----

    // The areas the entry point never reads; null by default.
    void set_unread(void* a, void* b)
    {
        p_[2 * n_ + 3] = a;
        p_[2 * n_ + 4] = b;
    }
    // The result indicator, SQLSTATE and message areas of the caller's instead
    // of the builder's (which start as 0, "00000" and length 0).
    void use_state_areas(sqa_ind* ind, char* state, sqa_message* message)
    {
        p_[2 * n_ + 1] = ind_p_ = ind;
        p_[2 * n_ + 2] = state_p_ = state;
        p_[2 * n_ + 5] = message_p_ = message;
    }
    // The 2n + 6 pointers, for a caller that calls the entry point directly
    // (after lay_out_result()); valid while the builder lives.
    void* const* pointers() const { return p_; }
    // Lays out the result and calls the entry point; anything but called means
    // the call was not made.
    status invoke()
    {
        status s = lay_out_result();
        if (s != status::called) return s;
        e_.invoke(fn_, pointers());
        return s;
    }

    // ---- What the call answered ----

    sqa_ind indicator() const { return *ind_p_; }
    std::string_view sqlstate() const { return {state_p_, 5}; }
    bool failed() const { return std::memcmp(state_p_, "38000", 5) == 0; }
    bool is_null() const { return *ind_p_ < 0; }
    // The counted message text, at most 70 bytes.
    std::string_view message() const { return message_text(*message_p_); }
    const unsigned char* result() const { return result_; }
    size_t result_size() const { return result_size_; }
    double result_float() const { return load<double>(); }
    int32_t result_integer() const { return load<int32_t>(); }
    // The value bytes of a character result (character_bytes).
    std::string_view result_bytes(bool* well_formed = nullptr) const
    {
        return character_bytes(e_.result, result_, result_size_, well_formed);
    }

private:
    // lay_out_result for a result of type t.
    __attribute__((always_inline)) status lay_out_result_as(vtype t)
    {
        if (caller_result_) return status::called;
        if (size_t n = fixed_size(t)) {
            std::memset(small_result_, 0, 8);
            return keep_result(small_result_, n);
        }
        switch (t) {
        case vtype::DECIMAL: return lay_out_decimal();
        case vtype::CHAR: return keep_result(small_result_, char_result_length(e_));
        case vtype::STRING: {
            unsigned char* r = result_area();
            if (!r) return status::no_workspace;
            int16_t defined =
                e_.rule == result_rule::WIDEST ? widest_string() : int16_t(string_capacity);
            sqa_store16(r, defined);
            return keep_result(r, offsetof(sqa_string, data) + size_t(defined));
        }
        case vtype::VARCHAR: {
            unsigned char* r = result_area();
            return r ? keep_result(r, offsetof(sqa_varchar, data) + varchar_result_capacity(e_))
                     : status::no_workspace;
        }
        default: return keep_result(small_result_, sizeof small_result_);
        }
    }

    void put(int i, const void* v, size_t n)
    {
        std::memcpy(small_[i], v, n);
        p_[i] = small_[i];
    }
    template <class T>
    T load() const
    {
        T v;
        std::memcpy(&v, result_, sizeof v);
        return v;
    }
    status keep_result(unsigned char* r, size_t n)
    {
        p_[n_] = result_ = r;
        result_size_ = n;
        return status::called;
    }
    unsigned char* result_area() { return ws_ ? ws_->result.bytes : nullptr; }

    // Precision and scale read from the head of a DECIMAL argument.
    int head(int i, int b) const { return static_cast<const uint8_t*>(p_[i])[b]; }

    status lay_out_decimal()
    {
        int p = 0, s = 0;
        switch (e_.rule) {
        case result_rule::LIKE_FIRST:
            p = head(0, 0);
            s = head(0, 1);
            break;
        case result_rule::WIDEST: {
            // The most integer digits and the largest scale among the arguments.
            int whole = 0;
            for (int i = 0; i < e_.nargs; ++i) {
                if (e_.args[i] != vtype::DECIMAL) continue;
                int ap = head(i, 0), as = head(i, 1);
                if (ap - as > whole) whole = ap - as;
                if (as > s) s = as;
            }
            p = whole + s;
            break;
        }
        default:
            if (named_s_ < 0 || named_s_ > named_p_) return status::bad_scale;
            p = named_p_;
            s = named_s_;
            break;
        }
        if (p < 1) p = 1;
        if (p > SQA_DECIMAL_MAX_DIGITS) return status::too_many_digits;
        std::memset(small_result_, 0, sizeof small_result_);
        small_result_[0] = uint8_t(p);
        small_result_[1] = uint8_t(s);
        return keep_result(small_result_, sqa_decimal_size(p));
    }

    // The widest defined length among the STRING arguments.
    int16_t widest_string() const
    {
        int16_t w = 0;
        for (int i = 0; i < e_.nargs; ++i)
            if (e_.args[i] == vtype::STRING) {
                int16_t d = sqa_string_defined(p_[i]);
                if (d > w) w = d;
            }
        return w;
    }

    const entry& e_;
    void* fn_;
    call_workspace* ws_;
    int n_; // arguments
    sqa_ind inds_[max_arguments];
    alignas(8) unsigned char small_[max_arguments][SQA_DECIMAL_MAX_SIZE + 2];
    alignas(8) unsigned char small_result_[SQA_DECIMAL_MAX_SIZE + 2];
    unsigned char* result_ = nullptr;
    size_t result_size_ = 0;
    bool caller_result_ = false;
    int named_p_ = 0, named_s_ = 0;
    sqa_ind* inds_p_ = inds_;
    sqa_ind ind_ = 0;
    char state_[5];
    sqa_message message_;
    sqa_ind* ind_p_ = &ind_;
    char* state_p_ = state_;
    sqa_message* message_p_ = &message_;
    void* p_[2 * max_arguments + 6]; // 2n + 6 pointers for the most arguments
};

} // namespace sqafn_registry

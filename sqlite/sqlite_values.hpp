// SQLite values read once and set into a call as the list's argument types
// need, without allocating: numbers, decimal text, DATE 'YYYY-MM-DD', TIME
// 'HH:MM:SS', the interval's integer form, character data, and the type that
// STRTONUM's second argument names. A value of the wrong kind is refused with
// an error "NAME: what was expected".
#pragma once

#include <sqlite3ext.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "call_builder.hpp"
#include "sqafn_codec.h"

SQLITE_EXTENSION_INIT3

namespace sqafn_sqlite {

// The text without the blanks around it.
inline std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// One argument as SQLite holds it, read once per call; an array of them is
// left unset beyond the call's arguments.
struct sql_value {
    int type;
    sqlite3_int64 integer;
    double real;
    std::string_view bytes; // of a TEXT or BLOB
    sqlite3_value* raw;

    // The characters of the value: a number as SQLite writes it.
    std::string_view characters() const
    {
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return bytes;
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(raw));
        return {p ? p : "", size_t(sqlite3_value_bytes(raw))};
    }
};

inline sql_value read_value(sqlite3_value* v)
{
    sql_value r;
    r.raw = v;
    r.integer = 0;
    r.real = 0;
    r.type = sqlite3_value_type(v);
    switch (r.type) {
    case SQLITE_INTEGER: r.integer = sqlite3_value_int64(v); break;
    case SQLITE_FLOAT: r.real = sqlite3_value_double(v); break;
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        r.bytes = {p ? p : "", size_t(sqlite3_value_bytes(v))};
        break;
    }
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_value_blob(v));
        r.bytes = {p ? p : "", size_t(sqlite3_value_bytes(v))};
        break;
    }
    default: break;
    }
    return r;
}

// The function a call serves, for the errors the extension raises itself:
// every one reads "NAME: what was expected".
struct call_context {
    sqlite3_context* ctx;
    const char* name;

    __attribute__((format(printf, 2, 3))) bool refuse(const char* what, ...) const
    {
        char text[256];
        int n = std::snprintf(text, sizeof text, "%s: ", name);
        va_list args;
        va_start(args, what);
        std::vsnprintf(text + n, sizeof text - size_t(n), what, args);
        va_end(args);
        sqlite3_result_error(ctx, text, -1);
        return false;
    }
};

inline bool as_double(const call_context& site, const sql_value& v, int ordinal, double& out)
{
    switch (v.type) {
    case SQLITE_INTEGER: out = double(v.integer); return true;
    case SQLITE_FLOAT: out = v.real; return true;
    case SQLITE_TEXT: {
        // SQLite's text ends in a NUL, so strtod reads it in place; the
        // number must fill the text but for its blanks.
        std::string_view t = trimmed(v.bytes);
        char* end = nullptr;
        out = std::strtod(t.data(), &end);
        if (!t.empty() && end == t.data() + t.size()) return true;
        break;
    }
    default: break;
    }
    return site.refuse("argument %d is not a number", ordinal);
}

// An integer text, blanks around it and a plus sign allowed.
inline bool integer_text(std::string_view t, long long& x)
{
    t = trimmed(t);
    if (t.size() > 1 && t[0] == '+') t.remove_prefix(1); // from_chars takes no plus sign
    auto r = std::from_chars(t.data(), t.data() + t.size(), x);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

inline bool as_int32(const call_context& site, const sql_value& v, int ordinal, int32_t& out)
{
    long long x = 0;
    switch (v.type) {
    case SQLITE_INTEGER: x = v.integer; break;
    case SQLITE_FLOAT:
        if (v.real != std::floor(v.real) || !(std::fabs(v.real) < 4e9))
            return site.refuse("argument %d is not an integer", ordinal);
        x = static_cast<long long>(v.real);
        break;
    case SQLITE_TEXT:
        if (!integer_text(v.bytes, x)) return site.refuse("argument %d is not an integer", ordinal);
        break;
    default: return site.refuse("argument %d is not an integer", ordinal);
    }
    if (x < INT32_MIN || x > INT32_MAX)
        return site.refuse("argument %d is outside the 32-bit INTEGER range", ordinal);
    out = int32_t(x);
    return true;
}

// A number as decimal text: an INTEGER as its digits, a REAL as the shortest
// plain text that reads back as it, a TEXT as written. buf holds what is made.
struct decimal_source {
    char buf[512];
    std::string_view text;
};

inline bool decimal_text_of(const call_context& site, const sql_value& v, int ordinal,
                            decimal_source& out)
{
    switch (v.type) {
    case SQLITE_INTEGER:
        out.text =
            std::string_view(out.buf, size_t(std::snprintf(out.buf, sizeof out.buf, "%lld",
                                                           static_cast<long long>(v.integer))));
        return true;
    case SQLITE_FLOAT: {
        auto r =
            std::to_chars(out.buf, out.buf + sizeof out.buf - 1, v.real, std::chars_format::fixed);
        if (r.ec != std::errc())
            return site.refuse("argument %d is too large for a DECIMAL", ordinal);
        out.text = std::string_view(out.buf, size_t(r.ptr - out.buf));
        return true;
    }
    case SQLITE_TEXT: out.text = v.bytes; return true;
    default: return site.refuse("argument %d is a BLOB, not a decimal number", ordinal);
    }
}

// What the codec says of decimal text, as the extension's error.
inline bool decimal_accepted(const call_context& site, int codec_result, int ordinal)
{
    if (codec_result == SQA_CODEC_OK) return true;
    if (codec_result == SQA_CODEC_TOO_LONG)
        return site.refuse("argument %d has more than %d digits", ordinal, SQA_DECIMAL_MAX_DIGITS);
    return site.refuse("argument %d is not a decimal number", ordinal);
}

// The precision and scale decimal text is read in: its digits as written,
// leading zeros included; but where integer digits that are all zeros would
// make more than 38 digits, one of them is kept, or none at 38 fraction
// digits, as PostgreSQL shows such a value (a 38-digit fraction is
// DECIMAL(38,38)). False when the value needs more than 38 digits.
inline bool text_layout(const sqa_decimal_text& t, int& precision, int& scale)
{
    precision = int(t.integer_length + t.fraction_length);
    scale = int(t.fraction_length);
    if (precision <= SQA_DECIMAL_MAX_DIGITS) return true;
    for (size_t k = 0; k < t.integer_length; ++k)
        if (t.integer[k] != '0') return false;
    if (scale > SQA_DECIMAL_MAX_DIGITS) return false;
    precision = scale < SQA_DECIMAL_MAX_DIGITS ? scale + 1 : scale;
    return true;
}

// The precision and scale decimal text is read in, or the refusal.
inline bool layout_of_text(const call_context& site, std::string_view text, int ordinal,
                           int& precision, int& scale)
{
    sqa_decimal_text t;
    if (!sqa_decimal_parse(text.data(), text.size(), &t))
        return decimal_accepted(site, SQA_CODEC_MALFORMED, ordinal);
    if (!text_layout(t, precision, scale))
        return decimal_accepted(site, SQA_CODEC_TOO_LONG, ordinal);
    return true;
}

// The precision and scale a number is written in.
inline bool decimal_layout_of(const call_context& site, const sql_value& v, int ordinal,
                              int& precision, int& scale)
{
    decimal_source d;
    return decimal_text_of(site, v, ordinal, d) &&
           layout_of_text(site, d.text, ordinal, precision, scale);
}

// ---- Arguments into the call ---------------------------------------------------------

using sqafn_registry::call;

inline bool set_float(const call_context& site, call& c, int i, const sql_value& v)
{
    double d = 0;
    if (!as_double(site, v, i + 1, d)) return false;
    c.set_float(i, d);
    return true;
}

inline bool set_integer(const call_context& site, call& c, int i, const sql_value& v)
{
    int32_t x = 0;
    if (!as_int32(site, v, i + 1, x)) return false;
    c.set_integer(i, x);
    return true;
}

// A zero without its sign: '-0' and '-0.00' are read as PostgreSQL's
// numeric reads them, as zero.
inline void drop_sign_of_zero(unsigned char* packed)
{
    int precision = packed[0];
    for (int k = 0; k < precision; ++k)
        if (sqa_decimal_digit(packed, k) != 0) return;
    unsigned char& last = packed[sqa_decimal_size(precision) - 1];
    if ((last & 0xF) == 0xD) last = static_cast<unsigned char>((last & 0xF0) | 0xC);
}

// DECIMAL in the precision and scale the number is written in.
inline bool set_decimal(const call_context& site, call& c, int i, const sql_value& v)
{
    int precision = 0, scale = 0;
    decimal_source d;
    if (!decimal_text_of(site, v, i + 1, d) ||
        !layout_of_text(site, d.text, i + 1, precision, scale))
        return false;
    unsigned char* packed = c.small_area(i);
    if (!decimal_accepted(
            site, sqa_decimal_from_text(d.text.data(), d.text.size(), precision, scale, packed),
            i + 1))
        return false;
    drop_sign_of_zero(packed);
    return true;
}

inline constexpr std::string_view date_shape = "dddd-dd-dd", time_shape = "dd:dd:dd";

// Whether a TEXT has the shape, 'd' standing for a digit.
inline bool has_shape(const sql_value& v, std::string_view shape)
{
    uint8_t packed[4];
    return v.type == SQLITE_TEXT &&
           sqa_packed_from_shape(v.bytes.data(), v.bytes.size(), shape.data(), packed);
}

// DATE 'YYYY-MM-DD' or TIME 'HH:MM:SS'; the library judges whether the date
// or time exists.
inline bool set_date_or_time(const call_context& site, call& c, int i, const sql_value& v,
                             bool is_date)
{
    std::string_view shape = is_date ? date_shape : time_shape;
    if (v.type == SQLITE_TEXT &&
        sqa_packed_from_shape(v.bytes.data(), v.bytes.size(), shape.data(), c.small_area(i)))
        return true;
    return site.refuse(is_date ? "argument %d is not a date 'YYYY-MM-DD'"
                               : "argument %d is not a time 'HH:MM:SS'",
                       i + 1);
}

// The interval as the integer whose decimal digits are the groups yyyymmddhhmmss.
inline bool set_interval(const call_context& site, call& c, int i, const sql_value& v)
{
    long long x = 0;
    if (v.type == SQLITE_INTEGER)
        x = v.integer;
    else if (v.type != SQLITE_TEXT || !integer_text(v.bytes, x))
        return site.refuse("argument %d is not an interval yyyymmddhhmmss", i + 1);
    if (!c.set_interval(i, x))
        return site.refuse("argument %d has more than 14 interval digits", i + 1);
    return true;
}

// Character data as the list's type lays it out, of the widest defined length.
inline bool set_string(const call_context& site, call& c, int i, std::string_view bytes)
{
    if (c.set_string(i, bytes)) return true;
    return site.refuse("argument %d is longer than %d bytes", i + 1,
                       sqafn_registry::string_capacity);
}

// ---- The type STRTONUM's second argument names ---------------------------------

enum class number_form { decimal, floating, integer };

struct target_type {
    number_form form = number_form::integer;
    int precision = 0, scale = 0;
};

// Reads a type name, case-insensitive, blanks allowed around every token:
//   INTEGER | INT | FLOAT | REAL | DOUBLE
//   DECIMAL '(' p [ ',' s ] ')'   (NUMERIC and DEC the same)
// A number that does not fit is kept at 1000, which every check then refuses.
class type_name_reader {
public:
    explicit type_name_reader(std::string_view text) : t_(text) {}

    bool read(const call_context& site, target_type& out)
    {
        static constexpr const char* expected =
            "argument 2 is not a type: expected DECIMAL(p,s), DECIMAL(p), FLOAT or INTEGER";
        std::string_view word = next_word();
        if (is(word, "INTEGER") || is(word, "INT")) {
            out.form = number_form::integer;
        } else if (is(word, "FLOAT") || is(word, "REAL") || is(word, "DOUBLE")) {
            out.form = number_form::floating;
        } else if (is(word, "DECIMAL") || is(word, "NUMERIC") || is(word, "DEC")) {
            out.form = number_form::decimal;
            if (!take('('))
                return site.refuse("DECIMAL needs a precision: DECIMAL(p) or DECIMAL(p,s)");
            int p = 0, s = 0;
            if (!number(p)) return site.refuse("%s", expected);
            if (take(',') && !number(s)) return site.refuse("%s", expected);
            if (!take(')')) return site.refuse("%s", expected);
            if (!at_end()) return site.refuse("%s", expected);
            if (p > 38) return site.refuse("the result would need more than 38 digits");
            if (p < 1) return site.refuse("the precision must lie between 1 and 38");
            if (s > p) return site.refuse("the scale must lie between 0 and the precision");
            out.precision = p;
            out.scale = s;
            return true;
        } else {
            return site.refuse("%s", expected);
        }
        if (!at_end()) return site.refuse("%s", expected);
        return true;
    }

private:
    static bool is(std::string_view word, std::string_view name)
    {
        if (word.size() != name.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(word[i])) != name[i]) return false;
        return true;
    }
    void blanks()
    {
        while (k_ < t_.size() && t_[k_] == ' ') ++k_;
    }
    std::string_view next_word()
    {
        blanks();
        size_t start = k_;
        while (k_ < t_.size() && std::isalpha(static_cast<unsigned char>(t_[k_]))) ++k_;
        return t_.substr(start, k_ - start);
    }
    bool take(char c)
    {
        blanks();
        if (k_ < t_.size() && t_[k_] == c) return ++k_, true;
        return false;
    }
    bool number(int& out)
    {
        blanks();
        size_t start = k_;
        out = 0;
        for (; k_ < t_.size() && t_[k_] >= '0' && t_[k_] <= '9'; ++k_)
            out = out >= 1000 ? 1000 : out * 10 + (t_[k_] - '0');
        return k_ > start;
    }
    bool at_end()
    {
        blanks();
        return k_ == t_.size();
    }

    std::string_view t_;
    size_t k_ = 0;
};

// STRTONUM's second argument as TEXT: a type name, or a decimal number whose
// precision and scale as written are the target's.
inline bool target_of_text(const call_context& site, const sql_value& v, target_type& out)
{
    std::string_view t = trimmed(v.bytes);
    if (!t.empty() && std::isalpha(static_cast<unsigned char>(t[0])))
        return type_name_reader(t).read(site, out);
    out.form = number_form::decimal;
    return decimal_layout_of(site, v, 2, out.precision, out.scale);
}

} // namespace sqafn_sqlite

// DuckDB extension that serves every function of libsqafn, through DuckDB's
// stable C extension API (v1.2.0), so that one file loads in every DuckDB
// from 1.4.4 on.
//
//   D LOAD './build/default/duckdb/sqafn.duckdb_extension';
//   D SELECT numedit(1234.5, '9,999.99'), sqafn_round(2.345, 2);
//
// Each SQL name and argument count becomes one DuckDB function set with an
// overload per DuckDB type of the arguments: VARCHAR takes the multibyte form
// (_m), BLOB the single-byte one (_c), DOUBLE _f, INTEGER _i, BIGINT _i or,
// outside 32 bits, _d, DECIMAL(p,s) _d, DATE _dt, TIME _t, TIMESTAMP the
// timestamp texts. Every variant is also callable by its suffixed name
// (leftstr_n, ceil_d, numedit_d_ebcdik). A name DuckDB already has, with any
// argument count, is registered as sqafn_<name>, so that none of DuckDB's
// functions changes, nor the overload it picks for a call.
//
// DuckDB calls a function once per chunk of about 2,048 rows, on several
// threads at once: each chunk runs on one thread, with that thread's own
// character areas, and the settings of the database applied to it once. A
// chunk of plain values (DOUBLE, INTEGER, character data, DATE) goes
// straight: code made from the entry-point list for each entry point reads
// them in place and calls it through its own type; every other chunk takes
// the general path, which lays out each call with the call builder.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "duckdb_extension.h"
DUCKDB_EXTENSION_EXTERN

#include "call_builder.hpp"
#include "duckdb_types.hpp"
#include "entry_registry.hpp"
#include "setting_words.hpp"
#include "sqahost_control.h"

#ifndef SQAFN_VERSION
#  error "SQAFN_VERSION: the build passes the library's version"
#endif

namespace {

using namespace sqafn_registry;
using namespace sqafn_duckdb;

// What a call reads besides its arguments that a setting decides.
constexpr unsigned reads_a_setting = F_OVERFLOW | F_LEAP | F_CHARSET | F_CONFIG;

// ---- Settings ---------------------------------------------------------------------

// The settings of one database. The stable API gives a scalar function no way
// to tell which connection runs it (the client context is reached only from
// bind callbacks, which it does not have), so they hold for every connection
// of the database; another database in the process has its own.
struct settings {
    std::atomic<bool> overflow_error{true};
    std::atomic<bool> leap_seconds{false};
    std::atomic<int> charset{SQA_CHARSET_UTF8};
};

// The configuration block (leap seconds, the server character set) is one per
// process. A chunk that reads it holds it shared while it has what the
// chunk's database wants, and alone while it sets it otherwise.
std::shared_mutex configuration_block;

bool block_holds(bool leap, int charset)
{
    uint16_t c;
    std::memcpy(&c, zr10 + SQA_CONFIG_SERVER_CHARSET, sizeof c);
    return (zr10[SQA_CONFIG_LEAP_SECONDS] == 'Y') == leap && c == charset;
}

// Applies a database's settings that a chunk's entry points read to this
// thread for the chunk: the overflow policy and the character set of the
// host's thread settings, and the configuration block, held for the chunk.
class chunk_settings {
public:
    chunk_settings(unsigned flags, const settings& s, bool text_source)
    {
        int charset = text_source ? SQA_CHARSET_UTF8 : s.charset.load(std::memory_order_relaxed);
        bool overflow_error = s.overflow_error.load(std::memory_order_relaxed);
        if (flags & (F_OVERFLOW | F_CHARSET)) {
            const sqa_host_thread_settings& host = *sqa_host_this_thread();
            if ((flags & F_OVERFLOW) && host.overflow_error != int(overflow_error))
                sqa_host_set_thread_overflow_error(overflow_error);
            if ((flags & F_CHARSET) && host.server_charset != charset)
                sqa_host_set_thread_server_charset(charset);
        }
        if (flags & (F_CONFIG | F_LEAP)) {
            bool leap = s.leap_seconds.load(std::memory_order_relaxed);
            configuration_block.lock_shared();
            shared_ = true;
            if (!block_holds(leap, charset)) {
                configuration_block.unlock_shared();
                configuration_block.lock();
                shared_ = false;
                exclusive_ = true;
                sqa_host_set_leap_seconds(leap);
                sqa_host_set_server_charset(static_cast<unsigned short>(charset));
            }
        }
    }
    ~chunk_settings()
    {
        if (shared_) configuration_block.unlock_shared();
        if (exclusive_) configuration_block.unlock();
    }
    chunk_settings(const chunk_settings&) = delete;
    chunk_settings& operator=(const chunk_settings&) = delete;

private:
    bool shared_ = false, exclusive_ = false;
};

// ---- Overloads --------------------------------------------------------------------

// The entry points' addresses in the library this extension is linked
// against; found once.
void* entry_points[entry_count];

void find_entry_points() { find_linked_entry_points(entry_points); }

// One DuckDB function of a set: the entry point it calls, the DuckDB types of
// its arguments and result, and the entry point a BIGINT outside 32 bits
// takes instead (the DECIMAL form), or -1. DuckDB keeps it as the function's
// extra info; it is only read while calls run.
struct overload {
    int index = -1;
    int wide_index = -1;
    ddb_value_type args[4];
    ddb_value_type result;
    bool bytes = false; // character data is BLOB, read in the database's character set
    std::shared_ptr<settings> config;
};

// The one DECIMAL type of the DECIMAL forms' results; their arguments are ANY.
constexpr ddb_value_type decimal_type{ddb_type::DECIMAL, 38, 10};

// The DuckDB type of a value of the library's type t in an entry of variant v.
ddb_value_type value_type(vtype t, variant v)
{
    switch (t) {
    case vtype::FLOAT: return {ddb_type::DOUBLE};
    case vtype::INTEGER: return {ddb_type::INTEGER};
    case vtype::DECIMAL: return {ddb_type::ANY};
    case vtype::DECIMAL1: return {ddb_type::DECIMAL, 1, 0};
    case vtype::DATE: return {ddb_type::DATE};
    case vtype::TIME: return {ddb_type::TIME};
    case vtype::INTERVAL: return {ddb_type::BIGINT};
    default: return {takes_bytes(v) ? ddb_type::BLOB : ddb_type::VARCHAR};
    }
}

// ---- Calling ----------------------------------------------------------------------

// The character areas of this thread's calls, made at its first call.
call_workspace& thread_workspace()
{
    thread_local std::unique_ptr<call_workspace> ws;
    if (!ws) [[unlikely]]
        ws.reset(new call_workspace);
    return *ws;
}

// A second result area of this thread's straight path, made at its first use.
// Both result areas reach far beyond any 12 bytes of them (put_string_from_area).
call_workspace::area& second_result_area()
{
    static_assert(call_workspace::area::size >= 16 + 12);
    thread_local std::unique_ptr<call_workspace::area> a;
    if (!a) [[unlikely]]
        a.reset(new call_workspace::area);
    return *a;
}

// What the vector of an ANY parameter holds in a chunk: a DECIMAL in its
// storage, an integer, a FLOAT or DOUBLE, only NULLs (a NULL literal), or
// another type; with the precision and scale it is taken in (an integer's
// digits, scale 0).
enum class held : uint8_t { d16, d32, d64, d128, i8, i16, i32, i64, i128, u8, u16, u32, u64, u128,
                            f32, f64, nulls, other };

struct any_column {
    held kind = held::other;
    uint8_t precision = 0, scale = 0;
    duckdb_type id = DUCKDB_TYPE_INVALID;
};

// The columns of a chunk: each argument's data and validity (null: all valid),
// and what the ANY parameters' vectors hold.
struct columns {
    const void* data[4] = {};
    const uint64_t* valid[4] = {};
    any_column any[4];
    int count = 0;

    bool any_null(idx_t row) const
    {
        for (int i = 0; i < count; ++i)
            if (valid[i] && !(valid[i][row / 64] >> (row % 64) & 1)) return true;
        return false;
    }
};

// A front-end error: the function's name, then what was wrong.
struct refusal {
    std::string text;
};

[[noreturn]] void refuse(const entry& e, const std::string& what)
{
    throw refusal{std::string(e.sql) + ": " + what};
}

// The kind, precision and scale of an ANY parameter's vector, from its type.
any_column any_column_of(duckdb_vector v)
{
    any_column c;
    duckdb_logical_type t = duckdb_vector_get_column_type(v);
    c.id = duckdb_get_type_id(t);
    auto integer = [&](held k, int digits) {
        c.kind = k;
        c.precision = uint8_t(digits);
    };
    switch (c.id) {
    case DUCKDB_TYPE_DECIMAL: {
        c.precision = duckdb_decimal_width(t);
        c.scale = duckdb_decimal_scale(t);
        switch (duckdb_decimal_internal_type(t)) {
        case DUCKDB_TYPE_SMALLINT: c.kind = held::d16; break;
        case DUCKDB_TYPE_INTEGER: c.kind = held::d32; break;
        case DUCKDB_TYPE_BIGINT: c.kind = held::d64; break;
        case DUCKDB_TYPE_HUGEINT: c.kind = held::d128; break;
        default: break;
        }
        break;
    }
    case DUCKDB_TYPE_TINYINT: integer(held::i8, 3); break;
    case DUCKDB_TYPE_SMALLINT: integer(held::i16, 5); break;
    case DUCKDB_TYPE_INTEGER: integer(held::i32, 10); break;
    case DUCKDB_TYPE_BIGINT: integer(held::i64, 19); break;
    case DUCKDB_TYPE_HUGEINT: integer(held::i128, 38); break;
    case DUCKDB_TYPE_UTINYINT: integer(held::u8, 3); break;
    case DUCKDB_TYPE_USMALLINT: integer(held::u16, 5); break;
    case DUCKDB_TYPE_UINTEGER: integer(held::u32, 10); break;
    case DUCKDB_TYPE_UBIGINT: integer(held::u64, 20); break;
    case DUCKDB_TYPE_UHUGEINT: integer(held::u128, 38); break;
    case DUCKDB_TYPE_FLOAT: c.kind = held::f32; break;
    case DUCKDB_TYPE_DOUBLE: c.kind = held::f64; break;
    case DUCKDB_TYPE_SQLNULL: c.kind = held::nulls; break;
    default: break;
    }
    duckdb_destroy_logical_type(&t);
    return c;
}

// The name of a type an ANY parameter does not take, for its error.
const char* type_name(duckdb_type id)
{
    switch (id) {
    case DUCKDB_TYPE_BOOLEAN: return "BOOLEAN";
    case DUCKDB_TYPE_FLOAT: return "FLOAT";
    case DUCKDB_TYPE_DOUBLE: return "DOUBLE";
    case DUCKDB_TYPE_VARCHAR: return "VARCHAR";
    case DUCKDB_TYPE_BLOB: return "BLOB";
    case DUCKDB_TYPE_DATE: return "DATE";
    case DUCKDB_TYPE_TIME: return "TIME";
    case DUCKDB_TYPE_TIMESTAMP: return "TIMESTAMP";
    case DUCKDB_TYPE_INTERVAL: return "INTERVAL";
    default: return "value of another type";
    }
}

// The unscaled value of row `row` of a DECIMAL or integer column; false for an
// unsigned 128-bit value beyond the signed range (more than 38 digits).
inline bool exact_value(const any_column& c, const void* d, idx_t row, __int128& v)
{
    switch (c.kind) {
    case held::d16:
    case held::i16: v = static_cast<const int16_t*>(d)[row]; return true;
    case held::d32:
    case held::i32: v = static_cast<const int32_t*>(d)[row]; return true;
    case held::d64:
    case held::i64: v = static_cast<const int64_t*>(d)[row]; return true;
    case held::d128:
    case held::i128: v = load_decimal(d, row, 38); return true;
    case held::i8: v = static_cast<const int8_t*>(d)[row]; return true;
    case held::u8: v = static_cast<const uint8_t*>(d)[row]; return true;
    case held::u16: v = static_cast<const uint16_t*>(d)[row]; return true;
    case held::u32: v = static_cast<const uint32_t*>(d)[row]; return true;
    case held::u64: v = static_cast<const uint64_t*>(d)[row]; return true;
    case held::u128: {
        __int128 x = load_decimal(d, row, 38);
        v = x;
        return x >= 0;
    }
    default: return false;
    }
}

// Row `row` of a numeric column as a DOUBLE, as DuckDB casts it.
inline double double_value(const any_column& c, const void* d, idx_t row)
{
    if (c.kind == held::f32) return static_cast<const float*>(d)[row];
    if (c.kind == held::f64) return static_cast<const double*>(d)[row];
    __int128 v = 0;
    if (!exact_value(c, d, row, v)) {
        unsigned __int128 u = static_cast<unsigned __int128>(load_decimal(d, row, 38));
        return double(u);
    }
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                        1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29,
                                        1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38};
    return double(v) / powers[c.scale];
}

std::string_view string_at(const void* data, idx_t row)
{
    // duckdb_string_t: up to 12 bytes inline behind the length, else a pointer.
    const auto& s = static_cast<const duckdb_string_t*>(data)[row];
    uint32_t n = s.value.inlined.length;
    return {n <= 12 ? s.value.inlined.inlined : s.value.pointer.ptr, n};
}

// A string result into row `row` of a VARCHAR or BLOB vector: up to 12 bytes
// inline in the vector's own string_t, as DuckDB keeps short strings, longer
// ones copied into the vector's string heap by DuckDB.
inline void put_string(duckdb_vector vector, void* data, idx_t row, std::string_view t)
{
    if (t.size() <= 12) {
        duckdb_string_t s;
        std::memset(&s, 0, sizeof s);
        s.value.inlined.length = uint32_t(t.size());
        if (!t.empty()) std::memcpy(s.value.inlined.inlined, t.data(), t.size());
        static_cast<duckdb_string_t*>(data)[row] = s;
    } else {
        duckdb_vector_assign_string_element_len(vector, row, t.data(), t.size());
    }
}

// A string result of the straight path into row `row`: as put_string, where
// the 12 bytes from t's start lie inside the area t is in. A short result is
// gathered in two words, the bytes behind it zero, and stored as DuckDB's
// 16-byte string_t without a pass through memory of another width.
inline void put_string_from_area(duckdb_vector vector, void* data, idx_t row, std::string_view t)
{
    if constexpr (std::endian::native == std::endian::little && sizeof(duckdb_string_t) == 16) {
        if (t.size() <= 12) {
            uint64_t a;
            uint32_t b;
            std::memcpy(&a, t.data(), 8);
            std::memcpy(&b, t.data() + 8, 4);
            size_t n = t.size();
            if (n < 8) {
                a &= (uint64_t(1) << (8 * n)) - 1;
                b = 0;
            } else if (n < 12) {
                b &= (uint32_t(1) << (8 * (n - 8))) - 1;
            }
            const uint64_t words[2] = {uint64_t(n) | a << 32, a >> 32 | uint64_t(b) << 32};
            std::memcpy(static_cast<duckdb_string_t*>(data) + row, words, 16);
            return;
        }
    }
    put_string(vector, data, row, t);
}

// Whether the string value of a type argument names FLOAT: FLOAT, DOUBLE or
// REAL in any case, blanks around them allowed.
bool names_float(std::string_view t)
{
    // The usual spellings first, without a call per letter.
    if (t == "FLOAT" || t == "float" || t == "DOUBLE" || t == "double") return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    auto same = [&](std::string_view name) {
        if (t.size() != name.size()) return false;
        for (size_t i = 0; i < t.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(t[i])) != name[i]) return false;
        return true;
    };
    return same("FLOAT") || same("DOUBLE") || same("REAL");
}

// How a BIGINT argument was taken: as an INTEGER, or it needs the wide entry.
enum class taken { all, needs_wide };

// Argument values of a row into the call's areas, by the DuckDB types of the
// overload. Wide: the call is of the wide entry, which takes BIGINT values as
// DECIMAL(19,0).
taken set_arguments(call& c, const overload& o, const columns& cols, idx_t row, bool wide)
{
    const entry& e = c.target();
    for (int i = 0; i < e.nargs; ++i) {
        const void* d = cols.data[i];
        const ddb_value_type& t = o.args[i];
        if (e.args[i] == vtype::ANY) {
            // STRTONUM's type argument: a VARCHAR names FLOAT, any other type
            // stands for its own (checked once a chunk); its value is not read.
            if (t.type == ddb_type::VARCHAR && !names_float(string_at(d, row)))
                refuse(e, "a type name gives a DOUBLE ('FLOAT', 'DOUBLE', 'REAL'); for INTEGER "
                          "or DECIMAL give a value of that type: STRTONUM(x, 0), STRTONUM(x, 0.0)");
            continue;
        }
        switch (t.type) {
        case ddb_type::DOUBLE: c.set_float(i, static_cast<const double*>(d)[row]); break;
        case ddb_type::FLOAT: c.set_float(i, static_cast<const float*>(d)[row]); break;
        case ddb_type::ANY: {
            const any_column& a = cols.any[i];
            if (e.args[i] == vtype::FLOAT) {
                c.set_float(i, double_value(a, d, row));
                break;
            }
            // Exact, in the DECIMAL's own precision and scale.
            __int128 v;
            if (!exact_value(a, d, row, v) || !pack_decimal(v, a.precision, a.scale, c.small_area(i)))
                refuse(e, "argument " + std::to_string(i + 1) + " has more than 38 digits");
            break;
        }
        case ddb_type::INTEGER:
            // An INTEGER beside a BIGINT of the wide entry: DECIMAL(19,0), as the BIGINT.
            if (e.args[i] == vtype::DECIMAL)
                pack_decimal(static_cast<const int32_t*>(d)[row], 19, 0, c.small_area(i));
            else
                c.set_integer(i, static_cast<const int32_t*>(d)[row]);
            break;
        case ddb_type::BIGINT: {
            int64_t x = static_cast<const int64_t*>(d)[row];
            if (e.args[i] == vtype::INTERVAL) {
                if (!c.set_interval(i, x)) refuse(e, "argument " + std::to_string(i + 1) +
                                                         " has more than 14 digits");
            } else if (e.args[i] == vtype::DECIMAL) {
                pack_decimal(x, 19, 0, c.small_area(i));
            } else if (x >= INT32_MIN && x <= INT32_MAX) {
                c.set_integer(i, int32_t(x));
            } else if (!wide && o.wide_index >= 0) {
                return taken::needs_wide;
            } else {
                refuse(e, "argument " + std::to_string(i + 1) +
                              " is outside the 32-bit INTEGER range");
            }
            break;
        }
        case ddb_type::DECIMAL:
            pack_decimal(load_decimal(d, row, t.precision), t.precision, t.scale, c.small_area(i));
            break;
        case ddb_type::DATE: {
            int y, m, day;
            civil_from_days(static_cast<const int32_t*>(d)[row], y, m, day);
            if (y < 0 || y > 9999)
                refuse(e, "argument " + std::to_string(i + 1) + " is outside the years 0000-9999");
            c.set_date(i, y, m, day);
            break;
        }
        case ddb_type::TIME: {
            int h, m, s;
            time_fields(static_cast<const int64_t*>(d)[row], h, m, s);
            c.set_time(i, h, m, s);
            break;
        }
        case ddb_type::TIMESTAMP: {
            char text[SQA_TIMESTAMP_LENGTH];
            if (!timestamp_text(static_cast<const int64_t*>(d)[row], text))
                refuse(e, "argument " + std::to_string(i + 1) + " is outside the years 0000-9999");
            c.set_string(i, {text, sizeof text});
            break;
        }
        case ddb_type::VARCHAR:
        case ddb_type::BLOB: {
            std::string_view s = string_at(d, row);
            if (in_byte_pairs(e.suffix) && s.size() % 2)
                refuse(e, "argument " + std::to_string(i + 1) +
                              " has an odd number of bytes, not whole 2-byte units");
            if (!c.set_string(i, s))
                refuse(e, "argument " + std::to_string(i + 1) + " is longer than " +
                              std::to_string(string_capacity) + " bytes");
            break;
        }
        }
    }
    return taken::all;
}

// The output vector and its validity, made writable at the first NULL.
struct output {
    duckdb_vector vector;
    void* data;
    uint64_t* valid = nullptr;

    void set_null(idx_t row)
    {
        if (!valid) {
            duckdb_vector_ensure_validity_writable(vector);
            valid = duckdb_vector_get_validity(vector);
        }
        valid[row / 64] &= ~(uint64_t(1) << (row % 64));
    }
};

bool valid_utf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (!n || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// A DECIMAL result of its own precision and scale into row `row` of a vector
// of the overload's DECIMAL type: a longer fraction rounded as DuckDB casts
// it, more integer digits than the type has refused.
inline void put_decimal(const entry& e, const overload& o, void* data, idx_t row,
                        const unsigned char* r)
{
    __int128 v;
    if (e.result == vtype::DECIMAL1) {
        v = sqa_decimal1_value(r[0]);
    } else if (!unpack_decimal(r, v) || r[1] > r[0]) [[unlikely]] {
        refuse(e, "the result is not a DECIMAL");
    } else if (r[1] != o.result.scale || r[0] > o.result.precision) {
        if (!rescale_decimal(v, r[1], o.result.scale, v) ||
            (o.result.precision < SQA_DECIMAL_MAX_DIGITS &&
             (v < 0 ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v)) >=
                 ten_to(o.result.precision))) [[unlikely]]
            refuse(e, "the result has more than " + std::to_string(o.result.precision - o.result.scale) +
                          " integer digits, beyond DECIMAL(" + std::to_string(o.result.precision) + "," +
                          std::to_string(o.result.scale) + ")");
    }
    store_decimal(data, row, o.result.precision, v);
}

// The call's result into row `row` of the output, by the overload's result type.
void write_result(const call& c, const overload& o, output& out, idx_t row)
{
    const entry& e = c.target();
    const unsigned char* r = c.result();
    switch (o.result.type) {
    case ddb_type::DOUBLE: static_cast<double*>(out.data)[row] = c.result_float(); break;
    case ddb_type::INTEGER: static_cast<int32_t*>(out.data)[row] = c.result_integer(); break;
    case ddb_type::BIGINT: {
        int64_t x = 0;
        if (e.result == vtype::INTEGER) {
            x = c.result_integer();
        } else if (e.result == vtype::INTERVAL) {
            x = sqa_interval_to_int64(reinterpret_cast<const sqa_interval*>(r));
        } else if (e.result == vtype::DECIMAL1) {
            x = sqa_decimal1_value(r[0]);
        } else {
            __int128 v;
            if (!unpack_decimal(r, v) || r[1] != 0 || v < INT64_MIN || v > INT64_MAX)
                refuse(e, "the result is outside the BIGINT range");
            x = int64_t(v);
        }
        static_cast<int64_t*>(out.data)[row] = x;
        break;
    }
    case ddb_type::DECIMAL: put_decimal(e, o, out.data, row, r); break;
    case ddb_type::DATE: {
        int y, m, d;
        if (!sqa_date_to_fields(reinterpret_cast<const sqa_date*>(r), &y, &m, &d))
            refuse(e, "the result is not a date");
        static_cast<int32_t*>(out.data)[row] = int32_t(days_from_civil(y, m, d));
        break;
    }
    case ddb_type::TIME: {
        int h, m, s;
        if (!sqa_time_to_fields(reinterpret_cast<const sqa_time*>(r), &h, &m, &s))
            refuse(e, "the result is not a time");
        static_cast<int64_t*>(out.data)[row] = (int64_t(h) * 3600 + m * 60 + s) * micros_per_second;
        break;
    }
    case ddb_type::TIMESTAMP: {
        std::string_view t = c.result_bytes();
        int64_t micros;
        if (!timestamp_of_text(t.data(), t.size(), micros))
            refuse(e, "the result is not a timestamp 'YYYY-MM-DD hh:mm:ss'");
        static_cast<int64_t*>(out.data)[row] = micros;
        break;
    }
    case ddb_type::VARCHAR:
    case ddb_type::BLOB: {
        std::string_view t = c.result_bytes();
        // A CHAR(1) of a byte above 127 is no UTF-8 text.
        if (o.result.type == ddb_type::VARCHAR && e.rule == result_rule::CHAR1 && !valid_utf8(t))
            refuse(e, "the result is not UTF-8 text");
        put_string(out.vector, out.data, row, t);
        break;
    }
    case ddb_type::FLOAT:
    case ddb_type::ANY: refuse(e, "no result of this type"); // no overload has one
    }
}

// One call's areas for SQLSTATE, message and result indicator, fresh per row.
struct row_state {
    sqa_ind ind;
    char state[5];
    sqa_message message;

    void reset(call& c)
    {
        ind = 0;
        std::memcpy(state, "00000", 5);
        message.length = 0;
        c.use_state_areas(&ind, state, &message);
    }
};

// Lays out, calls and answers one call; false when it failed (the error is set).
bool answer(call& c, const overload& o, output& out, idx_t row, duckdb_function_info info)
{
    const entry& e = c.target();
    // STRTONUM's DECIMAL form: a DECIMAL or integer type argument names the
    // one DECIMAL type of the results.
    if (e.result == vtype::DECIMAL && e.rule == result_rule::NAMED)
        c.name_result(o.result.precision, o.result.scale);
    switch (c.invoke()) {
    case call::status::called: break;
    case call::status::too_many_digits: refuse(e, "the result would need more than 38 digits");
    case call::status::bad_scale: refuse(e, "the scale must lie between 0 and the precision");
    default: refuse(e, "no area for the result");
    }
    if (c.failed()) {
        std::string m(c.message());
        duckdb_scalar_function_set_error(info, m.c_str());
        return false;
    }
    if (c.is_null())
        out.set_null(row);
    else
        write_result(c, o, out, row);
    return true;
}

// ---- The common case, straight through ---------------------------------------------

// Whether the DuckDB type of an overload's argument is the one the straight
// path reads for the list's type T.
constexpr bool straight_type(vtype t, ddb_type d)
{
    switch (t) {
    case vtype::FLOAT: return d == ddb_type::DOUBLE;
    case vtype::INTEGER: return d == ddb_type::INTEGER;
    case vtype::STRING:
    case vtype::VARCHAR: return d == ddb_type::VARCHAR || d == ddb_type::BLOB;
    case vtype::DATE: return d == ddb_type::DATE;
    case vtype::DECIMAL: return d == ddb_type::ANY;
    case vtype::ANY: return true;
    default: return false;
    }
}

// The common case of one entry point, F its type: arguments of the list's
// fixed types read in place from DuckDB's vectors (DOUBLE and INTEGER) or
// into the thread's areas (character data, DATE), the entry point called
// through its own type, a DOUBLE or INTEGER result written into the output
// vector by the library itself. Other overloads (BIGINT, DECIMAL, TIME,
// results of other types) take the general path.
template <class F, unsigned Flags, variant V, result_rule Rule, vtype R, vtype... A>
struct straight;

template <class... P, unsigned Flags, variant V, result_rule Rule, vtype R, vtype... A>
struct straight<void (*)(P...), Flags, V, Rule, R, A...> {
    static constexpr size_t n = sizeof...(A);
    static constexpr bool decimal_result =
        R == vtype::DECIMAL && (Rule == result_rule::LIKE_FIRST || Rule == result_rule::WIDEST);
    static constexpr bool possible =
        (((Rule == result_rule::FIXED || Rule == result_rule::WIDE || Rule == result_rule::LONG ||
           (Rule == result_rule::NAMED && (R == vtype::FLOAT || R == vtype::INTEGER))) &&
          (R == vtype::FLOAT || R == vtype::INTEGER || R == vtype::STRING ||
           R == vtype::VARCHAR || R == vtype::DECIMAL1)) ||
         decimal_result) &&
        ((A == vtype::FLOAT || A == vtype::INTEGER || A == vtype::STRING || A == vtype::VARCHAR ||
          A == vtype::DATE || A == vtype::DECIMAL || A == vtype::ANY) && ...);

    // False when the overload is not one it takes; then nothing was done.
    static bool run(const overload& o, duckdb_function_info info, const columns& cols, idx_t rows,
                    output& out, call_workspace& ws)
    {
        if constexpr (possible) {
            if (o.wide_index >= 0) return false;
            int i = 0;
            bool fits = ((straight_type(A, o.args[i++].type)) && ...);
            if (!fits) return false;
            if constexpr (decimal_result && Rule == result_rule::WIDEST) {
                // Beyond 38 digits: the general path's refusal.
                int whole = 0, s = 0;
                for (size_t k = 0; k < n; ++k) {
                    whole = std::max(whole, cols.any[k].precision - cols.any[k].scale);
                    s = std::max(s, int(cols.any[k].scale));
                }
                if (whole + s > SQA_DECIMAL_MAX_DIGITS) return false;
            }
            run_with(o, info, cols, rows, out, ws, std::make_index_sequence<n>{},
                     std::index_sequence_for<P...>{});
            return true;
        } else {
            return false;
        }
    }

    // The character value an argument's area holds from an earlier row of the
    // chunk, as DuckDB's string_t: the same 16 bytes are the same value (its
    // bytes inline, or its length, prefix and address in the chunk's data).
    // A DATE's area holds the packed date of the day `days`, the
    // `day_of_month`th of its month.
    struct held {
        duckdb_string_t raw;
        bool valid = false;
        int32_t days = 0;
        uint32_t day_of_month = 0;
    };

    // Argument I of a row: its area, or null when it refuses the value.
    template <size_t I>
    __attribute__((always_inline)) static void* argument(const overload& o, const columns& cols,
                                                         idx_t row, call_workspace& ws,
                                                         unsigned char* fixed, held& last)
    {
        constexpr vtype T = std::get<I>(std::tuple{A...});
        const void* d = cols.data[I];
        if constexpr (T == vtype::FLOAT) {
            return const_cast<double*>(static_cast<const double*>(d) + row);
        } else if constexpr (T == vtype::INTEGER) {
            return const_cast<int32_t*>(static_cast<const int32_t*>(d) + row);
        } else if constexpr (T == vtype::STRING || T == vtype::VARCHAR) {
            // A value repeated from the row before (a constant search string,
            // say) is in its area already: the library does not write there.
            const auto* raw = static_cast<const duckdb_string_t*>(d) + row;
            if (last.valid && std::memcmp(raw, &last.raw, sizeof last.raw) == 0)
                return ws.args[I].bytes;
            std::string_view v = string_at(d, row);
            if (v.size() > size_t(string_capacity) || (in_byte_pairs(V) && v.size() % 2))
                return nullptr;
            std::memcpy(&last.raw, raw, sizeof last.raw);
            last.valid = true;
            call_workspace::area& a = ws.args[I];
            if constexpr (T == vtype::STRING) {
                a.fill(4, v.data(), v.size());
                sqa_store16(a.bytes, int16_t(string_capacity));
                sqa_store16(a.bytes + 2, int16_t(v.size()));
            } else {
                a.fill(2, v.data(), v.size());
                sqa_store16(a.bytes, int16_t(v.size()));
            }
            return a.bytes;
        } else if constexpr (T == vtype::DATE) {
            // The day of the row before, or the next in the same month (dates
            // in order): the area holds it, or its day's byte is all that changes.
            // One test for the days out of order.
            int32_t days = static_cast<const int32_t*>(d)[row];
            uint32_t step = uint32_t(days) - uint32_t(last.days);
            if (step <= 1 && last.valid) [[unlikely]] {
                if (step == 0) return fixed;
                if (next_packed_date(fixed, last.day_of_month)) {
                    last.days = days;
                    return fixed;
                }
            }
            if (!packed_date_of_days(days, fixed, last.day_of_month)) return nullptr;
            last.days = days;
            last.valid = true;
            return fixed;
        } else if constexpr (T == vtype::DECIMAL) {
            // Exact, in the column's own precision and scale.
            const any_column& a = cols.any[I];
            __int128 v;
            if (!exact_value(a, d, row, v) || !pack_decimal(v, a.precision, a.scale, fixed))
                return nullptr;
            return fixed;
        } else {
            // A type argument: its value is not read; a name must name FLOAT.
            if (o.args[I].type == ddb_type::VARCHAR && !names_float(string_at(d, row))) return nullptr;
            std::memset(fixed, 0, 8);
            return fixed;
        }
    }

    template <size_t... I, size_t... K>
    static void run_with(const overload& o, duckdb_function_info info, const columns& cols,
                         idx_t rows, output& out, call_workspace& ws, std::index_sequence<I...>,
                         std::index_sequence<K...>)
    {
        // The library throws nothing.
        auto fn = reinterpret_cast<void (*)(P...) noexcept>(entry_points[o.index]);
        sqa_ind inds[n + 1] = {};
        sqa_ind ind = 0;
        char state[5];
        std::memcpy(state, "00000", 5);
        sqa_message message;
        message.length = 0;
        [[maybe_unused]] alignas(8) unsigned char fixed[n + 1][SQA_DECIMAL_MAX_SIZE + 2];
        // A DECIMAL result: the precision and scale the call's rule gives the
        // chunk's columns, the same for every row.
        [[maybe_unused]] alignas(8) unsigned char decimal[SQA_DECIMAL_MAX_SIZE + 2] = {};
        if constexpr (decimal_result) {
            int p = 0, s = 0;
            if constexpr (Rule == result_rule::LIKE_FIRST) {
                p = cols.any[0].precision;
                s = cols.any[0].scale;
            } else {
                int whole = 0;
                for (size_t i = 0; i < n; ++i) {
                    if (o.args[i].type != ddb_type::ANY) continue;
                    whole = std::max(whole, cols.any[i].precision - cols.any[i].scale);
                    s = std::max(s, int(cols.any[i].scale));
                }
                p = whole + s;
            }
            p = std::max(p, 1);
            decimal[0] = uint8_t(p);
            decimal[1] = uint8_t(s);
        }
        // The head the call reads, laid out again for each row as the call
        // builder does.
        [[maybe_unused]] const uint8_t head[2] = {decimal[0], decimal[1]};
        held held_values[n + 1];
        // Character results go to two areas in turn (see below).
        [[maybe_unused]] unsigned char* texts[2] = {ws.result.bytes, nullptr};
        if constexpr (R == vtype::STRING || R == vtype::VARCHAR) texts[1] = second_result_area().bytes;
        size_t size = 2 + varchar_result_capacity(Rule);
        if constexpr (R == vtype::STRING) {
            // The library never changes the defined length it was given.
            for (unsigned char* text : texts) sqa_store16(text, int16_t(string_capacity));
            size = 4 + size_t(string_capacity);
        }
        [[maybe_unused]] idx_t pending = rows; // the row whose result waits in texts[k ^ 1]
        [[maybe_unused]] int k = 0;
        // DuckDB gives no validity mask for a vector without NULLs. With
        // masks, the rows where every argument is valid, 64 at a time.
        bool nulls = false;
        for (size_t i = 0; i < n; ++i) nulls |= cols.valid[i] != nullptr;
        uint64_t valid = ~uint64_t(0);
        for (idx_t row = 0; row < rows; ++row) {
            if (nulls) {
                if (row % 64 == 0) {
                    valid = ~uint64_t(0);
                    for (size_t i = 0; i < n; ++i)
                        if (cols.valid[i]) valid &= cols.valid[i][row / 64];
                }
                if (!(valid >> (row % 64) & 1)) {
                    out.set_null(row);
                    continue;
                }
            }
            void* args[n + 1] = {argument<I>(o, cols, row, ws, fixed[I], held_values[I])...};
            for (size_t i = 0; i < n; ++i)
                if (!args[i]) return refuse_row(o, cols, row, ws);
            void* result;
            if constexpr (R == vtype::FLOAT)
                result = static_cast<double*>(out.data) + row;
            else if constexpr (R == vtype::INTEGER)
                result = static_cast<int32_t*>(out.data) + row;
            else if constexpr (R == vtype::DECIMAL1)
                result = decimal;
            else if constexpr (R == vtype::DECIMAL)
                result = (std::memcpy(decimal, head, 2), decimal);
            else
                result = texts[k];
            ind = 0;
            void* const p[] = {args[I]..., result, &inds[I]..., &ind, state, nullptr, nullptr, &message};
            fn(static_cast<P>(p[K])...);
            if (!(Flags & F_QUIET) && std::memcmp(state, "38000", 5) == 0) {
                std::string m(message_text(message));
                duckdb_scalar_function_set_error(info, m.c_str());
                return;
            }
            if (ind < 0) {
                out.set_null(row);
            } else if constexpr (R == vtype::DECIMAL || R == vtype::DECIMAL1) {
                put_decimal(entries[o.index], o, out.data, row, decimal);
            } else if constexpr (R == vtype::STRING || R == vtype::VARCHAR) {
                // The row before's result is stored now, from the other area:
                // read right after the call, the bytes would wait on the
                // library's narrower stores of them.
                if (pending != rows)
                    put_string_from_area(out.vector, out.data, pending,
                                         character_bytes(R, texts[k ^ 1], size));
                pending = row;
                k ^= 1;
            }
        }
        if constexpr (R == vtype::STRING || R == vtype::VARCHAR) {
            if (pending != rows)
                put_string_from_area(out.vector, out.data, pending,
                                     character_bytes(R, texts[k ^ 1], size));
        }
    }

    // A value the straight path refused: the general path's call gives the
    // error it names.
    [[noreturn]] static void refuse_row(const overload& o, const columns& cols, idx_t row,
                                        call_workspace& ws)
    {
        call c(entries[o.index], entry_points[o.index], &ws);
        set_arguments(c, o, cols, row, false);
        refuse(entries[o.index], "argument refused");
    }
};

using straight_run = bool (*)(const overload&, duckdb_function_info, const columns&, idx_t, output&,
                              call_workspace&);

#define SQA_STRAIGHT(stem, RULE, FLAGS, V, ...)                                                     \
  &straight<decltype(&p_f_sqa_f##stem), (FLAGS), variant::V, result_rule::RULE, __VA_ARGS__>::run,
#define SQA_ENTRY0(stem, sql, V, FAM, RULE, FLAGS, R) SQA_STRAIGHT(stem, RULE, FLAGS, V, vtype::R)
#define SQA_ENTRY1(stem, sql, V, FAM, RULE, FLAGS, A1, R)                                          \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, vtype::R, vtype::A1)
#define SQA_ENTRY2(stem, sql, V, FAM, RULE, FLAGS, A1, A2, R)                                      \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, vtype::R, vtype::A1, vtype::A2)
#define SQA_ENTRY3(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, R)                                  \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, vtype::R, vtype::A1, vtype::A2, vtype::A3)
#define SQA_ENTRY4(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, A4, R)                              \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, vtype::R, vtype::A1, vtype::A2, vtype::A3, vtype::A4)
// The straight path of every entry point, in the list's order.
const straight_run straight_runs[] = {
#include "sqafn_entry_points.def"
};
#undef SQA_ENTRY0
#undef SQA_ENTRY1
#undef SQA_ENTRY2
#undef SQA_ENTRY3
#undef SQA_ENTRY4
#undef SQA_STRAIGHT
static_assert(sizeof straight_runs / sizeof straight_runs[0] == size_t(entry_count));

void run_chunk(const overload& o, duckdb_function_info info, duckdb_data_chunk input,
               duckdb_vector result)
{
    const entry& e = entries[o.index];
    idx_t rows = duckdb_data_chunk_get_size(input);
    columns cols;
    cols.count = e.nargs;
    for (int i = 0; i < e.nargs; ++i) {
        duckdb_vector v = duckdb_data_chunk_get_vector(input, idx_t(i));
        cols.data[i] = duckdb_vector_get_data(v);
        cols.valid[i] = duckdb_vector_get_validity(v);
    }
    output out{result, duckdb_vector_get_data(result)};
    // What each ANY parameter's vector holds, once a chunk: a FLOAT form takes
    // any number as DuckDB casts it to DOUBLE, a DECIMAL form a DECIMAL or an
    // integer exactly, a NULL literal makes every row NULL.
    for (int i = 0; i < e.nargs; ++i) {
        if (o.args[i].type != ddb_type::ANY) continue;
        any_column& a = cols.any[i] = any_column_of(duckdb_data_chunk_get_vector(input, idx_t(i)));
        if (a.kind == held::nulls) {
            for (idx_t row = 0; row < rows; ++row) out.set_null(row);
            return;
        }
        bool as_double = e.args[i] == vtype::FLOAT;
        if (a.kind == held::other || (!as_double && (a.kind == held::f32 || a.kind == held::f64)))
            refuse(e, "argument " + std::to_string(i + 1) + " is a " + type_name(a.id) +
                          (as_double ? ", where a number is taken"
                                     : ", where a DECIMAL or an integer is taken (cast the arguments "
                                       "to DOUBLE for the FLOAT form)"));
    }
    call_workspace& ws = thread_workspace();
    unsigned flags = e.flags | (o.wide_index >= 0 ? entries[o.wide_index].flags : 0);
    chunk_settings applied(flags, *o.config, !o.bytes);
    if (straight_runs[o.index](o, info, cols, rows, out, ws)) return;

    call c(e, entry_points[o.index], &ws);
    row_state st;
    for (idx_t row = 0; row < rows; ++row) {
        if (cols.any_null(row)) {
            out.set_null(row);
            continue;
        }
        st.reset(c);
        if (set_arguments(c, o, cols, row, false) == taken::needs_wide) {
            call w(entries[o.wide_index], entry_points[o.wide_index], &ws);
            row_state wst;
            wst.reset(w);
            set_arguments(w, o, cols, row, true);
            if (!answer(w, o, out, row, info)) return;
            continue;
        }
        if (!answer(c, o, out, row, info)) return;
    }
}

// The function DuckDB calls for every chunk of every overload. Nothing thrown
// leaves it: a front-end error becomes the query's error.
void call_chunk(duckdb_function_info info, duckdb_data_chunk input, duckdb_vector result) noexcept
{
    const auto& o = *static_cast<const overload*>(duckdb_scalar_function_get_extra_info(info));
    try {
        run_chunk(o, info, input, result);
    } catch (const refusal& r) {
        duckdb_scalar_function_set_error(info, r.text.c_str());
    } catch (const std::exception& x) {
        std::string t = std::string(entries[o.index].sql) + ": " + x.what();
        duckdb_scalar_function_set_error(info, t.c_str());
    } catch (...) {
        std::string t = std::string(entries[o.index].sql) + ": the call failed";
        duckdb_scalar_function_set_error(info, t.c_str());
    }
}

// ---- The extension's own functions ------------------------------------------------

// sqafn_config(key [, value]) reads or sets a setting of the database;
// sqafn_config() shows them all. Keys and values in any case, as in SQLite.
std::string configure(settings& s, int argc, std::string_view key, std::string_view value)
{
    std::string text;
    if (!configure_setting(s, argc, key, value, text)) throw refusal{text};
    return text;
}

void config_chunk(duckdb_function_info info, duckdb_data_chunk input, duckdb_vector result) noexcept
{
    // Each sqafn_config function holds the settings of its database.
    auto& s = **static_cast<std::shared_ptr<settings>*>(duckdb_scalar_function_get_extra_info(info));
    try {
        int argc = int(duckdb_data_chunk_get_column_count(input));
        const void* data[2] = {};
        const uint64_t* valid[2] = {};
        for (int i = 0; i < argc && i < 2; ++i) {
            duckdb_vector v = duckdb_data_chunk_get_vector(input, idx_t(i));
            data[i] = duckdb_vector_get_data(v);
            valid[i] = duckdb_vector_get_validity(v);
        }
        output out{result, duckdb_vector_get_data(result)};
        idx_t rows = duckdb_data_chunk_get_size(input);
        for (idx_t row = 0; row < rows; ++row) {
            bool null = false;
            for (int i = 0; i < argc; ++i)
                null |= valid[i] && !(valid[i][row / 64] >> (row % 64) & 1);
            if (null) {
                out.set_null(row);
                continue;
            }
            std::string t = configure(s, argc, argc > 0 ? string_at(data[0], row) : "",
                                      argc > 1 ? string_at(data[1], row) : "");
            duckdb_vector_assign_string_element_len(result, row, t.data(), t.size());
        }
    } catch (const refusal& r) {
        duckdb_scalar_function_set_error(info, r.text.c_str());
    } catch (...) {
        duckdb_scalar_function_set_error(info, "sqafn_config: the call failed");
    }
}

void version_chunk(duckdb_function_info, duckdb_data_chunk input, duckdb_vector result) noexcept
{
    idx_t rows = duckdb_data_chunk_get_size(input);
    for (idx_t row = 0; row < rows; ++row)
        duckdb_vector_assign_string_element(result, row, SQAFN_VERSION);
}

// ---- Registration -----------------------------------------------------------------

duckdb_logical_type logical_type(const ddb_value_type& t)
{
    switch (t.type) {
    case ddb_type::DOUBLE: return duckdb_create_logical_type(DUCKDB_TYPE_DOUBLE);
    case ddb_type::FLOAT: return duckdb_create_logical_type(DUCKDB_TYPE_FLOAT);
    case ddb_type::ANY: return duckdb_create_logical_type(DUCKDB_TYPE_ANY);
    case ddb_type::INTEGER: return duckdb_create_logical_type(DUCKDB_TYPE_INTEGER);
    case ddb_type::BIGINT: return duckdb_create_logical_type(DUCKDB_TYPE_BIGINT);
    case ddb_type::DECIMAL: return duckdb_create_decimal_type(t.precision, t.scale);
    case ddb_type::DATE: return duckdb_create_logical_type(DUCKDB_TYPE_DATE);
    case ddb_type::TIME: return duckdb_create_logical_type(DUCKDB_TYPE_TIME);
    case ddb_type::TIMESTAMP: return duckdb_create_logical_type(DUCKDB_TYPE_TIMESTAMP);
    case ddb_type::VARCHAR: return duckdb_create_logical_type(DUCKDB_TYPE_VARCHAR);
    case ddb_type::BLOB: return duckdb_create_logical_type(DUCKDB_TYPE_BLOB);
    }
    return duckdb_create_logical_type(DUCKDB_TYPE_VARCHAR);
}

// The forms a generic name dispatches among by DuckDB types; the others
// (national, UTF-16, EBCDIK) are reached by their suffixed names.
bool generic_form(variant v)
{
    switch (v) {
    case variant::none:
    case variant::c:
    case variant::m:
    case variant::d:
    case variant::f:
    case variant::i:
    case variant::dt:
    case variant::t: return true;
    default: return false;
    }
}

// The overloads of one entry point: its DuckDB argument and result types, a
// TIMESTAMP overload for a timestamp
// text, BLOB beside VARCHAR for a multibyte form called by its suffixed name,
// and BIGINT for its INTEGER arguments (wide: the index of the name's DECIMAL
// form of as many arguments, or -1). Numbers: the name has a DECIMAL form,
// whose ANY parameters take every type no other overload has.
void overloads_of(int index, bool suffixed, int wide, bool numbers, std::vector<overload>& out)
{
    const entry& e = entries[index];
    overload base;
    base.index = index;
    base.bytes = takes_bytes(e.suffix);
    for (int i = 0; i < e.nargs; ++i) base.args[i] = value_type(e.args[i], e.suffix);
    base.result = value_type(e.result, e.suffix);
    // STRTONUM's type argument is a value of the result type.
    for (int i = 0; i < e.nargs; ++i)
        if (e.args[i] == vtype::ANY) base.args[i] = base.result;

    // The stable API has no DECIMAL parameter of any width (DuckDB would cast
    // the argument to the one given), but it has ANY, which DuckDB passes as
    // it is: a DECIMAL argument reaches its form exact, in its own precision
    // and scale. The result type is fixed without a bind callback: one
    // DECIMAL type.
    for (int i = 0; i < e.nargs; ++i)
        if (e.args[i] == vtype::ANY && e.result == vtype::DECIMAL) base.args[i] = {ddb_type::ANY};
    if (e.result == vtype::DECIMAL) base.result = decimal_type;
    out.push_back(base);
    if (numbers) {
        // DuckDB ranks an ANY parameter before every cast, so that a FLOAT
        // would reach it: a FLOAT form takes FLOAT for its DOUBLEs too, as it
        // did by DuckDB's cast.
        overload o = base;
        bool any = false;
        for (int i = 0; i < e.nargs; ++i)
            if (o.args[i].type == ddb_type::DOUBLE) {
                o.args[i] = {ddb_type::FLOAT};
                any = true;
            }
        if (any) {
            out.push_back(o);
            bool integers = false;
            for (int i = 0; i < e.nargs; ++i)
                if (e.args[i] == vtype::INTEGER) {
                    o.args[i] = {ddb_type::BIGINT};
                    integers = true;
                }
            if (integers) out.push_back(o);
        }
        // GREATEST and LEAST of DOUBLEs with other numbers: the FLOAT form, as
        // DuckDB's cast of them to DOUBLE took it, for every mix of DOUBLE and
        // ANY parameters with at least one of each.
        // A FLOAT in place of any of those DOUBLEs too, and every mix of FLOAT
        // and DOUBLE, so that a FLOAT beside a DECIMAL or an integer is the
        // FLOAT form's, not the DECIMAL form's, and no call has two best fits.
        if (e.rule == result_rule::WIDEST && e.result == vtype::FLOAT) {
            const unsigned all = (1u << e.nargs) - 1;
            for (unsigned mix = 0; mix < all; ++mix) {
                for (unsigned floats = 0; floats <= all; ++floats) {
                    if ((floats & mix) || (mix == 0 && (floats == 0 || floats == all))) continue;
                    overload m = base;
                    for (int i = 0; i < e.nargs; ++i) {
                        if (mix >> i & 1) m.args[i] = {ddb_type::ANY};
                        else if (floats >> i & 1) m.args[i] = {ddb_type::FLOAT};
                    }
                    out.push_back(m);
                }
            }
        }
    }
    if (e.result == vtype::FLOAT && e.rule == result_rule::NAMED) {
        // STRTONUM(x, 'FLOAT'): a type name for the FLOAT form.
        overload o = base;
        for (int i = 0; i < e.nargs; ++i)
            if (e.args[i] == vtype::ANY) o.args[i] = {ddb_type::VARCHAR};
        out.push_back(o);
    }
    if (e.fam == family::interval && e.suffix == variant::none) {
        // The timestamp texts as TIMESTAMP values.
        overload o = base;
        bool any = false;
        for (int i = 0; i < e.nargs; ++i)
            if (e.args[i] == vtype::VARCHAR) {
                o.args[i] = {ddb_type::TIMESTAMP};
                any = true;
            }
        if (e.rule == result_rule::TIMESTAMP) o.result = {ddb_type::TIMESTAMP};
        if (any) out.push_back(o);
    }
    // BIGINT for every INTEGER argument, since DuckDB does not narrow a BIGINT
    // to INTEGER. A value outside 32 bits takes the DECIMAL form where the
    // name has one that takes a DECIMAL there (wide), and is refused elsewhere.
    // Where the name has a DECIMAL form, whose ANY parameters DuckDB ranks
    // before a cast of INTEGER to BIGINT, every mix of INTEGER and BIGINT
    // parameters, so that a BIGINT beside an INTEGER stays an integer call.
    auto with_bigint = [&](const overload& from) {
        int integers[4], n = 0;
        for (int i = 0; i < e.nargs; ++i)
            if (e.args[i] == vtype::INTEGER) integers[n++] = i;
        unsigned all = (1u << n) - 1;
        for (unsigned mix = numbers ? 1 : all; n && mix <= all; ++mix) {
            overload o = from;
            bool widens = false;
            for (int k = 0; k < n; ++k)
                if (mix >> k & 1) {
                    int i = integers[k];
                    o.args[i] = {ddb_type::BIGINT};
                    widens |= wide >= 0 && entries[wide].args[i] == vtype::DECIMAL;
                }
            if (widens) {
                o.wide_index = wide;
                if (o.result.type == ddb_type::INTEGER) o.result = {ddb_type::BIGINT};
            }
            out.push_back(o);
        }
    };
    with_bigint(base);
    if (!suffixed && e.suffix == variant::c && e.rule == result_rule::WIDEST) {
        // GREATEST and LEAST: the result is one of the arguments, compared byte
        // by byte (for UTF-8, by code point), so VARCHAR as well as BLOB, as
        // SQLite's TEXT reaches the single-byte form where there is no multibyte one.
        overload o = base;
        for (int i = 0; i < e.nargs; ++i)
            if (o.args[i].type == ddb_type::BLOB) o.args[i] = {ddb_type::VARCHAR};
        if (o.result.type == ddb_type::BLOB) o.result = {ddb_type::VARCHAR};
        out.push_back(o);
    }
    if (suffixed && e.suffix == variant::m) {
        overload o = base;
        o.bytes = true;
        for (int i = 0; i < e.nargs; ++i)
            if (o.args[i].type == ddb_type::VARCHAR) o.args[i] = {ddb_type::BLOB};
        if (o.result.type == ddb_type::VARCHAR && e.fam != family::numedit)
            o.result = {ddb_type::BLOB};
        out.push_back(o);
        // The BLOB form takes a BIGINT too.
        with_bigint(o);
    }
}

// One DuckDB function set: a name (lower case; suffixed for one variant)
// and the entry points of all its argument counts.
struct group {
    std::string name;
    bool suffixed = false;
    std::vector<int> variants;
};

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The SQL names of the list, and every suffixed name.
std::vector<group> groups()
{
    std::vector<group> g;
    auto add = [&](std::string name, bool suffixed, int i) {
        auto it = std::find_if(g.begin(), g.end(), [&](const group& x) {
            return x.suffixed == suffixed && x.name == name;
        });
        if (it == g.end()) {
            g.push_back({std::move(name), suffixed, {}});
            it = g.end() - 1;
        }
        it->variants.push_back(i);
    };
    for (int i = 0; i < entry_count; ++i)
        if (generic_form(entries[i].suffix)) add(lower(entries[i].sql), false, i);
    for (int i = 0; i < entry_count; ++i) {
        const entry& e = entries[i];
        if (e.suffix != variant::none)
            add(lower(std::string(e.sql) + "_" + std::string(variant_name(e.suffix))), true, i);
    }
    return g;
}

// The names of DuckDB's scalar functions, aggregates and macros, lower case.
bool existing_functions(duckdb_connection con, std::vector<std::string>& out, std::string& error)
{
    duckdb_result r;
    const char* q = "SELECT DISTINCT coalesce(lower(function_name), '') FROM duckdb_functions() "
                    "WHERE function_type IN ('scalar', 'aggregate', 'macro')";
    if (duckdb_query(con, q, &r) == DuckDBError) {
        error = std::string("sqafn: cannot list DuckDB's functions (duckdb_functions()): ") +
                duckdb_result_error(&r);
        duckdb_destroy_result(&r);
        return false;
    }
    while (duckdb_data_chunk chunk = duckdb_fetch_chunk(r)) {
        idx_t rows = duckdb_data_chunk_get_size(chunk);
        const void* names = duckdb_vector_get_data(duckdb_data_chunk_get_vector(chunk, 0));
        for (idx_t row = 0; row < rows; ++row) out.emplace_back(string_at(names, row));
        duckdb_destroy_data_chunk(&chunk);
    }
    duckdb_destroy_result(&r);
    return true;
}

void destroy_overload(void* p) { delete static_cast<overload*>(p); }
void destroy_settings(void* p) { delete static_cast<std::shared_ptr<settings>*>(p); }

// Each overload of a function set: one DuckDB scalar function, volatile where
// a setting can change its result, consistent otherwise.
bool add_overload(duckdb_scalar_function_set set, const std::string& name, const overload& o)
{
    const entry& e = entries[o.index];
    duckdb_scalar_function f = duckdb_create_scalar_function();
    duckdb_scalar_function_set_name(f, name.c_str());
    for (int i = 0; i < e.nargs; ++i) {
        duckdb_logical_type t = logical_type(o.args[i]);
        duckdb_scalar_function_add_parameter(f, t);
        duckdb_destroy_logical_type(&t);
    }
    duckdb_logical_type r = logical_type(o.result);
    duckdb_scalar_function_set_return_type(f, r);
    duckdb_destroy_logical_type(&r);
    unsigned flags = e.flags | (o.wide_index >= 0 ? entries[o.wide_index].flags : 0);
    // VARCHAR is always UTF-8: the character set setting reaches only BLOBs.
    if (!o.bytes) flags &= ~F_CHARSET;
    if (flags & reads_a_setting) duckdb_scalar_function_set_volatile(f);
    duckdb_scalar_function_set_extra_info(f, new overload(o), destroy_overload);
    duckdb_scalar_function_set_function(f, call_chunk);
    bool ok = duckdb_add_scalar_function_to_set(set, f) == DuckDBSuccess;
    duckdb_destroy_scalar_function(&f);
    return ok;
}

bool register_own(duckdb_connection con, const std::shared_ptr<settings>& config, std::string& error)
{
    duckdb_scalar_function_set set = duckdb_create_scalar_function_set("sqafn_config");
    duckdb_logical_type varchar = duckdb_create_logical_type(DUCKDB_TYPE_VARCHAR);
    for (int nargs = 0; nargs <= 2; ++nargs) {
        duckdb_scalar_function f = duckdb_create_scalar_function();
        duckdb_scalar_function_set_name(f, "sqafn_config");
        for (int i = 0; i < nargs; ++i) duckdb_scalar_function_add_parameter(f, varchar);
        duckdb_scalar_function_set_return_type(f, varchar);
        duckdb_scalar_function_set_volatile(f);
        duckdb_scalar_function_set_extra_info(f, new std::shared_ptr<settings>(config),
                                              destroy_settings);
        duckdb_scalar_function_set_function(f, config_chunk);
        duckdb_add_scalar_function_to_set(set, f);
        duckdb_destroy_scalar_function(&f);
    }
    bool ok = duckdb_register_scalar_function_set(con, set) == DuckDBSuccess;
    duckdb_destroy_scalar_function_set(&set);

    duckdb_scalar_function v = duckdb_create_scalar_function();
    duckdb_scalar_function_set_name(v, "sqafn_version");
    duckdb_scalar_function_set_return_type(v, varchar);
    duckdb_scalar_function_set_function(v, version_chunk);
    ok = ok && duckdb_register_scalar_function(con, v) == DuckDBSuccess;
    duckdb_destroy_scalar_function(&v);
    duckdb_destroy_logical_type(&varchar);
    if (!ok) error = "sqafn: cannot register sqafn_config or sqafn_version";
    return ok;
}

bool register_functions(duckdb_connection con, std::string& error)
{
    std::vector<std::string> known;
    if (!existing_functions(con, known, error)) return false;
    auto has = [&](const std::string& name) {
        return std::find(known.begin(), known.end(), name) != known.end();
    };
    auto config = std::make_shared<settings>();
    for (const group& g : groups()) {
        std::string name = has(g.name) ? "sqafn_" + g.name : g.name;
        std::vector<overload> all;
        bool numbers = false;
        for (int v : g.variants)
            for (int i = 0; i < entries[v].nargs; ++i)
                numbers |= entries[v].args[i] == vtype::DECIMAL ||
                           (entries[v].args[i] == vtype::ANY && entries[v].result == vtype::DECIMAL);
        for (int v : g.variants) {
            int wide = -1;
            if (!g.suffixed && entries[v].suffix == variant::i)
                for (int d : g.variants)
                    if (entries[d].suffix == variant::d && entries[d].nargs == entries[v].nargs)
                        wide = d;
            if (entry_points[v]) overloads_of(v, g.suffixed, wide, numbers, all);
        }
        if (all.empty()) continue;
        duckdb_scalar_function_set set = duckdb_create_scalar_function_set(name.c_str());
        bool ok = true;
        for (overload& o : all) {
            o.config = config;
            if (!add_overload(set, name, o)) {
                error = "sqafn: cannot add an overload of " + name + " (" + entries[o.index].stem + ")";
                ok = false;
                break;
            }
        }
        if (ok && duckdb_register_scalar_function_set(con, set) != DuckDBSuccess) {
            error = "sqafn: cannot register " + name;
            ok = false;
        }
        duckdb_destroy_scalar_function_set(&set);
        if (!ok) return false;
    }
    return register_own(con, config, error);
}

} // namespace

// The C API's functions, as DuckDB hands them over when it loads the extension.
duckdb_ext_api_v1 duckdb_ext_api{};

// The entry point DuckDB derives from the file name: takes the API of
// v1.2.0 (DuckDB refuses to load the file where it has none), and registers
// every function on a connection of its own to the database.
extern "C" DUCKDB_EXTENSION_API bool sqafn_init_c_api(duckdb_extension_info info,
                                                       duckdb_extension_access* access)
{
    const void* api = access->get_api(info, DUCKDB_EXTENSION_API_VERSION_STRING);
    if (!api) return false;
    duckdb_ext_api = *static_cast<const duckdb_ext_api_v1*>(api);
    static bool found = (find_entry_points(), true);
    (void)found;
    duckdb_connection con;
    if (duckdb_connect(*access->get_database(info), &con) == DuckDBError) {
        access->set_error(info, "sqafn: cannot connect to the database to register the functions");
        return false;
    }
    std::string error;
    bool ok = false;
    try {
        ok = register_functions(con, error);
    } catch (const std::exception& x) {
        error = std::string("sqafn: ") + x.what();
    }
    duckdb_disconnect(&con);
    if (!ok) access->set_error(info, error.c_str());
    return ok;
}

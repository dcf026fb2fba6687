// SQLite loadable extension that serves every function of libsqafn. Each SQL
// name and argument count becomes one SQLite function that picks the entry
// point by the SQLite types of its arguments; every variant is also callable by
// name with its suffix (LEFTSTR_N, CEIL_D, NUMEDIT_D_EBCDIK). The extension
// acts as the host: overflow policy, leap seconds and server character set are
// settings of the connection (sqafn_config), applied to the calling thread
// before each call.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <dlfcn.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "entry_registry.hpp"
#include "sql_values.hpp"
#include "sqahost_control.h"

namespace {

using namespace sqafn_registry;

constexpr int string_defined_length = 32767; // the widest column the layout allows

// ---- Function groups ----------------------------------------------------------

// The variant suffixes a generic SQL name dispatches among.
enum form { form_plain, form_c, form_m, form_d, form_f, form_i, form_dt, form_t, form_count };

struct group {
    std::string name; // SQL name as registered
    int nargs = 0;
    std::vector<int> variants; // entry indices
    bool suffixed = false;     // registered under a suffixed name: one variant
    int forms[form_count] = {-1, -1, -1, -1, -1, -1, -1, -1}; // entry of each form
};

// The variant suffix of an entry ("_m", "_d_ebcdik", or empty), found once.
std::string_view suffix_of(const entry& e)
{
    static const auto suffixes = [] {
        std::array<std::string_view, entry_count> all{};
        for (int i = 0; i < entry_count; ++i) {
            std::string_view stem = entries[i].stem;
            size_t u = stem.find('_');
            all[size_t(i)] = u == std::string_view::npos ? std::string_view() : stem.substr(u);
        }
        return all;
    }();
    return suffixes[size_t(&e - entries)];
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The SQL functions to register, built from the entry-point list.
const std::vector<group>& groups()
{
    static const std::vector<group> all = [] {
        std::vector<group> g;
        for (int i = 0; i < entry_count; ++i) {
            const entry& e = entries[i];
            auto it = g.begin();
            for (; it != g.end(); ++it)
                if (!it->suffixed && it->name == e.sql && it->nargs == e.nargs) break;
            if (it == g.end()) {
                g.push_back({e.sql, e.nargs, {}, false});
                it = g.end() - 1;
            }
            it->variants.push_back(i);
        }
        for (int i = 0; i < entry_count; ++i) {
            const entry& e = entries[i];
            if (!suffix_of(e).empty())
                g.push_back({std::string(e.sql) + upper(suffix_of(e)), e.nargs, {i}, true});
        }
        static const std::string_view names[form_count] = {"",   "_c", "_m",  "_d",
                                                           "_f", "_i", "_dt", "_t"};
        for (auto& one : g)
            for (int v : one.variants)
                for (int k = 0; k < form_count; ++k)
                    if (suffix_of(entries[v]) == names[k]) one.forms[k] = v;
        return g;
    }();
    return all;
}

void* library_entry(int index)
{
    static void* const* table = [] {
        static void* addr[entry_count];
        Dl_info info;
        void* handle = RTLD_DEFAULT;
        // The library this extension is linked against, whatever way SQLite loaded us.
        if (dladdr(reinterpret_cast<void*>(&p_f_sqa_fpi), &info) && info.dli_fname)
            if (void* h = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)) handle = h;
        for (int i = 0; i < entry_count; ++i) addr[i] = entry_address(entries[i], handle);
        return addr;
    }();
    return table[index];
}

// ---- Connection settings --------------------------------------------------------

struct settings {
    bool overflow_error = true;
    bool leap_seconds = false;
    unsigned short charset = SQA_CHARSET_UTF8;
};

struct connection {
    settings config;
    struct registration {
        connection* conn;
        int group;
    };
    std::vector<registration> registrations;
};

// Entry points that read the host configuration block itself (the leap-second
// flag, the server character set): the block is one per process, so calls of
// connections with different settings take turns.
bool reads_configuration_block(const entry& e)
{
    static const int first_date = entry_index("p_f_sqa_fcentury");
    static const int after_date = entry_index("p_f_sqa_fleftstr_c");
    int i = int(&e - entries);
    std::string_view stem = e.stem;
    return (i >= first_date && i < after_date) || stem == "ltrims_m" || stem == "rtrims_m";
}

std::mutex configuration_block;

// ---- Values --------------------------------------------------------------------

struct call_error {
    std::string text;
};

std::string_view value_bytes(sqlite3_value* v)
{
    const void* p =
        sqlite3_value_type(v) == SQLITE_BLOB ? sqlite3_value_blob(v) : sqlite3_value_text(v);
    int n = sqlite3_value_bytes(v);
    return {static_cast<const char*>(p ? p : ""), size_t(n)};
}

// Decimal text, packed DECIMAL and the interval's integer form, as every SQL
// front end converts them.
using sqafn_sql::decimal_result_text;
using sqafn_sql::decimal_text;
using sqafn_sql::interval_result;
using sqafn_sql::pack_decimal;
using sqafn_sql::parse_decimal;
using sqafn_sql::trimmed;

decimal_text decimal_of(sqlite3_value* v, int ordinal)
{
    decimal_text d;
    char buf[512];
    std::string_view text;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(sqlite3_value_int64(v)));
        text = buf;
        break;
    case SQLITE_FLOAT: {
        auto r = std::to_chars(buf, buf + sizeof buf - 1, sqlite3_value_double(v),
                               std::chars_format::fixed);
        if (r.ec != std::errc())
            throw call_error{"argument " + std::to_string(ordinal) + " is too large for a DECIMAL"};
        text = std::string_view(buf, size_t(r.ptr - buf));
        break;
    }
    case SQLITE_TEXT: text = value_bytes(v); break;
    default:
        throw call_error{"argument " + std::to_string(ordinal) +
                         " is a BLOB, not a decimal number"};
    }
    if (!parse_decimal(text, d))
        throw call_error{"argument " + std::to_string(ordinal) + " is not a decimal number"};
    if (d.digits.size() > 38)
        throw call_error{"argument " + std::to_string(ordinal) + " has more than 38 digits"};
    return d;
}

double double_of(sqlite3_value* v, int ordinal)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        std::string t(trimmed(value_bytes(v)));
        char* end = nullptr;
        double d = std::strtod(t.c_str(), &end);
        if (!t.empty() && end && *end == '\0') return d;
        break;
    }
    default: break;
    }
    throw call_error{"argument " + std::to_string(ordinal) + " is not a number"};
}

int32_t int_of(sqlite3_value* v, int ordinal)
{
    long long x = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: x = sqlite3_value_int64(v); break;
    case SQLITE_FLOAT: {
        double d = sqlite3_value_double(v);
        if (d != std::floor(d) || !(std::fabs(d) < 4e9))
            throw call_error{"argument " + std::to_string(ordinal) + " is not an integer"};
        x = static_cast<long long>(d);
        break;
    }
    case SQLITE_TEXT: {
        std::string_view t = trimmed(value_bytes(v));
        if (t.size() > 1 && t[0] == '+') t.remove_prefix(1); // from_chars takes no plus sign
        auto r = std::from_chars(t.data(), t.data() + t.size(), x);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
            throw call_error{"argument " + std::to_string(ordinal) + " is not an integer"};
        break;
    }
    default: throw call_error{"argument " + std::to_string(ordinal) + " is not an integer"};
    }
    if (x < INT32_MIN || x > INT32_MAX)
        throw call_error{"argument " + std::to_string(ordinal) +
                         " is outside the 32-bit INTEGER range"};
    return int32_t(x);
}

// DATE 'YYYY-MM-DD' and TIME 'HH:MM:SS' as packed digits; the library judges
// whether the date or time exists.
std::string packed_fields(sqlite3_value* v, int ordinal, bool is_date)
{
    std::string_view t = sqlite3_value_type(v) == SQLITE_TEXT ? value_bytes(v) : std::string_view();
    const char* shape = is_date ? "dddd-dd-dd" : "dd:dd:dd";
    bool ok = t.size() == std::strlen(shape);
    for (size_t i = 0; ok && i < t.size(); ++i)
        ok = shape[i] == 'd' ? (t[i] >= '0' && t[i] <= '9') : t[i] == shape[i];
    if (!ok)
        throw call_error{"argument " + std::to_string(ordinal) +
                         (is_date ? " is not a date 'YYYY-MM-DD'" : " is not a time 'HH:MM:SS'")};
    std::string b;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') continue;
        b += char(((t[i] - '0') << 4) | (t[i + 1] - '0'));
        ++i;
    }
    return b;
}

std::string interval_of(sqlite3_value* v, int ordinal)
{
    if (sqlite3_value_type(v) != SQLITE_INTEGER && sqlite3_value_type(v) != SQLITE_TEXT)
        throw call_error{"argument " + std::to_string(ordinal) +
                         " is not an interval yyyymmddhhmmss"};
    long long x = 0;
    std::string_view t = trimmed(value_bytes(v));
    if (t.size() > 1 && t[0] == '+') t.remove_prefix(1);
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        x = sqlite3_value_int64(v);
    else if (auto r = std::from_chars(t.data(), t.data() + t.size(), x);
             r.ptr != t.data() + t.size() || t.empty())
        throw call_error{"argument " + std::to_string(ordinal) +
                         " is not an interval yyyymmddhhmmss"};
    unsigned char b[8];
    if (!sqafn_sql::pack_interval(x, b))
        throw call_error{"argument " + std::to_string(ordinal) +
                         " has more than 14 interval digits"};
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// Areas for character values and results, one set per thread and reused from
// call to call: a string's area has room for the widest defined length, but only
// its head and its bytes are written, as a server would hand over a column.
struct scratch_areas {
    // Each area a multiple of 8 bytes long, so every one starts aligned for its head.
    static constexpr size_t size = (8 + string_defined_length + 7) / 8 * 8;
    alignas(8) unsigned char arg[4][size];
    alignas(8) unsigned char result[size];
};

scratch_areas& scratch()
{
    thread_local std::unique_ptr<scratch_areas> areas(new scratch_areas);
    return *areas;
}

void* put_string(unsigned char* area, std::string_view bytes, int ordinal, bool with_defined_length)
{
    if (bytes.size() > size_t(string_defined_length))
        throw call_error{"argument " + std::to_string(ordinal) + " is longer than 32767 bytes"};
    int16_t actual = int16_t(bytes.size()), defined = string_defined_length;
    unsigned char* q = area;
    if (with_defined_length) {
        std::memcpy(q, &defined, 2);
        q += 2;
    }
    std::memcpy(q, &actual, 2);
    std::memcpy(q + 2, bytes.data(), bytes.size());
    return area;
}

// STRTONUM's second argument may name the target type: 'INTEGER', 'FLOAT' or
// 'DECIMAL(p,s)' (case does not matter); any other value stands for its own type.
struct target_type {
    form which = form_i;
    int precision = 0, scale = 0;
};

bool parse_type_name(sqlite3_value* v, target_type& t)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    std::string s = upper(trimmed(value_bytes(v)));
    if (s == "INTEGER" || s == "INT") return t.which = form_i, true;
    if (s == "FLOAT" || s == "REAL" || s == "DOUBLE") return t.which = form_f, true;
    int p = 0, sc = 0;
    char close = 0;
    if (std::sscanf(s.c_str(), "DECIMAL (%d , %d %c", &p, &sc, &close) == 3 && close == ')') {
    } else if (std::sscanf(s.c_str(), "DECIMAL (%d %c", &p, &close) == 2 && close == ')') {
        sc = 0;
    } else {
        return false;
    }
    t.which = form_d;
    t.precision = p;
    t.scale = sc;
    return true;
}

// ---- Choosing the entry point -----------------------------------------------------

enum class kind { null, integer, real, text, blob };

kind kind_of(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return kind::integer;
    case SQLITE_FLOAT: return kind::real;
    case SQLITE_TEXT: return kind::text;
    case SQLITE_BLOB: return kind::blob;
    default: return kind::null;
    }
}

bool looks_like(sqlite3_value* v, const char* shape)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    std::string_view t = value_bytes(v);
    if (t.size() != std::strlen(shape)) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (shape[i] == 'd' ? !(t[i] >= '0' && t[i] <= '9') : t[i] != shape[i]) return false;
    return true;
}

int variant_with(const group& g, form which) { return g.forms[which]; }

// The entry point a generic SQL name stands for, given its argument values.
int choose(const group& g, int argc, sqlite3_value** argv)
{
    if (g.variants.size() == 1) return g.variants[0];
    std::string_view sql = g.name;
    int plain = variant_with(g, form_plain);
    if (plain >= 0) return plain; // ADD_INTERVAL, INTERVAL_DATETIMES: the ASCII form

    // String families: TEXT is UTF-8 and takes the multibyte form, BLOB the single-byte one.
    if (variant_with(g, form_m) >= 0 || variant_with(g, form_c) >= 0) {
        bool numeric_group = variant_with(g, form_d) >= 0;
        if (!numeric_group) {
            kind k = argc ? kind_of(argv[0]) : kind::null;
            int m = variant_with(g, form_m);
            return k == kind::blob || m < 0 ? variant_with(g, form_c) : m;
        }
    }

    // Numbers: INTEGER takes the INTEGER form, REAL the FLOAT form, TEXT the DECIMAL form.
    auto by_number = [&](sqlite3_value* v) {
        switch (kind_of(v)) {
        case kind::integer: return variant_with(g, form_i);
        case kind::real: return variant_with(g, form_f);
        case kind::text: {
            // A number written as text: DECIMAL where the function has that form,
            // else INTEGER for an integer text and FLOAT for any other.
            if (variant_with(g, form_d) >= 0) return variant_with(g, form_d);
            std::string_view t = trimmed(value_bytes(v));
            if (!t.empty() && t[0] == '+') t.remove_prefix(1);
            long long x = 0;
            auto r = std::from_chars(t.data(), t.data() + t.size(), x);
            bool integral = !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
            return variant_with(g, integral ? form_i : form_f);
        }
        case kind::null: return g.variants[0];
        case kind::blob: break;
        }
        throw call_error{std::string(sql) + ": a BLOB is not a number"};
    };
    if (sql == "STRTONUM") {
        if (argc < 2) return g.variants[0];
        target_type t;
        if (parse_type_name(argv[1], t)) return variant_with(g, t.which);
        return by_number(argv[1]);
    }
    if (sql == "GREATEST" || sql == "LEAST") {
        bool all_int = true, all_num = true, all_date = true, all_time = true, all_dec = true,
             any_blob = false;
        for (int i = 0; i < argc; ++i) {
            kind k = kind_of(argv[i]);
            if (k == kind::null) continue;
            all_int &= k == kind::integer;
            all_num &= k == kind::integer || k == kind::real;
            all_date &= looks_like(argv[i], "dddd-dd-dd");
            all_time &= looks_like(argv[i], "dd:dd:dd");
            decimal_text d;
            // Numbers of any kind among decimal texts compare as DECIMAL, not as characters.
            all_dec &= k == kind::integer || k == kind::real ||
                       (k == kind::text && parse_decimal(value_bytes(argv[i]), d));
            any_blob |= k == kind::blob;
        }
        if (any_blob) return variant_with(g, form_c);
        if (all_int) return variant_with(g, form_i);
        if (all_num) return variant_with(g, form_f);
        if (all_date) return variant_with(g, form_dt);
        if (all_time) return variant_with(g, form_t);
        if (all_dec) return variant_with(g, form_d);
        return variant_with(g, form_c);
    }
    // POWER takes both operands in its form's type: a REAL in either one makes
    // it the FLOAT form, so that POWER(2, 0.5) is a square root.
    if (sql == "POWER" && argc == 2 &&
        (kind_of(argv[0]) == kind::real || kind_of(argv[1]) == kind::real))
        return variant_with(g, form_f);
    return argc ? by_number(argv[0]) : g.variants[0];
}

// ---- Calling -------------------------------------------------------------------

void call_entry(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* reg = static_cast<connection::registration*>(sqlite3_user_data(ctx));
    const group& g = groups()[size_t(reg->group)];
    const settings config = reg->conn->config;
    try {
        int index = choose(g, argc, argv);
        if (index < 0) throw call_error{g.name + ": no form for these argument types"};
        const entry& e = entries[index];
        void* fn = library_entry(index);
        if (!fn) throw call_error{g.name + ": not available in this build of the library"};
        std::string_view suffix = suffix_of(e);
        bool ebcdik = suffix.find("ebcdik") != std::string_view::npos;

        std::string args[4];
        void* arg_area[4] = {};
        scratch_areas& areas = scratch();
        std::vector<sqa_ind> inds(size_t(e.nargs), 0);
        bool text_source = false, seen_string = false;
        decimal_text first_decimal;
        int dec_p = 0, dec_s = 0, dec_int = 0;
        for (int i = 0; i < e.nargs; ++i) {
            sqlite3_value* v = argv[i];
            int ordinal = i + 1;
            if (sqlite3_value_type(v) == SQLITE_NULL) {
                inds[size_t(i)] = -1;
                vtype t = e.args[i];
                if (t == vtype::STRING || t == vtype::VARCHAR)
                    arg_area[i] = put_string(areas.arg[i], "", ordinal, t == vtype::STRING);
                else
                    args[i] = std::string(8, '\0'); // a zero head: DECIMAL(0,0)
                continue;
            }
            switch (e.args[i]) {
            case vtype::FLOAT: {
                double d = double_of(v, ordinal);
                args[i].assign(reinterpret_cast<const char*>(&d), sizeof d);
                break;
            }
            case vtype::INTEGER: {
                int32_t x = int_of(v, ordinal);
                args[i].assign(reinterpret_cast<const char*>(&x), sizeof x);
                break;
            }
            case vtype::DECIMAL: {
                decimal_text d = decimal_of(v, ordinal);
                int p = int(d.digits.size());
                args[i] = pack_decimal(d, p, d.scale);
                dec_s = std::max(dec_s, d.scale);
                dec_int = std::max(dec_int, p - d.scale);
                if (i == 0) {
                    first_decimal = d;
                    dec_p = p;
                }
                break;
            }
            case vtype::DATE: args[i] = packed_fields(v, ordinal, true); break;
            case vtype::TIME: args[i] = packed_fields(v, ordinal, false); break;
            case vtype::INTERVAL: args[i] = interval_of(v, ordinal); break;
            case vtype::STRING:
            case vtype::VARCHAR:
                if (!seen_string) text_source = sqlite3_value_type(v) != SQLITE_BLOB;
                seen_string = true;
                arg_area[i] =
                    put_string(areas.arg[i], value_bytes(v), ordinal, e.args[i] == vtype::STRING);
                break;
            case vtype::ANY: args[i] = std::string(8, '\0'); break;
            default: args[i] = std::string(8, '\0'); break;
            }
        }

        // The result area, with its head where the layout has one.
        unsigned char* result = areas.result;
        size_t result_size = 8;
        std::memset(result, 0, 32);
        std::string_view sql = e.sql;
        switch (e.result) {
        case vtype::FLOAT:
        case vtype::ANY:
        case vtype::INTERVAL: result_size = 8; break;
        case vtype::INTEGER:
        case vtype::DATE: result_size = 4; break;
        case vtype::TIME: result_size = 3; break;
        case vtype::DECIMAL1: result_size = 1; break;
        case vtype::CHAR: result_size = sql == "CHR" ? 1 : SQA_TIMESTAMP_LENGTH; break;
        case vtype::STRING: {
            result_size = 4 + size_t(string_defined_length);
            int16_t d = string_defined_length;
            std::memcpy(result, &d, 2);
            break;
        }
        case vtype::VARCHAR: {
            // The _LONG forms write at most 32000 bytes; the others get the widest area.
            bool is_long = sql.size() > 5 && sql.substr(sql.size() - 5) == "_LONG";
            result_size = 2 + size_t(is_long ? SQA_LONG_RESULT_CAPACITY : string_defined_length);
            break;
        }
        case vtype::DECIMAL: {
            int p = dec_p, s = first_decimal.scale;
            if (sql == "GREATEST" || sql == "LEAST") {
                s = dec_s;
                p = dec_int + dec_s;
            } else if (sql == "STRTONUM") {
                target_type named;
                if (argc > 1 && parse_type_name(argv[1], named)) {
                    p = named.precision;
                    s = named.scale;
                    if (s < 0 || s > p)
                        throw call_error{g.name +
                                         ": the scale must lie between 0 and the precision"};
                } else {
                    decimal_text target = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL
                                              ? decimal_of(argv[1], 2)
                                              : decimal_text{false, "0", 0};
                    p = int(target.digits.size());
                    s = target.scale;
                }
            }
            if (p < 1) p = 1;
            if (p > 38) throw call_error{g.name + ": the result would need more than 38 digits"};
            result_size = 2 + size_t(p / 2 + 1);
            result[0] = static_cast<unsigned char>(p);
            result[1] = static_cast<unsigned char>(s);
            break;
        }
        default: break;
        }

        sqa_ind ind = 0;
        char state[5];
        sqa_message message;
        void* p[14];
        int k = 0;
        for (int i = 0; i < e.nargs; ++i) p[k++] = arg_area[i] ? arg_area[i] : args[i].data();
        p[k++] = result;
        for (auto& x : inds) p[k++] = &x;
        p[k++] = &ind;
        p[k++] = state;
        p[k++] = nullptr;
        p[k++] = nullptr;
        p[k++] = &message;

        // Settings of this connection, for this thread; TEXT is always UTF-8.
        unsigned short charset = text_source ? SQA_CHARSET_UTF8 : config.charset;
        sqa_host_set_thread_overflow_error(config.overflow_error);
        sqa_host_set_thread_server_charset(charset);
        if (reads_configuration_block(e)) {
            std::lock_guard<std::mutex> hold(configuration_block);
            sqa_host_set_leap_seconds(config.leap_seconds);
            sqa_host_set_server_charset(charset);
            e.invoke(fn, p);
        } else {
            e.invoke(fn, p);
        }
        sqa_host_set_thread_overflow_error(-1);
        sqa_host_set_thread_server_charset(-1);

        if (std::memcmp(state, "38000", 5) == 0) {
            sqlite3_result_error(ctx, message.text, message.length);
            return;
        }
        if (ind < 0) {
            sqlite3_result_null(ctx);
            return;
        }
        auto text_or_blob = [&](const unsigned char* bytes, int n, bool as_text) {
            if (as_text)
                sqlite3_result_text(ctx, reinterpret_cast<const char*>(bytes), n, SQLITE_TRANSIENT);
            else
                sqlite3_result_blob(ctx, bytes, n, SQLITE_TRANSIENT);
        };
        switch (e.result) {
        case vtype::FLOAT: {
            double d;
            std::memcpy(&d, result, 8);
            sqlite3_result_double(ctx, d);
            break;
        }
        case vtype::INTEGER: {
            int32_t x;
            std::memcpy(&x, result, 4);
            sqlite3_result_int(ctx, x);
            break;
        }
        case vtype::DECIMAL: {
            std::string t = decimal_result_text(result);
            sqlite3_result_text(ctx, t.data(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case vtype::DECIMAL1: {
            unsigned digit = result[0] >> 4;
            int v = (result[0] & 0xF) == 0xD ? -int(digit) : int(digit);
            std::string t = std::to_string(v);
            sqlite3_result_text(ctx, t.data(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case vtype::DATE:
        case vtype::TIME: {
            std::string t;
            int n = e.result == vtype::DATE ? 4 : 3;
            for (int i = 0; i < n; ++i) {
                if (e.result == vtype::DATE ? (i >= 2) : (i >= 1))
                    t += e.result == vtype::DATE ? '-' : ':';
                t += char('0' + (result[size_t(i)] >> 4));
                t += char('0' + (result[size_t(i)] & 0xF));
            }
            sqlite3_result_text(ctx, t.data(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case vtype::INTERVAL: sqlite3_result_int64(ctx, interval_result(result)); break;
        case vtype::CHAR: {
            int n = int(result_size);
            bool as_text = !ebcdik && (n != 1 || result[0] < 0x80);
            text_or_blob(result, n, as_text);
            break;
        }
        case vtype::STRING: {
            int16_t n;
            std::memcpy(&n, result + 2, 2);
            if (n < 0) n = 0;
            text_or_blob(result + 4, n, text_source && !ebcdik);
            break;
        }
        case vtype::VARCHAR: {
            uint16_t n;
            std::memcpy(&n, result, 2);
            if (n > result_size - 2) n = uint16_t(result_size - 2);
            bool as_text = seen_string ? text_source && !ebcdik : !ebcdik;
            if (sql == "NUMEDIT") as_text = !ebcdik;
            text_or_blob(result + 2, n, as_text);
            break;
        }
        default: sqlite3_result_null(ctx); break;
        }
    } catch (const call_error& err) {
        sqlite3_result_error(ctx, err.text.data(), int(err.text.size()));
    }
}

// sqafn_config(key [, value]): reads or sets a setting of this connection.
void config_function(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* conn = static_cast<connection*>(sqlite3_user_data(ctx));
    std::string key = argc > 0 && sqlite3_value_text(argv[0])
                          ? reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))
                          : "";
    std::string value = argc > 1 && sqlite3_value_text(argv[1])
                            ? reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))
                            : "";
    settings& s = conn->config;
    auto bad = [&](const std::string& what) {
        std::string t = "sqafn_config: " + what;
        sqlite3_result_error(ctx, t.data(), int(t.size()));
    };
    if (key == "overflow") {
        if (argc > 1) {
            if (value == "error")
                s.overflow_error = true;
            else if (value == "null")
                s.overflow_error = false;
            else
                return bad("overflow is 'error' or 'null'");
        }
        value = s.overflow_error ? "error" : "null";
    } else if (key == "leap_seconds") {
        if (argc > 1) {
            if (value == "on")
                s.leap_seconds = true;
            else if (value == "off")
                s.leap_seconds = false;
            else
                return bad("leap_seconds is 'on' or 'off'");
        }
        value = s.leap_seconds ? "on" : "off";
    } else if (key == "charset") {
        if (argc > 1) {
            if (value == "utf8")
                s.charset = SQA_CHARSET_UTF8;
            else if (value == "sjis")
                s.charset = SQA_CHARSET_SJIS;
            else if (value == "eucjp")
                s.charset = 3;
            else
                return bad("charset is 'utf8', 'sjis' or 'eucjp'");
        }
        value = s.charset == SQA_CHARSET_UTF8   ? "utf8"
                : s.charset == SQA_CHARSET_SJIS ? "sjis"
                                                : "eucjp";
    } else {
        return bad("unknown setting '" + key + "' (overflow, leap_seconds, charset)");
    }
    sqlite3_result_text(ctx, value.data(), int(value.size()), SQLITE_TRANSIENT);
}

void destroy_connection(void* p) { delete static_cast<connection*>(p); }

int register_all(sqlite3* db, char** error)
{
    auto conn = std::make_unique<connection>();
    const auto& all = groups();
    conn->registrations.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) conn->registrations.push_back({conn.get(), int(i)});
    for (size_t i = 0; i < all.size(); ++i) {
        int rc = sqlite3_create_function_v2(
            db, all[i].name.c_str(), all[i].nargs, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
            &conn->registrations[i], call_entry, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (error) *error = sqlite3_mprintf("cannot register %s", all[i].name.c_str());
            return rc;
        }
    }
    connection* raw = conn.release();
    // The settings function owns the connection's state and frees it last.
    sqlite3_create_function_v2(db, "sqafn_config", 1, SQLITE_UTF8, raw, config_function, nullptr,
                               nullptr, nullptr);
    return sqlite3_create_function_v2(db, "sqafn_config", 2, SQLITE_UTF8, raw, config_function,
                                      nullptr, nullptr, destroy_connection);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int sqlite3_sqafnsqlite_init(sqlite3* db, char** error,
                                                                    const sqlite3_api_routines* api)
{
    // Every load hands over the same routines; they are taken once, so that
    // connections opened on several threads at once do not write them together.
    static std::once_flag api_taken;
    std::call_once(api_taken, [api] { SQLITE_EXTENSION_INIT2(api); });
    return register_all(db, error);
}

// The name SQLite tries when the file is loaded without an explicit entry point.
__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                  const sqlite3_api_routines* api)
{
    return sqlite3_sqafnsqlite_init(db, error, api);
}

} // extern "C"

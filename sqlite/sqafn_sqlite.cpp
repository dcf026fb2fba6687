// SQLite loadable extension that serves every function of libsqafn.
//
//   sqlite> .load build/default/sqlite/libsqafn_sqlite.so
//   sqlite> SELECT NUMEDIT(1234.5, '9,999.99'), sqafn_round('2.345', 2);
//
// Each SQL name and argument count becomes one SQLite function that picks the
// entry point by the SQLite types of its arguments; every variant is also
// callable by its suffixed name (LEFTSTR_N, CEIL_D, NUMEDIT_D_EBCDIK). Nothing
// SQLite already has changes: a name the connection already knows (round,
// replace, ltrim) is registered as sqafn_round, sqafn_replace, sqafn_ltrim.
// The entry point sqlite3_sqafn_plain_init registers the plain names over
// SQLite's own functions as well, for applications that call them so.
//
// The extension acts as the host: the overflow policy, leap seconds and the
// server character set are settings of the connection (sqafn_config), applied
// to the calling thread before each call that reads one.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "entry_registry.hpp"
#include "sqahost_control.h"
#include "sqlite_values.hpp"

#ifndef SQAFN_VERSION
#  error "SQAFN_VERSION: the build passes the library's version"
#endif

namespace {

using namespace sqafn_registry;
using namespace sqafn_sqlite;

// What a call reads besides its arguments that a setting of the connection
// decides; a function that reads none is deterministic.
constexpr unsigned reads_a_setting = F_OVERFLOW | F_LEAP | F_CHARSET | F_CONFIG;

// ---- Function groups -----------------------------------------------------------

// The variant forms a generic SQL name dispatches among.
enum form { form_plain, form_c, form_m, form_d, form_f, form_i, form_dt, form_t, form_count };

form form_of(variant v)
{
    switch (v) {
    case variant::none: return form_plain;
    case variant::c: return form_c;
    case variant::m: return form_m;
    case variant::d: return form_d;
    case variant::f: return form_f;
    case variant::i: return form_i;
    case variant::dt: return form_dt;
    case variant::t: return form_t;
    default: return form_count; // reached only by its suffixed name
    }
}

const char* suffix_name(variant v)
{
    switch (v) {
    case variant::none: return "";
    case variant::c: return "_C";
    case variant::c_ebcdik: return "_C_EBCDIK";
    case variant::m: return "_M";
    case variant::c_utf16: return "_C_UTF16";
    case variant::n: return "_N";
    case variant::d: return "_D";
    case variant::f: return "_F";
    case variant::i: return "_I";
    case variant::dt: return "_DT";
    case variant::t: return "_T";
    case variant::ebcdik: return "_EBCDIK";
    case variant::d_ebcdik: return "_D_EBCDIK";
    case variant::f_ebcdik: return "_F_EBCDIK";
    case variant::i_ebcdik: return "_I_EBCDIK";
    }
    return "";
}

// How a generic name picks its entry point from the argument values.
enum class pick {
    only,    // one variant
    plain,   // the ASCII form (ADD_INTERVAL, INTERVAL_DATETIMES)
    text,    // TEXT takes the multibyte form, a BLOB the single-byte one
    named,   // argument 2 names the result type
    widest,  // one form for all arguments, from all of them
    numeric, // INTEGER, REAL or decimal TEXT
};

struct group {
    std::string name; // SQL name, suffixed for a single variant
    const char* sql;  // the function's name in messages
    int nargs = 0;
    bool suffixed = false;
    bool deterministic = true;
    pick how = pick::only;
    std::vector<int> variants;                                // entry indices
    int forms[form_count] = {-1, -1, -1, -1, -1, -1, -1, -1}; // entry of each form
    unsigned float_positions = 0; // arguments the FLOAT form takes as FLOAT
};

pick pick_of(const group& g)
{
    const entry& first = entries[g.variants[0]];
    if (g.variants.size() == 1) return pick::only;
    if (g.forms[form_plain] >= 0) return pick::plain;
    if ((g.forms[form_m] >= 0 || g.forms[form_c] >= 0) && g.forms[form_d] < 0) return pick::text;
    if (first.rule == result_rule::NAMED) return pick::named;
    if (first.rule == result_rule::WIDEST) return pick::widest;
    return pick::numeric;
}

void complete(group& g)
{
    for (int v : g.variants) {
        const entry& e = entries[v];
        if (form_of(e.suffix) != form_count) g.forms[form_of(e.suffix)] = v;
        if (e.flags & reads_a_setting) g.deterministic = false;
    }
    if (g.forms[form_f] >= 0)
        for (int i = 0; i < g.nargs; ++i)
            if (entries[g.forms[form_f]].args[i] == vtype::FLOAT) g.float_positions |= 1u << i;
    g.how = pick_of(g);
}

// The SQL functions to register, built once from the entry-point list.
const std::vector<group>& groups()
{
    static const std::vector<group> all = [] {
        std::vector<group> g;
        for (int i = 0; i < entry_count; ++i) {
            const entry& e = entries[i];
            auto it = std::find_if(g.begin(), g.end(), [&](const group& x) {
                return x.name == e.sql && x.nargs == e.nargs;
            });
            if (it == g.end()) {
                group one;
                one.name = e.sql;
                one.sql = e.sql;
                one.nargs = e.nargs;
                g.push_back(one);
                it = g.end() - 1;
            }
            it->variants.push_back(i);
        }
        for (int i = 0; i < entry_count; ++i) {
            const entry& e = entries[i];
            if (e.suffix == variant::none) continue;
            group one;
            one.name = std::string(e.sql) + suffix_name(e.suffix);
            one.sql = e.sql;
            one.nargs = e.nargs;
            one.suffixed = true;
            one.variants = {i};
            g.push_back(one);
        }
        for (auto& one : g) complete(one);
        return g;
    }();
    return all;
}

// The entry points' addresses in the library this extension is linked
// against, whatever way SQLite loaded the extension; found once.
void* entry_points[entry_count];

void find_entry_points()
{
    Dl_info info;
    void* handle = RTLD_DEFAULT;
    if (dladdr(reinterpret_cast<void*>(&p_f_sqa_fpi), &info) && info.dli_fname)
        if (void* h = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)) handle = h;
    for (int i = 0; i < entry_count; ++i) entry_points[i] = entry_address(entries[i], handle);
}

// ---- Connections -----------------------------------------------------------------

struct settings {
    bool overflow_error = true;
    bool leap_seconds = false;
    unsigned short charset = SQA_CHARSET_UTF8;
};

// Areas for character arguments and results, one set per connection: SQLite
// runs one statement step of a connection at a time, and no call of these
// functions runs another. A string's area has room for the widest defined
// length, but only its head and its bytes are written, as a server would hand
// over a column.
struct call_areas {
    // Each area a multiple of 8 bytes long, so every one starts aligned for its head.
    static constexpr size_t size = (8 + string_defined_length + 7) / 8 * 8;
    alignas(8) unsigned char arg[4][size];
    alignas(8) unsigned char result[size];
};

struct connection;

// What SQLite hands to a function: its group (none for the extension's own
// functions) and its connection. Each registration holds a reference.
struct registration {
    connection* conn;
    const group* fn;
};

struct connection {
    sqlite3* db = nullptr;
    settings config;
    std::unique_ptr<call_areas> areas{new call_areas};
    std::vector<registration> registrations;
    std::vector<const group*> renamed; // generic names SQLite already had
    bool plain_names = false;
    int references = 0;
};

// The connections the extension is registered on, so that a second load
// finds its settings.
std::mutex connections_lock;
std::vector<connection*> connections;

connection* registered_on(sqlite3* db)
{
    std::lock_guard<std::mutex> hold(connections_lock);
    for (connection* c : connections)
        if (c->db == db) return c;
    return nullptr;
}

// The last registration of a connection released (it closes) ends it.
void release(void* p)
{
    connection* conn = static_cast<registration*>(p)->conn;
    std::lock_guard<std::mutex> hold(connections_lock);
    if (--conn->references > 0) return;
    connections.erase(std::remove(connections.begin(), connections.end(), conn), connections.end());
    delete conn;
}

// Entry points that read the host configuration block itself (the leap-second
// flag, the server character set): the block is one per process, so calls of
// connections with different settings take turns.
std::mutex configuration_block;

// ---- Choosing the entry point --------------------------------------------------------

// What choose returns when it has refused the values (the error is set); -1
// means the function has no form for them.
constexpr int values_refused = -2;

int refused(const call_site& site, const char* what)
{
    site.refuse("%s", what);
    return values_refused;
}

// A number for a function with INTEGER, FLOAT and DECIMAL forms: INTEGER takes
// the INTEGER form, REAL the FLOAT form, TEXT the DECIMAL form where there is
// one, else INTEGER for an integer text and FLOAT for any other.
int by_number(const call_site& site, const group& g, const sql_value& v)
{
    switch (v.type) {
    case SQLITE_INTEGER: return g.forms[form_i];
    case SQLITE_FLOAT: return g.forms[form_f];
    case SQLITE_TEXT: {
        if (g.forms[form_d] >= 0) return g.forms[form_d];
        long long x = 0;
        return g.forms[integer_text(v.bytes, x) ? form_i : form_f];
    }
    case SQLITE_NULL: return g.variants[0];
    default: return refused(site, "a BLOB is not a number");
    }
}

// GREATEST and LEAST: INTEGER when all are integers, FLOAT when all are
// numbers, DATE or TIME when all are such texts, DECIMAL when all are numbers
// or decimal texts, character data otherwise or when one is a BLOB.
int by_all(const group& g, int argc, const sql_value* a)
{
    bool all_int = true, all_num = true, all_date = true, all_time = true, all_dec = true;
    for (int i = 0; i < argc; ++i) {
        int k = a[i].type;
        if (k == SQLITE_NULL) continue;
        if (k == SQLITE_BLOB) return g.forms[form_c];
        all_int &= k == SQLITE_INTEGER;
        all_num &= k == SQLITE_INTEGER || k == SQLITE_FLOAT;
        all_date &= has_shape(a[i], date_shape);
        all_time &= has_shape(a[i], time_shape);
        // Numbers of any kind among decimal texts compare as DECIMAL, not as characters.
        decimal_digits d;
        all_dec &= k != SQLITE_TEXT || sqafn_sql::parse_decimal(a[i].bytes, d);
    }
    if (all_int) return g.forms[form_i];
    if (all_num) return g.forms[form_f];
    if (all_date) return g.forms[form_dt];
    if (all_time) return g.forms[form_t];
    if (all_dec) return g.forms[form_d];
    return g.forms[form_c];
}

// STRTONUM: the form argument 2 names or stands for by its own type.
int by_named_type(const call_site& site, const group& g, const sql_value& v, target_type& named)
{
    if (v.type != SQLITE_TEXT) return by_number(site, g, v);
    if (!target_of_text(site, v, named)) return values_refused;
    switch (named.form) {
    case number_form::decimal: return g.forms[form_d];
    case number_form::floating: return g.forms[form_f];
    default: return g.forms[form_i];
    }
}

// The entry point a name stands for, given its argument values.
int choose(const call_site& site, const group& g, int argc, const sql_value* a, target_type& named)
{
    int index = -1;
    switch (g.how) {
    case pick::only: return g.variants[0];
    case pick::plain: return g.forms[form_plain];
    case pick::text: {
        int m = g.forms[form_m];
        return (argc && a[0].type == SQLITE_BLOB) || m < 0 ? g.forms[form_c] : m;
    }
    case pick::named: index = by_named_type(site, g, a[1], named); break;
    case pick::widest: index = by_all(g, argc, a); break;
    case pick::numeric: {
        // A REAL where the FLOAT form takes a FLOAT makes it that form, so that
        // POWER(2, 0.5) is a square root.
        for (int i = 0; i < argc; ++i)
            if ((g.float_positions >> i & 1) && a[i].type == SQLITE_FLOAT) return g.forms[form_f];
        index = by_number(site, g, a[0]);
        break;
    }
    }
    return index;
}

// ---- Calling -------------------------------------------------------------------------

// The arguments in the library's layouts, and what the result layout needs to
// know of them.
struct arguments {
    alignas(8) unsigned char small[4][24]; // numbers, DECIMAL, DATE, TIME, interval
    void* at[4] = {};
    sqa_ind ind[4] = {};
    bool text_source = false; // the first string argument is TEXT (UTF-8), not a BLOB
    bool seen_string = false;
    int first_precision = 0, first_scale = 0; // the first argument's DECIMAL
    int widest_integer = 0, widest_scale = 0; // over all DECIMAL arguments
};

bool lay_out_arguments(const call_site& site, const entry& e, const sql_value* a, call_areas& areas,
                       arguments& args)
{
    for (int i = 0; i < e.nargs; ++i) {
        const sql_value& v = a[i];
        int ordinal = i + 1;
        vtype t = e.args[i];
        bool is_string = t == vtype::STRING || t == vtype::VARCHAR;
        args.at[i] = is_string ? areas.arg[i] : args.small[i];
        if (v.type == SQLITE_NULL) {
            args.ind[i] = -1;
            if (is_string)
                put_string(site, areas.arg[i], "", ordinal, t == vtype::STRING);
            else
                std::memset(args.small[i], 0, 8); // a zero head: DECIMAL(0,0)
            continue;
        }
        unsigned char* small = args.small[i];
        switch (t) {
        case vtype::FLOAT: {
            double d = 0;
            if (!as_double(site, v, ordinal, d)) return false;
            std::memcpy(small, &d, sizeof d);
            break;
        }
        case vtype::INTEGER: {
            int32_t x = 0;
            if (!as_int32(site, v, ordinal, x)) return false;
            std::memcpy(small, &x, sizeof x);
            break;
        }
        case vtype::DECIMAL: {
            decimal_digits d;
            if (!as_decimal(site, v, ordinal, d)) return false;
            sqafn_sql::pack_decimal_into(d.negative, d.view(), d.scale, d.count, d.scale, small);
            args.widest_scale = std::max(args.widest_scale, d.scale);
            args.widest_integer = std::max(args.widest_integer, d.count - d.scale);
            if (i == 0) {
                args.first_precision = d.count;
                args.first_scale = d.scale;
            }
            break;
        }
        case vtype::DATE:
        case vtype::TIME:
            if (!as_date_or_time(site, v, ordinal, t == vtype::DATE, small)) return false;
            break;
        case vtype::INTERVAL:
            if (!as_interval(site, v, ordinal, small)) return false;
            break;
        case vtype::STRING:
        case vtype::VARCHAR:
            if (!args.seen_string) args.text_source = v.type != SQLITE_BLOB;
            args.seen_string = true;
            if (!put_string(site, areas.arg[i], v.characters(), ordinal, t == vtype::STRING))
                return false;
            break;
        default: std::memset(small, 0, 8); break; // an argument the entry point does not read
        }
    }
    return true;
}

// The precision and scale of a DECIMAL result.
bool decimal_result_head(const call_site& site, const entry& e, const sql_value* a,
                         const arguments& args, target_type named, bool named_read,
                         unsigned char* result)
{
    int p = args.first_precision, s = args.first_scale;
    if (e.rule == result_rule::WIDEST) {
        s = args.widest_scale;
        p = args.widest_integer + args.widest_scale;
    } else if (e.rule == result_rule::NAMED) {
        if (!named_read) {
            const sql_value& v = a[1];
            if (v.type == SQLITE_TEXT) {
                if (!target_of_text(site, v, named)) return false;
            } else if (v.type == SQLITE_NULL) {
                named = {number_form::decimal, 1, 0};
            } else {
                decimal_digits d;
                if (!as_decimal(site, v, 2, d)) return false;
                named = {number_form::decimal, d.count, d.scale};
            }
        }
        p = named.precision;
        s = named.scale;
    }
    if (p < 1) p = 1;
    if (p > 38) return site.refuse("the result would need more than 38 digits");
    result[0] = static_cast<unsigned char>(p);
    result[1] = static_cast<unsigned char>(s);
    return true;
}

// The result area, with its head where the layout has one; its usable size.
bool lay_out_result(const call_site& site, const entry& e, const sql_value* a,
                    const arguments& args, const target_type& named, bool named_read,
                    unsigned char* result, size_t& size)
{
    std::memset(result, 0, 32);
    size = 8;
    switch (e.result) {
    case vtype::INTEGER:
    case vtype::DATE: size = 4; break;
    case vtype::TIME: size = 3; break;
    case vtype::DECIMAL1: size = 1; break;
    case vtype::CHAR: size = e.rule == result_rule::CHAR1 ? 1 : SQA_TIMESTAMP_LENGTH; break;
    case vtype::STRING: {
        size = 4 + size_t(string_defined_length);
        int16_t d = string_defined_length;
        std::memcpy(result, &d, 2);
        break;
    }
    case vtype::VARCHAR:
        size = 2 + size_t(e.rule == result_rule::LONG ? SQA_LONG_RESULT_CAPACITY
                                                      : string_defined_length);
        break;
    case vtype::DECIMAL:
        if (!decimal_result_head(site, e, a, args, named, named_read, result)) return false;
        size = 2 + size_t(result[0] / 2 + 1);
        break;
    default: break;
    }
    return true;
}

void result_bytes(sqlite3_context* ctx, const unsigned char* bytes, int n, bool as_text)
{
    if (as_text)
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(bytes), n, SQLITE_TRANSIENT);
    else
        sqlite3_result_blob(ctx, bytes, n, SQLITE_TRANSIENT);
}

// The result as an SQLite value: numbers as numbers, DECIMAL, DATE and TIME
// as text, character data as TEXT where it came from TEXT, else as a BLOB.
void return_result(sqlite3_context* ctx, const entry& e, const arguments& args,
                   const unsigned char* result, size_t size)
{
    bool ebcdik = is_ebcdik(e.suffix);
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
        char t[sqafn_sql::decimal_text_capacity];
        sqlite3_result_text(ctx, t, sqafn_sql::decimal_text_into(result, t), SQLITE_TRANSIENT);
        break;
    }
    case vtype::DECIMAL1: {
        char t[4];
        sqlite3_result_text(ctx, t,
                            std::snprintf(t, sizeof t, "%d", sqafn_sql::decimal1_value(result[0])),
                            SQLITE_TRANSIENT);
        break;
    }
    case vtype::DATE:
    case vtype::TIME: {
        bool date = e.result == vtype::DATE;
        char t[10];
        int n = 0;
        for (int i = 0; i < (date ? 4 : 3); ++i) {
            if (date ? i >= 2 : i >= 1) t[n++] = date ? '-' : ':';
            t[n++] = char('0' + (result[i] >> 4));
            t[n++] = char('0' + (result[i] & 0xF));
        }
        sqlite3_result_text(ctx, t, n, SQLITE_TRANSIENT);
        break;
    }
    case vtype::INTERVAL: sqlite3_result_int64(ctx, sqafn_sql::interval_result(result)); break;
    case vtype::CHAR: {
        int n = int(size);
        result_bytes(ctx, result, n, !ebcdik && (n != 1 || result[0] < 0x80));
        break;
    }
    case vtype::STRING: {
        int16_t n;
        std::memcpy(&n, result + 2, 2);
        result_bytes(ctx, result + 4, n < 0 ? 0 : n, args.text_source && !ebcdik);
        break;
    }
    case vtype::VARCHAR: {
        uint16_t n;
        std::memcpy(&n, result, 2);
        if (n > size - 2) n = uint16_t(size - 2);
        // NUMEDIT makes its text from a number; the others return what they were given.
        bool as_text =
            e.fam == family::numedit || !args.seen_string ? !ebcdik : args.text_source && !ebcdik;
        result_bytes(ctx, result + 2, n, as_text);
        break;
    }
    default: sqlite3_result_null(ctx); break;
    }
}

void call_entry(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto& reg = *static_cast<const registration*>(sqlite3_user_data(ctx));
    const group& g = *reg.fn;
    connection& conn = *reg.conn;
    call_site site{ctx, g.sql};

    sql_value a[4];
    for (int i = 0; i < argc && i < 4; ++i) a[i] = read_value(argv[i]);
    target_type named;
    int index = choose(site, g, argc, a, named);
    if (index == values_refused) return;
    if (index < 0) {
        site.refuse("no form for these argument types");
        return;
    }
    bool named_read = g.how == pick::named && a[1].type == SQLITE_TEXT;
    const entry& e = entries[index];
    void* fn = entry_points[index];
    if (!fn) {
        site.refuse("not available in this build of the library");
        return;
    }

    call_areas& areas = *conn.areas;
    arguments args;
    if (!lay_out_arguments(site, e, a, areas, args)) return;
    unsigned char* result = areas.result;
    size_t size = 0;
    if (!lay_out_result(site, e, a, args, named, named_read, result, size)) return;

    sqa_ind ind = 0;
    char state[5];
    sqa_message message;
    void* p[14];
    int k = 0;
    for (int i = 0; i < e.nargs; ++i) p[k++] = args.at[i];
    p[k++] = result;
    for (int i = 0; i < e.nargs; ++i) p[k++] = &args.ind[i];
    p[k++] = &ind;
    p[k++] = state;
    p[k++] = nullptr;
    p[k++] = nullptr;
    p[k++] = &message;

    // The connection's settings, for this thread, where the call reads them;
    // TEXT is always UTF-8.
    const settings& config = conn.config;
    unsigned short charset = args.text_source ? SQA_CHARSET_UTF8 : config.charset;
    if (e.flags & F_OVERFLOW) sqa_host_set_thread_overflow_error(config.overflow_error);
    if (e.flags & F_CHARSET) sqa_host_set_thread_server_charset(charset);
    if (e.flags & (F_CONFIG | F_LEAP)) {
        std::lock_guard<std::mutex> hold(configuration_block);
        sqa_host_set_leap_seconds(config.leap_seconds);
        sqa_host_set_server_charset(charset);
        e.invoke(fn, p);
    } else {
        e.invoke(fn, p);
    }

    if (std::memcmp(state, "38000", 5) == 0)
        sqlite3_result_error(ctx, message.text, message.length);
    else if (ind < 0)
        sqlite3_result_null(ctx);
    else
        return_result(ctx, e, args, result, size);
}

// ---- The extension's own functions ------------------------------------------------------

std::string_view text_of(sqlite3_value* v)
{
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return {p ? p : "", size_t(sqlite3_value_bytes(v))};
}

struct choice {
    std::string_view name;
    int value;
};

const choice overflow_choices[] = {{"error", 1}, {"null", 0}};
const choice leap_choices[] = {{"off", 0}, {"on", 1}};
const choice charset_choices[] = {
    {"utf8", SQA_CHARSET_UTF8}, {"sjis", SQA_CHARSET_SJIS}, {"eucjp", 3}};

std::string_view name_of(const choice* choices, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (choices[i].value == value) return choices[i].name;
    return choices[count - 1].name;
}

// The connection's settings as text: overflow=error, leap_seconds=off, charset=utf8.
std::string describe(const settings& s)
{
    std::string t = "overflow=";
    t += name_of(overflow_choices, 2, s.overflow_error ? 1 : 0);
    t += ", leap_seconds=";
    t += name_of(leap_choices, 2, s.leap_seconds ? 1 : 0);
    t += ", charset=";
    t += name_of(charset_choices, 3, s.charset); // any other code is EUC-JP
    return t;
}

// At most a short prefix of a text the user gave, cut between UTF-8 characters
// and with control characters shown as '?', for an error message.
std::string quoted_prefix(std::string_view t)
{
    constexpr size_t most = 32;
    std::string out = "'";
    size_t n = t.size() <= most ? t.size() : most;
    while (n < t.size() && n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    for (size_t i = 0; i < n; ++i) out += static_cast<unsigned char>(t[i]) < 0x20 ? '?' : t[i];
    out += n < t.size() ? "'..." : "'";
    return out;
}

// sqafn_config(key [, value]) reads or sets a setting of this connection;
// sqafn_config() shows them all. Keys and values compare by their full length.
void config_function(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    settings& s = static_cast<registration*>(sqlite3_user_data(ctx))->conn->config;
    auto bad = [&](const std::string& what) {
        std::string t = "sqafn_config: " + what;
        sqlite3_result_error(ctx, t.data(), int(t.size()));
    };
    if (argc == 0) {
        std::string t = describe(s);
        sqlite3_result_text(ctx, t.data(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    std::string_view key = text_of(argv[0]);
    std::string_view value = argc > 1 ? text_of(argv[1]) : std::string_view();
    struct known {
        std::string_view key;
        const choice* choices;
        int count;
        const char* expected;
    };
    const known keys[] = {
        {"overflow", overflow_choices, 2, "overflow is 'error' or 'null'"},
        {"leap_seconds", leap_choices, 2, "leap_seconds is 'on' or 'off'"},
        {"charset", charset_choices, 3, "charset is 'utf8', 'sjis' or 'eucjp'"},
    };
    int which = 0;
    while (which < 3 && keys[which].key != key) ++which;
    if (which == 3)
        return bad("unknown setting " + quoted_prefix(key) + " (overflow, leap_seconds, charset)");
    const known& k = keys[which];
    if (argc > 1) {
        int c = 0;
        while (c < k.count && k.choices[c].name != value) ++c;
        if (c == k.count) return bad(k.expected);
        int v = k.choices[c].value;
        if (which == 0) s.overflow_error = v != 0;
        if (which == 1) s.leap_seconds = v != 0;
        if (which == 2) s.charset = static_cast<unsigned short>(v);
    }
    int current = which == 0 ? int(s.overflow_error) : which == 1 ? int(s.leap_seconds) : s.charset;
    std::string_view name = name_of(k.choices, k.count, current);
    sqlite3_result_text(ctx, name.data(), int(name.size()), SQLITE_TRANSIENT);
}

// sqafn_version(): the version of libsqafn this extension was built with.
void version_function(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_text(ctx, SQAFN_VERSION, -1, SQLITE_STATIC);
}

// ---- Registration --------------------------------------------------------------------------

// The names of the functions the connection already has, in lower case.
bool existing_functions(sqlite3* db, std::vector<std::string>& names, char** error)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT DISTINCT lower(name) FROM pragma_function_list", -1, &st,
                           nullptr) != SQLITE_OK) {
        if (error)
            *error = sqlite3_mprintf("sqafn: cannot list the connection's functions "
                                     "(pragma_function_list): %s",
                                     sqlite3_errmsg(db));
        return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* n = sqlite3_column_text(st, 0))
            names.emplace_back(reinterpret_cast<const char*>(n));
    sqlite3_finalize(st);
    return true;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool statement_running(sqlite3* db)
{
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        if (sqlite3_stmt_busy(st)) return true;
    return false;
}

int add_function(connection* conn, const char* name, int nargs, int flags, const group* fn,
                 void (*body)(sqlite3_context*, int, sqlite3_value**), char** error)
{
    conn->registrations.push_back({conn, fn});
    ++conn->references;
    int rc =
        sqlite3_create_function_v2(conn->db, name, nargs, SQLITE_UTF8 | flags,
                                   &conn->registrations.back(), body, nullptr, nullptr, release);
    if (rc != SQLITE_OK && error)
        *error = sqlite3_mprintf("sqafn: cannot register %s: %s", name, sqlite3_errmsg(conn->db));
    return rc;
}

int flags_of(const group& g)
{
    return SQLITE_INNOCUOUS | (g.deterministic ? SQLITE_DETERMINISTIC : 0);
}

// Every function under its name, or under sqafn_<name> where the connection
// already has that name; the extension's own functions.
int register_functions(sqlite3* db, char** error)
{
    std::vector<std::string> taken;
    if (!existing_functions(db, taken, error)) return SQLITE_ERROR;
    auto has = [&](const std::string& name) {
        return std::find(taken.begin(), taken.end(), name) != taken.end();
    };
    if (has("sqafn_version")) {
        if (error)
            *error = sqlite3_mprintf(
                "sqafn: another copy of the extension is already loaded on this connection");
        return SQLITE_ERROR;
    }
    const auto& all = groups();
    auto* conn = new connection;
    conn->db = db;
    // Room for every registration, so that the addresses SQLite keeps stay put.
    conn->registrations.reserve(2 * all.size() + 8);
    {
        std::lock_guard<std::mutex> hold(connections_lock);
        connections.push_back(conn);
    }
    ++conn->references; // held until the registrations are made
    int rc = SQLITE_OK;
    for (const group& g : all) {
        std::string name = g.name;
        if (!g.suffixed && has(lower(g.name))) {
            name = "sqafn_" + lower(g.name);
            conn->renamed.push_back(&g);
        }
        rc = add_function(conn, name.c_str(), g.nargs, flags_of(g), &g, call_entry, error);
        if (rc != SQLITE_OK) break;
    }
    for (int nargs = 0; nargs <= 2 && rc == SQLITE_OK; ++nargs)
        rc = add_function(conn, "sqafn_config", nargs, SQLITE_DIRECTONLY, nullptr, config_function,
                          error);
    if (rc == SQLITE_OK)
        rc = add_function(conn, "sqafn_version", 0, SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                          nullptr, version_function, error);
    registration hold_until_now{conn, nullptr};
    release(&hold_until_now);
    return rc;
}

// The plain names over SQLite's own functions. SQLite refuses to replace a
// function while a statement runs (SELECT load_extension(...)), so that is
// checked first and nothing is registered then.
int register_plain_names(connection* conn, char** error)
{
    if (conn->plain_names || conn->renamed.empty()) return SQLITE_OK;
    if (statement_running(conn->db)) {
        if (error)
            *error = sqlite3_mprintf(
                "sqafn: the plain names (%s, ...) replace SQLite's own functions, which SQLite "
                "refuses while a statement runs; load sqlite3_sqafn_plain_init with .load FILE "
                "sqlite3_sqafn_plain_init or sqlite3_load_extension() before running statements",
                conn->renamed.front()->name.c_str());
        return SQLITE_ERROR;
    }
    for (const group* g : conn->renamed) {
        int rc = add_function(conn, g->name.c_str(), g->nargs, flags_of(*g), g, call_entry, error);
        if (rc != SQLITE_OK) return rc;
    }
    conn->plain_names = true;
    return SQLITE_OK;
}

// Keeps this library loaded once it has served a connection: SQLite closes an
// extension's library with its connection or after a failed load, while
// functions registered elsewhere, or the automatic registration, still point
// into it.
void stay_loaded()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&find_entry_points), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NODELETE);
}

enum class names { prefixed, plain };

int start(sqlite3* db, char** error, const sqlite3_api_routines* api, names which)
{
    // Every load hands over the same routines; they are taken once, so that
    // connections opened on several threads at once do not write them together.
    static std::once_flag once;
    std::call_once(once, [api] {
        SQLITE_EXTENSION_INIT2(api);
        find_entry_points();
        stay_loaded();
    });
    // A second load on the same connection keeps its functions and settings.
    connection* conn = registered_on(db);
    if (!conn) {
        if (which == names::plain && statement_running(db)) {
            if (error)
                *error = sqlite3_mprintf(
                    "sqafn: sqlite3_sqafn_plain_init replaces SQLite's own functions, which "
                    "SQLite refuses while a statement runs; load it with .load FILE "
                    "sqlite3_sqafn_plain_init or sqlite3_load_extension() before running "
                    "statements");
            return SQLITE_ERROR;
        }
        int rc = register_functions(db, error);
        if (rc != SQLITE_OK) return rc;
        conn = registered_on(db);
    }
    if (which == names::plain) return register_plain_names(conn, error);
    return SQLITE_OK;
}

int start_prefixed(sqlite3* db, char** error, const sqlite3_api_routines* api)
{
    return start(db, error, api, names::prefixed);
}

} // namespace

extern "C" {

// The entry point SQLite derives from the file name: every function, under
// sqafn_<name> where SQLite already has the name.
__attribute__((visibility("default"))) int sqlite3_sqafnsqlite_init(sqlite3* db, char** error,
                                                                    const sqlite3_api_routines* api)
{
    return start(db, error, api, names::prefixed);
}

// The name SQLite tries when it finds no entry point named after the file.
__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                  const sqlite3_api_routines* api)
{
    return start(db, error, api, names::prefixed);
}

// Also the plain names over SQLite's own functions (ROUND, REPLACE, LTRIM, ...),
// for applications whose queries call them so: .load FILE sqlite3_sqafn_plain_init,
// or sqlite3_load_extension() before any statement runs.
__attribute__((visibility("default"))) int sqlite3_sqafn_plain_init(sqlite3* db, char** error,
                                                                    const sqlite3_api_routines* api)
{
    return start(db, error, api, names::plain);
}

// This connection and every connection the process opens after it, as the
// default entry point registers them (the shell's .open keeps the functions).
__attribute__((visibility("default"))) int sqlite3_sqafn_auto_init(sqlite3* db, char** error,
                                                                   const sqlite3_api_routines* api)
{
    int rc = start(db, error, api, names::prefixed);
    if (rc == SQLITE_OK)
        rc = sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(start_prefixed));
    return rc;
}

} // extern "C"

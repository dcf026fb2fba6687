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
// to the calling thread before each call that reads one, where they differ
// from what the thread has.
//
// A call whose values need no conversion (character data, numbers of the
// argument's kind, DATE and TIME texts) goes straight: code made from the
// entry-point list for each entry point reads the values into its areas,
// calls it through its own type and returns its answer; LEFTSTR, POSSTR and
// LTRIMS lay out only the part of a long first argument that their answer
// needs (part_read.hpp). Every other call reads, converts or refuses its
// values in the general path, which lays out every value whole.
//
// Dispatch, in this order:
//   1. The SQLite types of the arguments pick the entry point where they can
//      (choice_by_types, the one rule of both paths): a name with one variant
//      takes it; a name of character data takes the multibyte form for a
//      TEXT first argument and the single-byte one for a BLOB; a number takes
//      the INTEGER form for an INTEGER and the FLOAT form for a REAL, and the
//      FLOAT form wherever a REAL meets a FLOAT argument.
//   2. Where they cannot, the values pick (choose): a decimal text the
//      DECIMAL form, an integer beyond 32 bits the DECIMAL form, STRTONUM's
//      type name (named_choice, kept beside a constant name for the statement
//      and offered again on every other row of a column of one name),
//      GREATEST's and LEAST's values all together (by_all).
//   3. The straight path (straight::call_entry) takes the entry point the
//      registration holds as likeliest when the first argument's type picks
//      it; any value it does not take (a NULL, a text to convert, an odd
//      length for the 2-byte forms) goes to the general path (general_call),
//      which reads, converts or refuses every value and picks by 1 and 2.
// Invariants: both paths pick the same entry point for the same values and
// give the same answer; a name is deterministic exactly where no setting can
// change what the entry points it can reach give (settings_reached). Tests:
// dispatch_test (every name and every combination of SQLite argument types
// through both paths, and the entry point each picks), sqlite_test's
// rows_of_mixed_kinds_give_what_each_call_gives_alone and
// strtonum_keeps_the_form_of_each_statements_type_name (the straight and the
// general path, and the kept form, row after row),
// a_name_is_deterministic_exactly_where_no_setting_changes_its_calls, and
// static_link_test's interleaved_statements_give_what_each_call_gives_alone.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "entry_registry.hpp"
#include "sqahost_control.h"
#include "call_builder.hpp"
#include "name_forms.hpp"
#include "part_read.hpp"
#include "setting_words.hpp"
#include "sqlite_values.hpp"

#ifndef SQAFN_VERSION
#  error "SQAFN_VERSION: the build passes the library's version"
#endif

namespace {

using namespace sqafn_registry;
using namespace sqafn_sqlite;

// The SQLite routines of the common case, copied once out of the table SQLite
// hands over: each call is then one indirect call, not a load of the table
// and a call through it.
// clang-format off
#define SQA_COMMON_ROUTINES(X)                                                      \
    X(user_data) X(value_type) X(value_double) X(value_int64) X(value_text)         \
    X(value_blob) X(value_bytes) X(result_text) X(result_blob) X(result_double)     \
    X(result_int) X(result_null) X(result_error) X(get_auxdata)
// clang-format on
struct common_routines {
#define SQA_ROUTINE(name) decltype(sqlite3_api->name) name;
    SQA_COMMON_ROUTINES(SQA_ROUTINE)
#undef SQA_ROUTINE
};
constinit common_routines sqlite_calls{};

void copy_common_routines(const sqlite3_api_routines& api)
{
#define SQA_ROUTINE(name) sqlite_calls.name = api.name;
    SQA_COMMON_ROUTINES(SQA_ROUTINE)
#undef SQA_ROUTINE
}

// ---- Function groups -----------------------------------------------------------

// A registered SQL function: a name, its forms (name_forms.hpp) and what the
// dispatch needs of them.
struct group : name_forms {
    std::string name; // SQL name, suffixed for a single variant
    const char* sql;  // the function's name in messages
    bool suffixed = false;
    bool deterministic = true;
    unsigned float_positions = 0; // arguments the FLOAT form takes as FLOAT
    // The entry point by the SQLite type of the first argument where the types
    // decide it, else -1; and the arguments where a REAL picks the FLOAT form.
    int by_first_type[8];
    unsigned real_picks_float = 0;
};

// The entry point of a name for the SQLite type of its first argument alone;
// -1 where the values decide (or refuse) it.
int choice_by_first_type(const group& g, int type)
{
    switch (g.how) {
    case pick::only: return g.variants[0];
    case pick::plain: return g.forms[form_plain];
    case pick::text: {
        int m = g.forms[form_m];
        return (g.nargs && type == SQLITE_BLOB) || m < 0 ? g.forms[form_c] : m;
    }
    case pick::numeric:
        return type == SQLITE_INTEGER ? g.forms[form_i]
               : type == SQLITE_FLOAT ? g.forms[form_f]
                                      : -1;
    default: return -1;
    }
}

void complete(group& g)
{
    g.sort_forms();
    if (g.forms[form_f] >= 0)
        for (int i = 0; i < g.nargs; ++i)
            if (entries[g.forms[form_f]].args[i] == vtype::FLOAT) g.float_positions |= 1u << i;
    g.deterministic = g.settings_reached() == 0;
    for (int type = 0; type < 8; ++type) g.by_first_type[type] = choice_by_first_type(g, type);
    // The first argument's type alone already picks the FLOAT form for a REAL.
    if (g.how == pick::numeric) g.real_picks_float = g.float_positions & ~1u;
}

// The SQLite type of argument i among the packed types of a call (3 bits each).
constexpr int type_at(unsigned types, size_t i) { return int(types >> (3 * i) & 7); }

// Bit i set where argument i is a REAL.
template <int N>
__attribute__((always_inline)) inline unsigned reals_among(unsigned types)
{
    unsigned reals = 0;
    for (int i = 0; i < N; ++i) reals |= unsigned(type_at(types, size_t(i)) == SQLITE_FLOAT) << i;
    return reals;
}

// The entry point a name's argument types pick, -1 where the values decide:
// the one rule of both paths. A REAL where the FLOAT form takes a FLOAT makes
// it that form, so that POWER(2, 0.5) is a square root; the first argument's
// type picks by the table complete() made from choice_by_first_type.
template <int N>
__attribute__((always_inline)) inline int choice_by_types(const group& g, unsigned types)
{
    int index = g.by_first_type[type_at(types, 0)];
    if (N > 1 && (g.real_picks_float & reals_among<N>(types))) index = g.forms[form_f];
    return index;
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
            one.name = std::string(e.sql) + "_";
            for (char c : variant_name(e.suffix))
                one.name += char(std::toupper(static_cast<unsigned char>(c)));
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

void find_entry_points() { find_linked_entry_points(entry_points); }

// ---- Connections -----------------------------------------------------------------

struct settings {
    bool overflow_error = true;
    bool leap_seconds = false;
    unsigned short charset = SQA_CHARSET_UTF8;
};

// The character areas of a call, one set per connection: SQLite runs one
// statement step of a connection at a time, and no call of these functions
// runs another.
using sqafn_registry::call_workspace;

struct connection;

// What SQLite hands to a function: its group (none for the extension's own
// functions) and its connection. Each registration holds a reference.
struct registration {
    connection* conn;
    const group* fn;
    int index; // the entry point the name's calls likely take, or -1
    // What the common case of that entry point reads at once: its address,
    // the connection's workspace, and the SQLite types of argument 1 that
    // pick it whatever the other arguments are, and that it takes (bit t for
    // type t).
    void* address = nullptr;
    call_workspace* workspace = nullptr;
    unsigned first_types = 0;
};

struct connection {
    sqlite3* db = nullptr;
    settings config;
    std::unique_ptr<call_workspace> workspace{new call_workspace};
    std::vector<registration> registrations;
    std::vector<const group*> renamed; // generic names SQLite already had
    // The last type name STRTONUM's second argument gave that picks a kept
    // form, and that form: a column of one type name is read once.
    struct {
        const group* fn = nullptr;
        char text[32];
        size_t length = 0;
        int index = -1;
        // Whether the last call that found this name here offered its form
        // to SQLite to keep (named_choice).
        bool offered = false;
    } last_named;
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
// connections with different settings take turns. It is held for one call of
// the library at a time, so a thread that finds it held waits by yielding.
class spin_lock {
public:
    void lock()
    {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};
spin_lock configuration_block;

// ---- Choosing the entry point --------------------------------------------------------

// What choose returns when it has refused the values (the error is set); -1
// means the function has no form for them.
constexpr int values_refused = -2;

int refused(const call_context& site, const char* what)
{
    site.refuse("%s", what);
    return values_refused;
}

// A number for a function with INTEGER, FLOAT and DECIMAL forms: INTEGER takes
// the INTEGER form, REAL the FLOAT form, TEXT the DECIMAL form where there is
// one, else INTEGER for an integer text and FLOAT for any other.
int by_number(const call_context& site, const group& g, const sql_value& v)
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

// Whether a value is an INTEGER outside the range of the INTEGER form.
bool beyond_32_bits(const sql_value& v)
{
    return v.type == SQLITE_INTEGER && (v.integer < INT32_MIN || v.integer > INT32_MAX);
}

// GREATEST and LEAST: INTEGER when all are integers, FLOAT when all are
// numbers, DATE or TIME when all are such texts, DECIMAL when all are numbers
// or decimal texts, character data otherwise or when one is a BLOB. An
// integer beyond 32 bits counts as its text does, a decimal number.
int by_all(const group& g, int argc, const sql_value* a)
{
    bool all_int = true, all_num = true, all_date = true, all_time = true, all_dec = true;
    for (int i = 0; i < argc; ++i) {
        int k = a[i].type;
        if (k == SQLITE_NULL) continue;
        if (k == SQLITE_BLOB) return g.forms[form_c];
        bool integer = k == SQLITE_INTEGER && !beyond_32_bits(a[i]);
        all_int &= integer;
        all_num &= integer || k == SQLITE_FLOAT;
        all_date &= has_shape(a[i], date_shape);
        all_time &= has_shape(a[i], time_shape);
        // Numbers of any kind among decimal texts compare as DECIMAL, not as characters.
        sqa_decimal_text d;
        all_dec &= k != SQLITE_TEXT || sqa_decimal_parse(a[i].bytes.data(), a[i].bytes.size(), &d);
    }
    if (all_int) return g.forms[form_i];
    if (all_num) return g.forms[form_f];
    if (all_date) return g.forms[form_dt];
    if (all_time) return g.forms[form_t];
    if (all_dec) return g.forms[form_d];
    return g.forms[form_c];
}

// STRTONUM: the form argument 2 names or stands for by its own type.
int by_named_type(const call_context& site, const group& g, const sql_value& v, target_type& named)
{
    if (v.type != SQLITE_TEXT) return by_number(site, g, v);
    if (!target_of_text(site, v, named)) return values_refused;
    switch (named.form) {
    case number_form::decimal: return g.forms[form_d];
    case number_form::floating: return g.forms[form_f];
    default: return g.forms[form_i];
    }
}

// The entry point a name stands for, given its argument values: the one
// their SQLite types pick, as in the straight path (choice_by_types), else
// the one their values pick.
int choose(const call_context& site, const group& g, int argc, const sql_value* a, target_type& named)
{
    unsigned types = 0;
    for (int i = 0; i < argc && i < 4; ++i) types |= unsigned(a[i].type) << (3 * i);
    int by_types = choice_by_types<4>(g, types);
    switch (g.how) {
    case pick::named: return by_named_type(site, g, a[1], named);
    case pick::widest: return by_all(g, argc, a);
    case pick::numeric:
        // An integer beyond 32 bits is exact in the DECIMAL form, as its text,
        // unless a REAL picks the FLOAT form.
        if (by_types != g.forms[form_f] && beyond_32_bits(a[0]) && g.forms[form_d] >= 0)
            return g.forms[form_d];
        return by_types >= 0 ? by_types : by_number(site, g, a[0]);
    default: return by_types;
    }
}

// ---- Calling -------------------------------------------------------------------------

// The national and UTF-16 forms read their character data in 2-byte units.
constexpr bool in_byte_pairs(variant v) { return v == variant::n || v == variant::c_utf16; }

// What the result needs to know of the arguments: whether character data came
// as TEXT (UTF-8) or as a BLOB.
struct argument_kinds {
    bool text_source = false; // the first string argument is TEXT, not a BLOB
    bool seen_string = false;
    // Argument 1 where only a part of it was laid out (part_read): its bytes
    // as SQLite holds them, and how many of them the area holds.
    const char* whole = nullptr;
    size_t whole_length = 0, laid_out = 0;
};

bool set_arguments(const call_context& site, call& c, const sql_value* a, argument_kinds& kinds)
{
    const entry& e = c.target();
    for (int i = 0; i < e.nargs; ++i) {
        const sql_value& v = a[i];
        vtype t = e.args[i];
        if (v.type == SQLITE_NULL) {
            c.set_null(i);
            continue;
        }
        bool ok = true;
        switch (t) {
        case vtype::FLOAT: ok = set_float(site, c, i, v); break;
        case vtype::INTEGER: ok = set_integer(site, c, i, v); break;
        case vtype::DECIMAL: ok = set_decimal(site, c, i, v); break;
        case vtype::DATE:
        case vtype::TIME: ok = set_date_or_time(site, c, i, v, t == vtype::DATE); break;
        case vtype::INTERVAL: ok = set_interval(site, c, i, v); break;
        case vtype::STRING:
        case vtype::VARCHAR:
            if (!kinds.seen_string) kinds.text_source = v.type != SQLITE_BLOB;
            kinds.seen_string = true;
            if (in_byte_pairs(e.suffix) && v.characters().size() % 2)
                return site.refuse("argument %d has an odd number of bytes, not whole 2-byte units",
                                   i + 1);
            ok = set_string(site, c, i, v.characters());
            break;
        default: break; // an argument the entry point does not read stays zero
        }
        if (!ok) return false;
    }
    return true;
}

// The precision and scale argument 2 names for a DECIMAL result of the NAMED
// rule: a type name or a number written in them (NULL: DECIMAL(1,0)).
bool name_decimal_result(const call_context& site, call& c, const sql_value& v, target_type named,
                         bool named_read)
{
    if (!named_read) {
        if (v.type == SQLITE_TEXT) {
            if (!target_of_text(site, v, named)) return false;
        } else if (v.type == SQLITE_NULL) {
            named = {number_form::decimal, 1, 0};
        } else if (!decimal_layout_of(site, v, 2, named.precision, named.scale)) {
            return false;
        }
    }
    c.name_result(named.precision, named.scale);
    return true;
}

__attribute__((always_inline)) inline void result_bytes(sqlite3_context* ctx,
                                                        std::string_view bytes, bool as_text)
{
    if (as_text)
        sqlite_calls.result_text(ctx, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite_calls.result_blob(ctx, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Character data of a result is TEXT where the call's own character data came
// as TEXT (NUMEDIT makes its text from a number), else a BLOB; EBCDIK bytes
// are always a BLOB.
constexpr bool result_is_text(variant v, family f, vtype result, const argument_kinds& kinds)
{
    if (is_ebcdik(v)) return false;
    if (result == vtype::VARCHAR && (f == family::numedit || !kinds.seen_string)) return true;
    return kinds.text_source;
}

// The result in its area of size bytes as an SQLite value: numbers as
// numbers, DECIMAL, DATE and TIME as text, character data as TEXT where it
// came from TEXT, else as a BLOB.
void return_value(sqlite3_context* ctx, const entry& e, const unsigned char* result, size_t size,
                  const argument_kinds& kinds)
{
    switch (e.result) {
    case vtype::FLOAT: {
        double x;
        std::memcpy(&x, result, sizeof x);
        sqlite3_result_double(ctx, x);
        break;
    }
    case vtype::INTEGER: {
        int32_t x;
        std::memcpy(&x, result, sizeof x);
        sqlite3_result_int(ctx, x);
        break;
    }
    case vtype::DECIMAL: {
        char t[SQA_DECIMAL_TEXT_MAX];
        std::string_view text(t, sqa_decimal_to_text(result, t, sizeof t));
        // A zero has no sign as SQL text, as in PostgreSQL's numeric; the
        // packed value keeps its sign nibble for the library's C callers.
        if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == text.npos)
            text.remove_prefix(1);
        sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case vtype::DECIMAL1: {
        // A DECIMAL, so TEXT like every DECIMAL result.
        char t[4];
        int n = std::snprintf(t, sizeof t, "%d", sqa_decimal1_value(result[0]));
        sqlite3_result_text(ctx, t, n, SQLITE_TRANSIENT);
        break;
    }
    case vtype::DATE: {
        char t[10];
        sqa_date_to_text(reinterpret_cast<const sqa_date*>(result), t);
        sqlite3_result_text(ctx, t, 10, SQLITE_TRANSIENT);
        break;
    }
    case vtype::TIME: {
        char t[8];
        sqa_time_to_text(reinterpret_cast<const sqa_time*>(result), t);
        sqlite3_result_text(ctx, t, 8, SQLITE_TRANSIENT);
        break;
    }
    case vtype::INTERVAL:
        sqlite3_result_int64(ctx,
                             sqa_interval_to_int64(reinterpret_cast<const sqa_interval*>(result)));
        break;
    case vtype::CHAR: {
        std::string_view t = character_bytes(e.result, result, size);
        result_bytes(ctx, t,
                     !is_ebcdik(e.suffix) &&
                         (t.size() != 1 || static_cast<unsigned char>(t[0]) < 0x80));
        break;
    }
    case vtype::STRING:
    case vtype::VARCHAR:
        result_bytes(ctx, character_bytes(e.result, result, size),
                     result_is_text(e.suffix, e.fam, e.result, kinds));
        break;
    default: sqlite3_result_null(ctx); break;
    }
}

// The call's answer: the library's message, NULL, or the result.
void report(sqlite3_context* ctx, const call& c, const argument_kinds& kinds)
{
    if (c.failed()) {
        std::string_view m = c.message();
        sqlite3_result_error(ctx, m.data(), int(m.size()));
    } else if (c.is_null()) {
        sqlite3_result_null(ctx);
    } else {
        return_value(ctx, c.target(), c.result(), c.result_size(), kinds);
    }
}

// ---- Host settings -----------------------------------------------------------------------

// A call compares its connection's settings with what the host has now and
// sets only what differs, so that connections sharing a thread take turns in
// it. What the host has is read, not remembered: another copy of this
// extension in the process (the static archive beside the loadable module) or
// the program itself (the host's control API) may have set it since.

// Where the host keeps the calling thread's own settings, asked for at the
// thread's first call: an address, which holds for the thread's life, not a
// copy of what it holds.
constinit __attribute__((
    tls_model("initial-exec"))) thread_local const sqa_host_thread_settings* host_thread = nullptr;

inline const sqa_host_thread_settings& host_thread_settings()
{
    if (!host_thread) [[unlikely]]
        host_thread = sqa_host_this_thread();
    return *host_thread;
}

// How many times a call of this module changed the configuration block, twice
// for each change: odd while one is under way. A call that finds the block as
// it wants it runs without configuration_block and checks afterwards that no
// change began meanwhile (most processes never change it after the first
// call, and taking the lock costs more than most calls).
std::atomic<unsigned> block_changes{0};

// Whether the configuration block holds the leap-second flag (bit 0 of
// wanted) and the character set (the bits above); written under
// configuration_block.
inline bool block_holds(int wanted)
{
    uint16_t charset;
    std::memcpy(&charset, zr10 + SQA_CONFIG_SERVER_CHARSET, sizeof charset);
    return (zr10[SQA_CONFIG_LEAP_SECONDS] == 'Y') == bool(wanted & 1) && charset == wanted >> 1;
}

// Under configuration_block.
__attribute__((noinline)) void set_block(int wanted)
{
    unsigned n = block_changes.load(std::memory_order_relaxed);
    block_changes.store(n + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    sqa_host_set_leap_seconds(wanted & 1);
    sqa_host_set_server_charset(static_cast<unsigned short>(wanted >> 1));
    block_changes.store(n + 2, std::memory_order_release);
}

// Calls run() with the connection's settings that the entry's flags say it
// reads applied to this thread (TEXT is always UTF-8); a call that reads the
// configuration block holds it, or (run() noexcept: it only writes the call's
// own areas, so it may run again) finds it as it wants it and sees no change
// begin while it runs, else runs again holding it.
template <class Run>
__attribute__((always_inline)) inline void with_settings(unsigned flags, const settings& config,
                                                         bool text_source, Run run)
{
    int charset = text_source ? SQA_CHARSET_UTF8 : config.charset;
    if (flags & (F_OVERFLOW | F_CHARSET)) {
        const sqa_host_thread_settings& host = host_thread_settings();
        if ((flags & F_OVERFLOW) && host.overflow_error != int(config.overflow_error))
            sqa_host_set_thread_overflow_error(config.overflow_error);
        if ((flags & F_CHARSET) && host.server_charset != charset)
            sqa_host_set_thread_server_charset(charset);
    }
    if (flags & (F_CONFIG | F_LEAP)) {
        int wanted = int(config.leap_seconds) | charset << 1;
        if constexpr (noexcept(run())) {
            unsigned seen = block_changes.load(std::memory_order_acquire);
            if (!(seen & 1) && block_holds(wanted)) {
                run();
                std::atomic_thread_fence(std::memory_order_acquire);
                if (block_changes.load(std::memory_order_relaxed) == seen) [[likely]]
                    return;
            }
            configuration_block.lock();
            if (!block_holds(wanted)) set_block(wanted);
            run();
            configuration_block.unlock();
        } else {
            std::lock_guard<spin_lock> hold(configuration_block);
            if (!block_holds(wanted)) set_block(wanted);
            run();
        }
    } else {
        run();
    }
}

// Calls the entry point with the settings it reads, and returns its answer.
void invoke(sqlite3_context* ctx, const connection& conn, const call& c, void* const* p,
            const argument_kinds& kinds)
{
    const entry& e = c.target();
    void* fn = entry_points[&e - entries];
    with_settings(e.flags, conn.config, kinds.text_source, [&] { e.invoke(fn, p); });
    report(ctx, c, kinds);
}

// ---- The common case, straight through -------------------------------------------------

void general_call(sqlite3_context* ctx, const registration& reg, int argc, sqlite3_value** argv);
void call_chosen(sqlite3_context* ctx, int argc, sqlite3_value** argv, unsigned types,
                 const registration& reg, int index);

// The SQLite types of a call's N arguments, packed (type_at).
template <int N>
__attribute__((always_inline)) inline unsigned types_of(sqlite3_value** argv)
{
    unsigned types = 0;
    for (int i = 0; i < N; ++i) types |= unsigned(sqlite_calls.value_type(argv[i])) << (3 * i);
    return types;
}

// The same where SQLite kept an entry point beside argument 2 (named_choice).
// It keeps one only while that argument is a constant, and one is set only
// for a TEXT type name, so argument 2 is that TEXT and its type is not asked.
template <int N>
__attribute__((always_inline)) inline unsigned types_kept_named(sqlite3_value** argv)
{
    unsigned types = unsigned(SQLITE_TEXT) << 3;
    for (int i = 0; i < N; ++i)
        if (i != 1) types |= unsigned(sqlite_calls.value_type(argv[i])) << (3 * i);
    return types;
}

// The SQLite types (bit t for type t) of a value that the common case takes
// as an argument of the list's type T with no conversion: character data, a
// number of the argument's own kind, a DATE or TIME text, anything but NULL
// for an argument that is not read. None for the types it never takes.
constexpr unsigned taken_types(vtype t)
{
    constexpr auto bit = [](int type) { return 1u << type; };
    switch (t) {
    case vtype::FLOAT: return bit(SQLITE_FLOAT) | bit(SQLITE_INTEGER);
    case vtype::INTEGER: return bit(SQLITE_INTEGER);
    case vtype::STRING:
    case vtype::VARCHAR: return bit(SQLITE_TEXT) | bit(SQLITE_BLOB);
    case vtype::DATE:
    case vtype::TIME: return bit(SQLITE_TEXT);
    case vtype::ANY:
        return bit(SQLITE_INTEGER) | bit(SQLITE_FLOAT) | bit(SQLITE_TEXT) | bit(SQLITE_BLOB);
    default: return 0;
    }
}

// Where the characters of a STRING and of a VARCHAR begin, after their lengths.
constexpr size_t string_data = offsetof(sqa_string, data),
                 varchar_data = offsetof(sqa_varchar, data);

// Whether the common case takes an argument of the list's type T at all.
constexpr bool taken_straight(vtype t) { return taken_types(t) != 0; }

// LEFTSTR: the bytes of argument 1 its count can reach (part_read.hpp); all
// of them for a count that is not an INTEGER.
template <variant V>
__attribute__((always_inline)) inline size_t leading_bytes(sqlite3_value* count, int type)
{
    if (type != SQLITE_INTEGER) return SIZE_MAX;
    return sqafn_registry::leading_bytes(V, sqlite_calls.value_int64(count));
}

// An argument of the list's type T, from SQLite straight into its area:
// character data into the workspace, any other value into the bytes fixed.
// False, with nothing reported, for a value it does not take (taken_types, a
// character value over the capacity, an INTEGER outside 32 bits, a text of
// another shape): the general path takes it. Checked: the type is known to
// be one of taken_types(T). Pairs: character data must be whole 2-byte units.
// Part: how much of a character value to lay out (part_read.hpp), limit the
// bytes of a leading one.
template <vtype T, bool Checked, bool Pairs, part_read Part = part_read::whole>
__attribute__((always_inline)) inline bool take(sqlite3_value* v, int type, unsigned char* fixed,
                                                call_workspace::area& chars, argument_kinds& kinds,
                                                size_t limit = SIZE_MAX)
{
    if (!Checked && !(taken_types(T) >> type & 1)) return false;
    if constexpr (T == vtype::FLOAT) {
        double d = sqlite_calls.value_double(v);
        std::memcpy(fixed, &d, sizeof d);
        return true;
    } else if constexpr (T == vtype::INTEGER) {
        sqlite3_int64 x = sqlite_calls.value_int64(v);
        if (x < INT32_MIN || x > INT32_MAX) return false;
        int32_t y = int32_t(x);
        std::memcpy(fixed, &y, sizeof y);
        return true;
    } else if constexpr (T == vtype::STRING || T == vtype::VARCHAR) {
        const void* p =
            type == SQLITE_TEXT ? sqlite_calls.value_text(v) : sqlite_calls.value_blob(v);
        int n = sqlite_calls.value_bytes(v);
        if (n > string_capacity || (!p && n) || (Pairs && (n & 1))) return false;
        if (!kinds.seen_string) kinds.text_source = type == SQLITE_TEXT;
        kinds.seen_string = true;
        size_t laid = laid_out_first(Part, size_t(n), limit);
        if constexpr (Part != part_read::whole) {
            kinds.whole = static_cast<const char*>(p);
            kinds.whole_length = size_t(n);
            kinds.laid_out = laid;
        }
        chars.lay_out_string(T, p, laid);
        return true;
    } else if constexpr (T == vtype::DATE || T == vtype::TIME) {
        const char* t = reinterpret_cast<const char*>(sqlite_calls.value_text(v));
        std::string_view shape = T == vtype::DATE ? date_shape : time_shape;
        return t &&
               sqa_packed_from_shape(t, size_t(sqlite_calls.value_bytes(v)), shape.data(), fixed);
    } else {
        // An argument the entry point does not read is zero bytes.
        std::memset(fixed, 0, 8);
        return T == vtype::ANY;
    }
}

// Where an argument of type T lies: character data in the workspace, any
// other value in the call's own bytes.
template <vtype T>
__attribute__((always_inline)) inline void* area_of(call_workspace::area& chars,
                                                    unsigned char* fixed)
{
    if constexpr (T == vtype::STRING || T == vtype::VARCHAR)
        return chars.bytes;
    else
        return fixed;
}

// The argument indicators, result indicator, SQLSTATE and message of a call
// of N arguments, side by side: the first 16 bytes hold every indicator 0,
// "00000" and (up to 3 arguments) the message length 0, so that one 16-byte
// move lays them out.
template <size_t N>
struct call_outputs {
    sqa_ind inds[N <= 3 ? 3 : 4];
    sqa_ind ind;
    char state[5];
    char unused;
    sqa_message message;

    static constexpr size_t state_at = sizeof inds + sizeof ind;
    static constexpr size_t message_at = state_at + sizeof state + 1;

    call_outputs()
    {
        static constexpr auto fresh = [] {
            std::array<unsigned char, 16> b{};
            for (size_t i = 0; i < 5; ++i) b[state_at + i] = '0';
            return b;
        }();
        static_assert(alignof(call_outputs) == 2 && message_at <= 16);
        std::memcpy(static_cast<void*>(this), fresh.data(), fresh.size());
        if constexpr (message_at + sizeof message.length > 16) message.length = 0;
    }
    bool failed() const { return std::memcmp(state, "38000", 5) == 0; }
};

// The common case of one entry point, F its type: each argument read by its
// list type, the indicators, SQLSTATE and message on the stack, the entry
// point called through its own type with the settings its flags name, the
// result laid out by its rule and returned by its list type. Values it does
// not take, and entry points whose result head depends on the values
// (DECIMAL), go the general way.
template <class F, unsigned Flags, variant V, family Fam, result_rule Rule, part_read Part, vtype R,
          vtype... A>
struct straight;

template <class... P, unsigned Flags, variant V, family Fam, result_rule Rule, part_read Part,
          vtype R, vtype... A>
struct straight<void (*)(P...), Flags, V, Fam, Rule, Part, R, A...> {
    static constexpr size_t n = sizeof...(A);
    static constexpr vtype first_type = [] {
        constexpr vtype t[] = {A..., vtype::ANY};
        return t[0];
    }();
    // A part of argument 1 only where it is character data of the shape the
    // rule knows: LEFTSTR's (string, count), POSSTR's (string, search
    // string), LTRIMS's (string) with a string result.
    static constexpr part_read part =
        first_type == vtype::STRING &&
                ((Part == part_read::leading && n == 2) || (Part == part_read::search && n == 2 &&
                                                           R == vtype::INTEGER) ||
                 (Part == part_read::trim_leading && n == 1 && R == vtype::STRING))
            ? Part
            : part_read::whole;
    static constexpr bool possible = R != vtype::DECIMAL && (taken_straight(A) && ...);
    // The defined length of a STRING result: the widest among the STRING
    // arguments, all of the widest layout, for the WIDEST rule.
    static constexpr int16_t defined_result =
        Rule == result_rule::WIDEST && !((A == vtype::STRING) || ...) ? int16_t(0)
                                                                      : int16_t(string_capacity);
    static_assert(n <= 4);

    static void run(sqlite3_context* ctx, int argc, sqlite3_value** argv, unsigned types,
                    const registration& reg, int index)
    {
        if constexpr (possible)
            run_with<false>(ctx, argv, types, reg, index, std::make_index_sequence<n>{},
                            std::index_sequence_for<P...>{});
        else
            general_call(ctx, reg, argc, argv);
    }

    // The SQLite function of a name whose likeliest entry point this is (the
    // registration's index): where the type of argument 1 picks it, its call
    // goes on here.
    // SQLite passes as many arguments as the name was registered with, n.
    static void call_entry(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        const auto& reg = *static_cast<const registration*>(sqlite_calls.user_data(ctx));
        unsigned types = types_of<int(n)>(argv);
        // Registered so only where the library has this entry point.
        if constexpr (possible)
            if (reg.first_types >> type_at(types, 0) & 1)
                return run_with<true>(ctx, argv, types, reg, reg.index,
                                      std::make_index_sequence<n>{},
                                      std::index_sequence_for<P...>{});
        call_chosen(ctx, int(n), argv, types, reg, choice_by_types<int(n)>(*reg.fn, types));
    }

    // The same for a name whose argument 2 names the result type (STRTONUM):
    // the entry point SQLite keeps beside a constant type name for the
    // statement, whose call goes on here if it is this one.
    static void call_entry_named(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        const auto& reg = *static_cast<const registration*>(sqlite_calls.user_data(ctx));
        if (void* kept = sqlite_calls.get_auxdata(ctx, 1)) {
            unsigned types = types_kept_named<int(n)>(argv);
            int index = int(reinterpret_cast<intptr_t>(kept)) - 1;
            if constexpr (possible)
                if (index == reg.index && (reg.first_types >> type_at(types, 0) & 1))
                    return run_with<true>(ctx, argv, types, reg, index,
                                          std::make_index_sequence<n>{},
                                          std::index_sequence_for<P...>{});
            return call_chosen(ctx, int(n), argv, types, reg, index);
        }
        unsigned types = types_of<int(n)>(argv);
        call_chosen(ctx, int(n), argv, types, reg, choice_by_types<int(n)>(*reg.fn, types));
    }

    // Likeliest: the call is the registration's likeliest entry point, whose
    // address and workspace it holds, and argument 1 is of a type it takes.
    template <bool Likeliest, size_t... I, size_t... K>
    __attribute__((always_inline)) static void
    run_with(sqlite3_context* ctx, sqlite3_value** argv, [[maybe_unused]] unsigned types,
             const registration& reg, int index, std::index_sequence<I...>,
             std::index_sequence<K...>)
    {
        void* address = Likeliest ? reg.address : entry_points[index];
        call_workspace& ws = Likeliest ? *reg.workspace : *reg.conn->workspace;
        argument_kinds kinds;
        [[maybe_unused]] alignas(8) unsigned char fixed[n + 1][8];
        size_t limit = SIZE_MAX;
        if constexpr (part == part_read::leading)
            limit = leading_bytes<V>(argv[1], type_at(types, 1));
        if ((!Likeliest && !address) ||
            !(take<A, (Likeliest && I == 0), in_byte_pairs(V), I == 0 ? part : part_read::whole>(
                  argv[I], type_at(types, I), fixed[I], ws.args[I], kinds, limit) &&
              ...))
            return general_call(ctx, reg, int(n), argv);
        // A part that does not show the answer: the call again on the whole value.
        if (!call_and_report<true, I...>(ctx, reg, index, address, ws, fixed, kinds,
                                         std::index_sequence<K...>{})) {
            ws.args[0].lay_out_string(first_type, kinds.whole, kinds.whole_length);
            kinds.laid_out = kinds.whole_length;
            call_and_report<false, I...>(ctx, reg, index, address, ws, fixed, kinds,
                                         std::index_sequence<K...>{});
        }
    }

    // The call on the areas laid out and its answer to SQLite; false, with
    // nothing reported, where only a part of argument 1 was laid out and it
    // does not show the answer (First: this is the first call).
    template <bool First, size_t... I, size_t... K>
    __attribute__((always_inline)) static bool
    call_and_report(sqlite3_context* ctx, const registration& reg, int index, void* address,
                    call_workspace& ws, unsigned char (&fixed)[n + 1][8],
                    const argument_kinds& kinds, std::index_sequence<K...>)
    {
        [[maybe_unused]] bool in_part = First && part != part_read::whole &&
                                        kinds.laid_out < kinds.whole_length;
        alignas(16) call_outputs<n> out;
        alignas(8) unsigned char small_result[SQA_TIMESTAMP_LENGTH + 8];
        unsigned char* result = small_result;
        size_t size = fixed_size(R);
        if constexpr (R == vtype::STRING) {
            result = ws.result.bytes;
            sqa_store16(result + offsetof(sqa_string, defined_length), defined_result);
            size = string_data + size_t(defined_result);
        } else if constexpr (R == vtype::VARCHAR) {
            result = ws.result.bytes;
            size = varchar_data + varchar_result_capacity(Rule);
        } else if constexpr (R == vtype::CHAR) {
            size = char_result_length(Rule);
            std::memset(small_result, 0, sizeof small_result);
        } else {
            std::memset(small_result, 0, 8);
        }
        void* const p[] = {area_of<A>(ws.args[I], fixed[I])...,
                           result,
                           &out.inds[I]...,
                           &out.ind,
                           out.state,
                           nullptr,
                           nullptr,
                           &out.message};
        // The library throws nothing.
        auto fn = reinterpret_cast<void (*)(P...) noexcept>(address);
        with_settings(Flags, reg.conn->config, kinds.text_source,
                      [&]() noexcept { fn(static_cast<P>(p[K])...); });

        if constexpr (part == part_read::search || part == part_read::trim_leading) {
            if (in_part) {
                if ((!(Flags & F_QUIET) && out.failed()) || out.ind < 0) return false;
                if constexpr (part == part_read::search) {
                    int32_t pos;
                    std::memcpy(&pos, result, sizeof pos);
                    if (!accepted_part(V, pos, kinds.laid_out)) return false;
                } else {
                    // The kept bytes are the part's last ones; the answer is
                    // the value from the same place on.
                    long kept = sqa_string_actual(result);
                    if (kept < 0 || size_t(kept) > kinds.laid_out ||
                        !accepted_trim(V, size_t(kept)))
                        return false;
                    size_t cut = kinds.laid_out - size_t(kept);
                    if (std::memcmp(result + string_data, kinds.whole + cut, size_t(kept)) != 0)
                        return false;
                    result_bytes(ctx, {kinds.whole + cut, kinds.whole_length - cut},
                                 result_is_text(V, Fam, R, kinds));
                    return true;
                }
            }
        }
        // An entry point that never reports leaves the SQLSTATE as it was.
        if (!(Flags & F_QUIET) && out.failed()) {
            std::string_view m = message_text(out.message);
            sqlite_calls.result_error(ctx, m.data(), int(m.size()));
        } else if (out.ind < 0) {
            sqlite_calls.result_null(ctx);
        } else if constexpr (R == vtype::FLOAT) {
            double x;
            std::memcpy(&x, result, sizeof x);
            sqlite_calls.result_double(ctx, x);
        } else if constexpr (R == vtype::INTEGER) {
            int32_t x;
            std::memcpy(&x, result, sizeof x);
            sqlite_calls.result_int(ctx, x);
        } else if constexpr (R == vtype::STRING) {
            // The library never changes the defined length it was given.
            result_bytes(
                ctx, bounded_bytes(result + string_data, sqa_string_actual(result), defined_result),
                result_is_text(V, Fam, R, kinds));
        } else if constexpr (R == vtype::VARCHAR) {
            result_bytes(ctx, character_bytes(R, result, size), result_is_text(V, Fam, R, kinds));
        } else {
            return_value(ctx, entries[index], result, size, kinds);
        }
        return true;
    }
};

using straight_call = void (*)(sqlite3_context*, int, sqlite3_value**, unsigned,
                               const registration&, int);
using sql_function = void (*)(sqlite3_context*, int, sqlite3_value**);

// S::call_entry_named where the rule is NAMED, so that only those are made.
template <result_rule Rule, class S>
constexpr sql_function named_function()
{
    if constexpr (Rule == result_rule::NAMED)
        return &S::call_entry_named;
    else
        return nullptr;
}

// SQA_PICK(RULE, S) makes one element of a table from an entry point's
// straight<...> S and its result rule.
#define SQA_STRAIGHT(stem, RULE, FLAGS, V, FAM, ...)                                               \
  SQA_PICK(RULE, straight<decltype(&p_f_sqa_f##stem), (FLAGS), variant::V, family::FAM,            \
                          result_rule::RULE, part_of(#stem), __VA_ARGS__>)
#define SQA_ENTRY0(stem, sql, V, FAM, RULE, FLAGS, R)                                              \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, FAM, vtype::R)
#define SQA_ENTRY1(stem, sql, V, FAM, RULE, FLAGS, A1, R)                                          \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, FAM, vtype::R, vtype::A1)
#define SQA_ENTRY2(stem, sql, V, FAM, RULE, FLAGS, A1, A2, R)                                      \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, FAM, vtype::R, vtype::A1, vtype::A2)
#define SQA_ENTRY3(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, R)                                  \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, FAM, vtype::R, vtype::A1, vtype::A2, vtype::A3)
#define SQA_ENTRY4(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, A4, R)                              \
  SQA_STRAIGHT(stem, RULE, FLAGS, V, FAM, vtype::R, vtype::A1, vtype::A2, vtype::A3, vtype::A4)
#define SQA_PICK(RULE, ...) &__VA_ARGS__::run,
// The common case of every entry point, in the list's order.
const straight_call straight_calls[] = {
#include "sqafn_entry_points.def"
};
#undef SQA_PICK
#define SQA_PICK(RULE, ...) &__VA_ARGS__::call_entry,
// The SQLite function of every entry point, for the names it is likeliest for.
const sql_function straight_functions[] = {
#include "sqafn_entry_points.def"
};
#undef SQA_PICK
#define SQA_PICK(RULE, ...) named_function<result_rule::RULE, __VA_ARGS__>(),
// The same for the names whose argument 2 names the result type (the NAMED
// rule); null for the other entry points.
const sql_function straight_named_functions[] = {
#include "sqafn_entry_points.def"
};
#undef SQA_PICK
#undef SQA_ENTRY0
#undef SQA_ENTRY1
#undef SQA_ENTRY2
#undef SQA_ENTRY3
#undef SQA_ENTRY4
#undef SQA_STRAIGHT
static_assert(sizeof straight_calls / sizeof straight_calls[0] == size_t(entry_count));

// SQLite keeps this beside a constant argument for the rest of the statement
// (call_entry_named): the entry point's index + 1.
void keep_form(sqlite3_context* ctx, int index)
{
    sqlite3_set_auxdata(ctx, 1, reinterpret_cast<void*>(intptr_t(index) + 1), nullptr);
}

// STRTONUM's entry point for the type its second argument names, read once
// for a constant or a column of one type name; -1 for the general path,
// values_refused when the name is refused (and reported).
int named_choice(sqlite3_context* ctx, const group& g, connection& conn, sqlite3_value* v)
{
    sql_value target = read_value(v);
    auto& last = conn.last_named;
    if (last.fn == &g && target.bytes.size() == last.length &&
        std::memcmp(target.bytes.data(), last.text, last.length) == 0) {
        // A later statement with the same constant name comes here for its
        // first rows: its form is offered to SQLite as well, or every row
        // would. A column of one name, whose offers SQLite drops after each
        // call, is offered on every other row only.
        if (!last.offered) keep_form(ctx, last.index);
        last.offered = !last.offered;
        return last.index;
    }
    call_context site{ctx, g.sql};
    target_type named;
    if (!target_of_text(site, target, named)) return values_refused;
    int index = g.forms[named.form == number_form::floating  ? form_f
                        : named.form == number_form::integer ? form_i
                                                             : form_d];
    if (index < 0) return -1;
    keep_form(ctx, index);
    if (target.bytes.size() <= sizeof last.text) {
        std::memcpy(last.text, target.bytes.data(), target.bytes.size());
        last.length = target.bytes.size();
        last.index = index;
        last.fn = &g;
        last.offered = true;
    }
    return index;
}

// Every value of a call that the common case does not take: read, converted
// or refused, the entry point chosen from them, the call made.
__attribute__((noinline)) void general_call(sqlite3_context* ctx, const registration& reg, int argc,
                                            sqlite3_value** argv)
{
    const group& g = *reg.fn;
    connection& conn = *reg.conn;
    call_context site{ctx, g.sql};

    // A NULL argument gives NULL, whatever the others hold: it is looked at
    // before any other value is read, converted or refused.
    for (int i = 0; i < argc; ++i)
        if (sqlite_calls.value_type(argv[i]) == SQLITE_NULL) return sqlite_calls.result_null(ctx);

    sql_value a[4];
    for (int i = 0; i < argc && i < 4; ++i) a[i] = read_value(argv[i]);
    target_type named;
    int index = choose(site, g, argc, a, named);
    if (index == values_refused) return;
    if (index < 0) {
        site.refuse("no form for these argument types");
        return;
    }
    const entry& e = entries[index];
    void* fn = entry_points[index];
    if (!fn) {
        site.refuse("not available in this build of the library");
        return;
    }

    argument_kinds kinds;
    call c(e, fn, conn.workspace.get());
    if (!set_arguments(site, c, a, kinds)) return;
    if (e.result == vtype::DECIMAL && e.rule == result_rule::NAMED &&
        !name_decimal_result(site, c, a[1], named, g.how == pick::named))
        return;
    switch (c.lay_out_result()) {
    case call::status::called: break;
    case call::status::too_many_digits:
        site.refuse("the result would need more than 38 digits");
        return;
    case call::status::bad_scale:
        site.refuse("the scale must lie between 0 and the precision");
        return;
    default: site.refuse("no area for the result"); return;
    }
    invoke(ctx, conn, c, c.pointers(), kinds);
}

// A name whose entry point the values pick by more than their SQLite types
// (STRTONUM's type name, GREATEST's values).
__attribute__((noinline)) void chosen_by_values(sqlite3_context* ctx, int argc,
                                                sqlite3_value** argv, unsigned types,
                                                const registration& reg)
{
    const group& g = *reg.fn;
    // A NULL value gives NULL before its type name is read (general_call).
    if (g.how != pick::named || type_at(types, 1) != SQLITE_TEXT ||
        type_at(types, 0) == SQLITE_NULL)
        return general_call(ctx, reg, argc, argv);
    int index = named_choice(ctx, g, *reg.conn, argv[1]);
    if (index == values_refused) return;
    if (index < 0) return general_call(ctx, reg, argc, argv);
    straight_calls[index](ctx, argc, argv, types, reg, index);
}

// A call of the entry point its argument types chose, or of the one its
// values choose where they chose none (-1).
void call_chosen(sqlite3_context* ctx, int argc, sqlite3_value** argv, unsigned types,
                 const registration& reg, int index)
{
    if (index < 0) return chosen_by_values(ctx, argc, argv, types, reg);
    straight_calls[index](ctx, argc, argv, types, reg, index);
}

// A name of N arguments whose types pick no entry point it is likely to take
// (STRTONUM, GREATEST, LEAST).
template <int N>
void call_by_values(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto& reg = *static_cast<const registration*>(sqlite3_user_data(ctx));
    unsigned types = types_of<N>(argv);
    call_chosen(ctx, argc, argv, types, reg, choice_by_types<N>(*reg.fn, types));
}

// STRTONUM: a constant type name is read once per statement, and SQLite keeps
// the entry point it picked beside it.
template <int N>
void call_by_type_name(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto& reg = *static_cast<const registration*>(sqlite3_user_data(ctx));
    if (void* kept = sqlite_calls.get_auxdata(ctx, 1)) {
        int index = int(reinterpret_cast<intptr_t>(kept)) - 1;
        return straight_calls[index](ctx, argc, argv, types_kept_named<N>(argv), reg, index);
    }
    unsigned types = types_of<N>(argv);
    call_chosen(ctx, argc, argv, types, reg, choice_by_types<N>(*reg.fn, types));
}

// The entry point a name's calls likely take, -1 where its types alone do not
// pick one: a TEXT's, a REAL's; for STRTONUM the FLOAT form, which the type
// name kept for a statement picks.
int likeliest(const group& g)
{
    if (g.how == pick::numeric) return g.forms[form_f] >= 0 ? g.forms[form_f] : g.forms[form_i];
    if (g.how == pick::named) return g.forms[form_f];
    return g.by_first_type[SQLITE_TEXT];
}

// The SQLite function that serves a name: the one of its likeliest entry
// point, which passes the calls of the others on.
sql_function function_of(const group& g)
{
    static constexpr sql_function by_choice[] = {call_by_values<0>, call_by_values<1>,
                                                 call_by_values<2>, call_by_values<3>,
                                                 call_by_values<4>};
    // The type name is argument 2.
    static constexpr sql_function named[] = {call_by_values<0>, call_by_values<1>,
                                             call_by_type_name<2>, call_by_type_name<3>,
                                             call_by_type_name<4>};
    int index = likeliest(g);
    if (index >= 0 && entry_points[index]) {
        if (g.how != pick::named) return straight_functions[index];
        if (straight_named_functions[index]) return straight_named_functions[index];
    }
    return g.how == pick::named ? named[g.nargs] : by_choice[g.nargs];
}

// ---- The extension's own functions ------------------------------------------------------

std::string_view text_of(sqlite3_value* v)
{
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return {p ? p : "", size_t(sqlite3_value_bytes(v))};
}

// sqafn_config(key [, value]) reads or sets a setting of this connection;
// sqafn_config() shows them all. Keys and values compare by their full
// length, in any case ('OVERFLOW', 'Null'), as in the DuckDB extension.
void config_function(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    settings& s = static_cast<registration*>(sqlite3_user_data(ctx))->conn->config;
    std::string t;
    bool ok = sqafn_registry::configure_setting(s, argc, argc > 0 ? text_of(argv[0]) : "",
                                                argc > 1 ? text_of(argv[1]) : "", t);
    if (ok)
        sqlite3_result_text(ctx, t.data(), int(t.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_error(ctx, t.data(), int(t.size()));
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

// A registration of a function of the list (fn) or of the extension's own.
registration registration_of(connection* conn, const group* fn)
{
    registration r{conn, fn, fn ? likeliest(*fn) : -1};
    if (r.index < 0) return r;
    const group& g = *fn;
    const entry& e = entries[r.index];
    r.address = entry_points[r.index];
    r.workspace = conn->workspace.get();
    // STRTONUM's type name picks the entry point; any other name's argument
    // 1 by its type.
    unsigned picking = 0;
    for (int type = 0; type < 8; ++type)
        if (g.how == pick::named || g.by_first_type[type] == r.index) picking |= 1u << type;
    r.first_types = e.nargs ? picking & taken_types(e.args[0]) : picking;
    // Where a REAL among the other arguments picks the FLOAT form, that form
    // is the likeliest one; were it not, the types would always go the
    // longer way (choice_by_types).
    if (g.real_picks_float && g.forms[form_f] != r.index) r.first_types = 0;
    return r;
}

int add_function(connection* conn, const char* name, int nargs, int flags, const group* fn,
                 void (*body)(sqlite3_context*, int, sqlite3_value**), char** error)
{
    conn->registrations.push_back(registration_of(conn, fn));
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
        rc = add_function(conn, name.c_str(), g.nargs, flags_of(g), &g, function_of(g), error);
        if (rc != SQLITE_OK) break;
    }
    for (int nargs = 0; nargs <= 2 && rc == SQLITE_OK; ++nargs)
        rc = add_function(conn, "sqafn_config", nargs, SQLITE_DIRECTONLY, nullptr, config_function,
                          error);
    if (rc == SQLITE_OK)
        rc = add_function(conn, "sqafn_version", 0, SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                          nullptr, version_function, error);
    registration hold_until_now{conn, nullptr, -1};
    release(&hold_until_now);
    return rc;
}

// ---- The plain names and the schema ------------------------------------------------------

// The calls of functions in SQL text, by their lower-case names and argument
// counts: an identifier (bare or quoted) followed by '(', whose arguments are
// counted by the commas outside parentheses and literals, unless it names a
// table (CREATE TABLE round(x), INSERT INTO log(a), REFERENCES ...). Comments
// and literals are skipped.
class function_calls {
public:
    explicit function_calls(std::string_view sql) : t_(sql) {}

    // The next call, or false at the end of the text.
    bool next(std::string& name, int& nargs)
    {
        while (k_ < t_.size()) {
            char c = t_[k_];
            std::string id;
            if (c == '\'' || comment_at()) {
                skip_literal_or_comment();
                continue;
            }
            if (c == '"' || c == '`' || c == '[') {
                id = quoted(c == '[' ? ']' : c);
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t start = k_;
                while (k_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[k_])) ||
                                          t_[k_] == '_' || t_[k_] == '$'))
                    ++k_;
                id = lower(t_.substr(start, k_ - start));
            } else {
                ++k_;
                continue;
            }
            bool table = names_a_table(previous_);
            previous_ = c == '"' || c == '`' || c == '[' ? std::string() : id;
            if (call_follows(nargs) && !table) return name = lower(id), true;
        }
        return false;
    }

private:
    // Whether the word before an identifier makes it a table's name.
    static bool names_a_table(std::string_view word)
    {
        for (std::string_view w :
             {"table", "exists", "into", "references", "on", "view", "index", "trigger"})
            if (word == w) return true;
        return false;
    }
    bool comment_at() const { return t_.substr(k_, 2) == "--" || t_.substr(k_, 2) == "/*"; }
    // A string literal or a comment from k_.
    void skip_literal_or_comment()
    {
        if (t_[k_] == '\'') {
            quoted('\'');
        } else if (t_[k_] == '-') {
            size_t e = t_.find('\n', k_);
            k_ = e == std::string_view::npos ? t_.size() : e + 1;
        } else {
            size_t e = t_.find("*/", k_ + 2);
            k_ = e == std::string_view::npos ? t_.size() : e + 2;
        }
    }
    // A quoted text from k_, its closing quote doubled inside it.
    std::string quoted(char close)
    {
        std::string out;
        for (++k_; k_ < t_.size(); ++k_) {
            if (t_[k_] != close) {
                out += t_[k_];
            } else if (close != ']' && k_ + 1 < t_.size() && t_[k_ + 1] == close) {
                out += close;
                ++k_;
            } else {
                ++k_;
                break;
            }
        }
        return out;
    }
    void blanks()
    {
        while (k_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[k_]))) ++k_;
    }
    // Whether '(' follows; then its arguments are counted and k_ stays after
    // the '(' so that calls inside them are found as well.
    bool call_follows(int& nargs)
    {
        blanks();
        if (k_ >= t_.size() || t_[k_] != '(') return false;
        size_t keep = ++k_;
        int depth = 0, commas = 0;
        bool empty = true;
        while (k_ < t_.size()) {
            char c = t_[k_];
            if (c == '\'' || c == '"' || c == '`' || c == '[') {
                quoted(c == '[' ? ']' : c);
                empty = false;
                continue;
            }
            if (comment_at()) {
                skip_literal_or_comment();
                continue;
            }
            ++k_;
            if (c == '(') ++depth;
            if (c == ')' && depth-- == 0) break;
            if (c == ',' && depth == 0) ++commas;
            if (!std::isspace(static_cast<unsigned char>(c))) empty = false;
        }
        k_ = keep;
        nargs = empty ? 0 : commas + 1;
        return true;
    }

    std::string_view t_;
    size_t k_ = 0;
    std::string previous_; // the bare word before, in lower case
};

// The schema objects of every database of the connection (main, temp and
// attached) that call one of the generic names with its argument count, and
// the first name each calls: "index tl (log), view aux.v (round)"; false
// where the schema cannot be read.
bool schema_users(sqlite3* db, const std::vector<const group*>& names, std::string& users,
                  char** error)
{
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_database_list", -1, &list, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = sqlite3_mprintf("sqafn: cannot list the databases (pragma_database_list): %s",
                                     sqlite3_errmsg(db));
        return false;
    }
    std::vector<std::string> schemas;
    while (sqlite3_step(list) == SQLITE_ROW)
        schemas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const std::string& schema : schemas) {
        char* sql = sqlite3_mprintf("SELECT type, name, sql FROM \"%w\".sqlite_schema "
                                    "WHERE sql IS NOT NULL ORDER BY rowid",
                                    schema.c_str());
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_free(sql);
        if (rc != SQLITE_OK) {
            if (error)
                *error = sqlite3_mprintf("sqafn: cannot read the schema of %s: %s", schema.c_str(),
                                         sqlite3_errmsg(db));
            return false;
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto text = [&](int column) {
                const unsigned char* t = sqlite3_column_text(st, column);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            const std::string sql_text = text(2);
            function_calls calls(sql_text);
            std::string name;
            int nargs = 0;
            while (calls.next(name, nargs)) {
                auto same = [&](const group* g) {
                    return lower(g->name) == name && g->nargs == nargs;
                };
                if (std::find_if(names.begin(), names.end(), same) == names.end()) continue;
                if (!users.empty()) users += ", ";
                users += text(0) + " " + (schema == "main" ? "" : schema + ".") + text(1) + " (" +
                         name + ")";
                break;
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            if (error)
                *error = sqlite3_mprintf("sqafn: cannot read the schema of %s: %s", schema.c_str(),
                                         sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// The plain names over SQLite's own functions, where the library has the same
// name and argument count (ROUND, LOG with one argument; not SQLite's pow,
// ceiling or two-argument log, which stay SQLite's). Schema objects were
// built with SQLite's functions: where one calls a name that would change
// meaning, an index would miss rows, so nothing is registered and the load
// fails naming them. The plain names are registered direct-only, so that no
// schema object made later depends on which entry point a connection loads.
// SQLite refuses to replace a function while a statement runs (SELECT
// load_extension(...)), so that is checked first and nothing is registered then.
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
    std::string users;
    if (!schema_users(conn->db, conn->renamed, users, error)) return SQLITE_ERROR;
    if (!users.empty()) {
        if (error)
            *error = sqlite3_mprintf(
                "sqafn: sqlite3_sqafn_plain_init would change the functions that %s call, "
                "which SQLite built with its own; load the default entry point (sqafn_<name> "
                "leaves SQLite's names alone), or drop and create those objects again with the "
                "sqafn_ names",
                users.c_str());
        return SQLITE_ERROR;
    }
    for (const group* g : conn->renamed) {
        int rc = add_function(conn, g->name.c_str(), g->nargs, flags_of(*g) | SQLITE_DIRECTONLY, g,
                              function_of(*g), error);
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
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

enum class names { prefixed, plain };

int start(sqlite3* db, char** error, const sqlite3_api_routines* api, names which)
{
    // Every load hands over the same routines; they are taken once, so that
    // connections opened on several threads at once do not write them together.
    static std::once_flag once;
    std::call_once(once, [api] {
        SQLITE_EXTENSION_INIT2(api);
        copy_common_routines(*api);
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

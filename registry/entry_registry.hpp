// Every entry point of the library's list as data: names, argument and result types, and
// a typed call through a pointer found at run time, so that generic drivers
// (fuzzing, the concurrency test, seed writing) cover all of them.
#pragma once

#include <dlfcn.h>

#include <cstring>
#include <string_view>
#include <utility>

#include "sqafn.h"

namespace sqafn_registry {

enum class vtype {
    FLOAT,
    INTEGER,
    DECIMAL,
    DECIMAL1,
    DATE,
    TIME,
    STRING,
    VARCHAR,
    CHAR,
    INTERVAL,
    ANY
};

// The variant suffix of a stem; none for functions with a single form.
enum class variant {
    none,
    c,
    c_ebcdik,
    m,
    c_utf16,
    n,
    d,
    f,
    i,
    dt,
    t,
    ebcdik,
    d_ebcdik,
    f_ebcdik,
    i_ebcdik
};

enum class family {
    math,
    ceilfloor,
    rounding,
    minmax, // numeric
    calendar,
    interval,
    datediff, // date and time
    substring,
    trim,
    replacement,
    translation,
    chartest, // string
    numedit,
    strtonum // number and text
};

// The suffix a variant adds to its stem and to a suffixed SQL name, without
// the underscore ("c_ebcdik"); empty for none.
constexpr std::string_view variant_name(variant v)
{
    constexpr std::string_view names[] = {"",  "c",      "c_ebcdik", "m",        "c_utf16",
                                          "n", "d",      "f",        "i",        "dt",
                                          "t", "ebcdik", "d_ebcdik", "f_ebcdik", "i_ebcdik"};
    return names[int(v)];
}

// Variants whose character values are EBCDIK bytes.
constexpr bool is_ebcdik(variant v)
{
    return v == variant::c_ebcdik || v == variant::ebcdik || v == variant::d_ebcdik ||
           v == variant::f_ebcdik || v == variant::i_ebcdik;
}

// The four groups of families: numeric, date and time, string, number and text.
enum class domain { numeric, datetime, string, numtext };

constexpr domain domain_of(family f)
{
    switch (f) {
    case family::math:
    case family::ceilfloor:
    case family::rounding:
    case family::minmax: return domain::numeric;
    case family::calendar:
    case family::interval:
    case family::datediff: return domain::datetime;
    case family::numedit:
    case family::strtonum: return domain::numtext;
    default: return domain::string;
    }
}

// How a caller lays out the result area (see sqafn_entry_points.def).
enum class result_rule { FIXED, LIKE_FIRST, WIDEST, NAMED, WIDE, LONG, CHAR1, TIMESTAMP };

// What a call reads besides its arguments, and how it reports.
inline constexpr unsigned F_OVERFLOW = 1; // the host's overflow policy
inline constexpr unsigned F_LEAP = 2;     // the leap-second flag
inline constexpr unsigned F_CHARSET = 4;  // the server character set
inline constexpr unsigned F_CONFIG = 8;   // the configuration block, read directly
inline constexpr unsigned F_QUIET = 16;   // never writes the SQLSTATE or the message

struct entry {
    const char* stem; // e.g. "leftstr_m"; the symbol is p_f_sqa_f + stem
    const char* sql;  // SQL function name used in messages
    int nargs;
    vtype args[4];
    vtype result;
    variant suffix;   // the variant the stem ends in
    family fam;       // the group of related functions it belongs to
    result_rule rule; // how the result area is laid out
    unsigned flags;   // what the call reads besides its arguments (F_*)
    // Calls fn (the entry point's address) with the 2n + 6 pointers in p.
    void (*invoke)(void* fn, void* const* p);
};

// Calls an entry point of type F with the pointers p, each cast to its parameter.
template <class F>
struct thunk;
template <class... P>
struct thunk<void (*)(P...)> {
    static void call(void* fn, void* const* p)
    {
        call_with(fn, p, std::index_sequence_for<P...>{});
    }
    template <size_t... I>
    static void call_with(void* fn, void* const* p, std::index_sequence<I...>)
    {
        reinterpret_cast<void (*)(P...)>(fn)(static_cast<P>(p[I])...);
    }
};

#define SQA_ROW(stem, sql, N, V, FAM, RULE, FLAGS, R, ...)                                         \
  {#stem,       sql,                                                                               \
   N,           {__VA_ARGS__},                                                                     \
   vtype::R,    variant::V,                                                                        \
   family::FAM, result_rule::RULE,                                                                 \
   FLAGS,       &thunk<decltype(&p_f_sqa_f##stem)>::call},
#define SQA_ENTRY0(stem, sql, V, FAM, RULE, FLAGS, R) SQA_ROW(stem, sql, 0, V, FAM, RULE, FLAGS, R)
#define SQA_ENTRY1(stem, sql, V, FAM, RULE, FLAGS, A1, R)                                          \
  SQA_ROW(stem, sql, 1, V, FAM, RULE, FLAGS, R, vtype::A1)
#define SQA_ENTRY2(stem, sql, V, FAM, RULE, FLAGS, A1, A2, R)                                      \
  SQA_ROW(stem, sql, 2, V, FAM, RULE, FLAGS, R, vtype::A1, vtype::A2)
#define SQA_ENTRY3(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, R)                                  \
  SQA_ROW(stem, sql, 3, V, FAM, RULE, FLAGS, R, vtype::A1, vtype::A2, vtype::A3)
#define SQA_ENTRY4(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, A4, R)                              \
  SQA_ROW(stem, sql, 4, V, FAM, RULE, FLAGS, R, vtype::A1, vtype::A2, vtype::A3, vtype::A4)

inline const entry entries[] = {
#include "sqafn_entry_points.def"
};

#undef SQA_ENTRY0
#undef SQA_ENTRY1
#undef SQA_ENTRY2
#undef SQA_ENTRY3
#undef SQA_ENTRY4
#undef SQA_ROW

inline constexpr int entry_count = int(sizeof entries / sizeof entries[0]);

// The library the entries are looked up in: the build's libsqafn.so when its
// path is known, else whatever the process has loaded.
inline void* library_handle()
{
#ifdef SQAFN_LIBRARY_PATH
    static void* handle = dlopen(SQAFN_LIBRARY_PATH, RTLD_NOW | RTLD_GLOBAL);
    if (handle) return handle;
#endif
    return RTLD_DEFAULT;
}

// The address of an entry point in the library, or null if it is not exported.
inline void* entry_address(const entry& e, void* handle = library_handle())
{
    char name[64] = "p_f_sqa_f";
    std::strncat(name, e.stem, sizeof name - std::strlen(name) - 1);
    return dlsym(handle, name);
}

// Every entry point's address in the libsqafn that the calling module is
// linked against, however the module itself was loaded: that library is found
// from one of its entry points, else whatever the process has loaded is used.
inline void find_linked_entry_points(void* (&addresses)[entry_count])
{
    Dl_info info;
    void* handle = RTLD_DEFAULT;
    if (dladdr(reinterpret_cast<void*>(&p_f_sqa_fpi), &info) && info.dli_fname)
        if (void* h = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)) handle = h;
    for (int i = 0; i < entry_count; ++i) addresses[i] = entry_address(entries[i], handle);
}

// Index of the entry whose symbol name is given, or -1.
inline int entry_index(std::string_view symbol)
{
    constexpr std::string_view prefix = "p_f_sqa_f";
    if (symbol.substr(0, prefix.size()) != prefix) return -1;
    symbol.remove_prefix(prefix.size());
    for (int i = 0; i < entry_count; ++i)
        if (symbol == entries[i].stem) return i;
    return -1;
}

} // namespace sqafn_registry

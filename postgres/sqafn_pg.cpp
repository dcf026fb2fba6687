// PostgreSQL extension that serves every function of libsqafn. Each entry point
// has one version-1 function here, generated from the entry-point list; they
// all go through call_entry, which converts the PostgreSQL values into the
// library's layouts through the call builder, applies the session's settings
// to the host, calls the entry point and turns its result, null indicator and failure back into
// PostgreSQL terms. A backend runs one call at a time, so the host's
// process-wide settings are the session's settings.
extern "C" {
#include "postgres.h"

#include "fmgr.h"
#include "mb/pg_wchar.h"
#include "nodes/nodeFuncs.h"
#include "nodes/primnodes.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/datetime.h"
#include "utils/guc.h"
#include "utils/numeric.h"
#include "access/detoast.h"
}

#include <algorithm>
#include <new>
#include <utility>
#include <cstring>
#include <string_view>

#include <dlfcn.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sqafn.h"
#include "sqafn_codec.h"
#include "sqahost_control.h"

// The glue's own inline routines stay inside the module: called directly (or
// inlined), not through the procedure linkage table as exported symbols are.
#pragma GCC visibility push(hidden)
#include "call_builder.hpp"
#include "part_read.hpp"
#include "pg_date.hpp"
#include "pg_mapping.hpp"
#include "pg_numeric.hpp"
#pragma GCC visibility pop

extern "C" {
PG_MODULE_MAGIC;
void _PG_init(void);
}

namespace {

using namespace sqafn_registry;

constexpr int max_decimal_digits = SQA_DECIMAL_MAX_DIGITS;
constexpr int32_t first_packed_date = sqafn_pg::date_from_fields(0, 1, 1),
                  last_packed_date = sqafn_pg::date_from_fields(9999, 12, 31);

// ---- Settings ------------------------------------------------------------------

enum overflow_setting { overflow_error, overflow_null };
const config_enum_entry overflow_options[] = {
    {"error", overflow_error, false}, {"null", overflow_null, false}, {nullptr, 0, false}};

int overflow_guc = overflow_error;
bool leap_seconds_guc = false;

// The settings reach the host when they change (the assign hooks run for the
// initial value, for every SET and for every value a rollback or RESET brings
// back), so that a call pays nothing for them.
void assign_overflow(int value, void*) { sqa_host_set_overflow_error(value == overflow_error); }
void assign_leap_seconds(bool value, void*) { sqa_host_set_leap_seconds(value ? 1 : 0); }

// The server character set code of the database encoding, or -1 if the
// multibyte forms cannot walk it. SQL_ASCII names no encoding (its bytes may
// be anything), so it is refused as LATIN1 is rather than read as UTF-8.
int database_charset()
{
    switch (GetDatabaseEncoding()) {
    case PG_UTF8: return SQA_CHARSET_UTF8;
    case PG_EUC_JP:
    case PG_EUC_JIS_2004: return 3; // any code other than UTF-8 and Shift_JIS is EUC-JP
    default: return -1;
    }
}

// The database's character set, handed to the host at the first call: a
// backend is connected to one database for its life. -2 until then.
int server_charset = -2;

__attribute__((noinline)) void first_call_or_charset_error(const entry& e)
{
    if (server_charset == -2) {
        server_charset = database_charset();
        sqa_host_set_server_charset(
            static_cast<unsigned short>(server_charset < 0 ? SQA_CHARSET_UTF8 : server_charset));
    }
    if (server_charset < 0 && sqafn_pg::uses_server_charset(e))
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                        errmsg("%s needs a database with encoding UTF8 or EUC_JP", e.sql)));
}

inline void check_charset(const entry& e)
{
    if (server_charset < 0) [[unlikely]]
        first_call_or_charset_error(e);
}

// ---- Argument and result areas ----------------------------------------------------

// The character areas of every call: a backend runs one call at a time.
call_workspace workspace;

[[noreturn]] void argument_error(const entry& e, int ordinal, const char* what,
                                 int code = ERRCODE_INVALID_PARAMETER_VALUE)
{
    ereport(ERROR, (errcode(code), errmsg("argument %d of %s %s", ordinal, e.sql, what)));
    pg_unreachable();
}

// What a call site (one function call in a plan) always passes: whether the
// result is text, the declared precision and scale of its numeric arguments
// and, for a result named by the second argument (STRTONUM), of that argument.
struct call_site {
    bool result_is_text = false;
    // Whether a text result is checked for the database encoding. Valid UTF-8
    // resynchronises at every character, so what the functions build from the
    // characters of valid arguments is valid; a CHAR(1) result (CHR) is a byte
    // made of a number, and other encodings are checked always.
    bool verify_text = false;
    int target_precision = -1, target_scale = 0;
    int declared_precision[4], declared_scale[4]; // -1: numeric without a declared precision
    // The call of this site, made at its first call and reused by the next
    // ones: every argument is set again for each call, the result area is laid
    // out again (other sites share the workspace's), and the library writes
    // the result indicator and SQLSTATE first thing.
    bool has_call = false;
    alignas(call) unsigned char call_storage[sizeof(call)];
    // The result area of a result whose type fixes its size, laid out once:
    // the entry point writes all of it whenever the result is read.
    alignas(8) unsigned char fixed_result[8];

    call& reused_call(const entry& e, void* fn)
    {
        if (!has_call) [[unlikely]] {
            call* c = new (call_storage) call(e, fn, &workspace);
            if (size_t n = fixed_size(e.result)) c->use_result_area(fixed_result, n);
            has_call = true;
        }
        return *std::launder(reinterpret_cast<call*>(call_storage));
    }
};

// The value of a varlena argument, expanded only when it is compressed or
// stored out of line, as PG_DETOAST_DATUM_PACKED does it, but without a call
// for the common value that is neither.
inline varlena* packed_value_of(Datum d)
{
    auto* v = reinterpret_cast<varlena*>(DatumGetPointer(d));
    if (VARATT_IS_COMPRESSED(v) || VARATT_IS_EXTERNAL(v)) [[unlikely]]
        return pg_detoast_datum_packed(v);
    return v;
}

// Precision and scale of a numeric typmod, or false when there is none.
bool numeric_typmod(int32 typmod, int& precision, int& scale)
{
    if (typmod < int32(VARHDRSZ)) return false;
    typmod -= VARHDRSZ;
    precision = (typmod >> 16) & 0xFFFF;
    scale = ((typmod & 0x7FF) ^ 1024) - 1024; // an 11-bit signed field
    return true;
}

// The call site of fcinfo, made at its first call.
__attribute__((noinline)) call_site& make_site(FunctionCallInfo fcinfo, const entry& e)
{
    auto* site = new (MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(call_site))) call_site();
    site->result_is_text = get_fn_expr_rettype(fcinfo->flinfo) == TEXTOID;
    site->verify_text =
        site->result_is_text && (GetDatabaseEncoding() != PG_UTF8 || e.rule == result_rule::CHAR1);
    List* args = nullptr;
    if (fcinfo->flinfo->fn_expr && IsA(fcinfo->flinfo->fn_expr, FuncExpr))
        args = reinterpret_cast<FuncExpr*>(fcinfo->flinfo->fn_expr)->args;
    for (int i = 0; i < 4; ++i) {
        int p = -1, s = 0;
        if (i < e.nargs && i < list_length(args) &&
            (e.args[i] == vtype::DECIMAL || e.args[i] == vtype::ANY) &&
            numeric_typmod(exprTypmod(static_cast<Node*>(list_nth(args, i))), p, s)) {
            // A declared DECIMAL(p,s) is the value's layout, as a column of that type has it.
            if (p > max_decimal_digits || s < 0 || s > p) p = -1;
        } else {
            p = -1;
        }
        site->declared_precision[i] = p;
        site->declared_scale[i] = p < 0 ? 0 : s;
    }
    if (e.rule == result_rule::NAMED && e.result == vtype::DECIMAL && list_length(args) > 1) {
        int p, s;
        if (numeric_typmod(exprTypmod(static_cast<Node*>(list_nth(args, 1))), p, s)) {
            site->target_precision = p;
            site->target_scale = s;
        }
    }
    fcinfo->flinfo->fn_extra = site;
    return *site;
}

inline call_site& site_of(FunctionCallInfo fcinfo, const entry& e)
{
    if (void* site = fcinfo->flinfo->fn_extra) [[likely]]
        return *static_cast<call_site*>(site);
    return make_site(fcinfo, e);
}

// A numeric as a packed DECIMAL with head, at its declared precision and scale
// when it has them and the value fits, else at those of its text: the digits
// as PostgreSQL shows them, so 0.50 is DECIMAL(3,2) (a value of 38 fraction
// digits keeps no integer digit). Fails the call when it cannot be one.
void numeric_argument(const entry& e, Datum d, int ordinal, unsigned char* out, int& digits,
                      int& scale, int declared_precision = -1, int declared_scale = 0)
{
    varlena* v = packed_value_of(d);
    sqafn_pg::numeric_parts n;
    if (!sqafn_pg::numeric_decode(reinterpret_cast<const unsigned char*>(VARDATA_ANY(v)),
                                  VARSIZE_ANY_EXHDR(v), n))
        argument_error(e, ordinal, "is not a finite number", ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE);
    if (!sqafn_pg::pack_numeric_value(n, declared_precision, declared_scale, max_decimal_digits,
                                      out, digits, scale))
        argument_error(e, ordinal, "has more than 38 digits", ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE);
}

// A DECIMAL result as a numeric of the same value and scale.
Datum numeric_result(const unsigned char* packed)
{
    // Room for the longest stored form; the varlena says how much is used.
    auto* v = static_cast<varlena*>(palloc(VARHDRSZ + 4 + 2 * 12));
    size_t len =
        sqafn_pg::numeric_from_packed(packed, reinterpret_cast<unsigned char*>(VARDATA(v)));
    SET_VARSIZE(v, VARHDRSZ + len);
    return PointerGetDatum(v);
}

// A DATE result as a date. Out of line, so that the calls that need none of
// its stack take none.
__attribute__((noinline)) Datum date_result(const entry& e, const unsigned char* packed)
{
    // Four BCD digits of year are always a date PostgreSQL holds.
    int32_t date;
    if (!sqafn_pg::date_from_packed(packed, date))
        elog(ERROR, "%s returned a malformed date", e.sql);
    return DateADTGetDatum(date);
}

// Character data of a result as the call site's type: text, checked for the
// database encoding where the site says so, or bytea.
// Both are a varlena of the bytes, as cstring_to_text_with_len makes a text;
// the short copy spares most results a call of memcpy.
[[gnu::always_inline]] inline Datum string_result(const call_site& site, const char* bytes,
                                                  size_t n)
{
    if (site.result_is_text && site.verify_text) pg_verifymbstr(bytes, int(n), false);
    auto* v = static_cast<varlena*>(palloc(VARHDRSZ + n));
    SET_VARSIZE(v, VARHDRSZ + n);
    copy_bytes(reinterpret_cast<unsigned char*>(VARDATA(v)), bytes, n);
    return PointerGetDatum(v);
}

// ---- The call ------------------------------------------------------------------

// Calls the entry point F with the 2n + 6 pointers in p, each cast to its
// parameter type.
template <typename T>
struct parameters;
template <typename... P>
struct parameters<void (*)(P...)> {
    template <auto F, size_t... I>
    static void call(void* const* p, std::index_sequence<I...>)
    {
        F(static_cast<P>(p[I])...);
    }
};

// One instance per entry point: the argument and result types R and A are
// known here, so the conversions below reduce to the ones that entry needs.
// The call builder lays out the areas; the entry point is called directly.
template <auto F, part_read Part, vtype R, vtype... A>
Datum make_call(FunctionCallInfo fcinfo, const entry& e, const call_site& site, call& c);

template <auto F, part_read Part, vtype R, vtype... A>
Datum call_entry(FunctionCallInfo fcinfo, int index)
{
    const entry& e = entries[index];
    call_site& site = site_of(fcinfo, e);
    check_charset(e);
    call& c = site.reused_call(e, reinterpret_cast<void*>(F));
    return make_call<F, Part, R, A...>(fcinfo, e, site, c);
}

// Argument 1 where only a part of it is laid out (part_read.hpp): its bytes
// (null while a stored value is expanded only as far as the part), its
// length, how many of them the area holds, and the argument.
struct laid_value {
    const char* whole = nullptr;
    size_t length = 0, laid_out = 0;
    Datum stored = 0;

    const char* expanded()
    {
        if (!whole) whole = VARDATA_ANY(packed_value_of(stored));
        return whole;
    }
};

// Converts argument i, of the list's type T, into c's area for it; of
// character data, the part Part reads (part_read.hpp), said in first.
template <vtype T, part_read Part = part_read::whole>
[[gnu::always_inline]] inline void set_argument(FunctionCallInfo fcinfo, const entry& e,
                                                const call_site& site, call& c, int i,
                                                laid_value* first = nullptr)
{
    Datum d = PG_GETARG_DATUM(i);
    int ordinal = i + 1;
    switch (T) {
    case vtype::FLOAT: c.set_float(i, DatumGetFloat8(d)); break;
    case vtype::INTEGER: c.set_integer(i, DatumGetInt32(d)); break;
    case vtype::DECIMAL: {
        int digits, scale;
        numeric_argument(e, d, ordinal, c.small_area(i), digits, scale, site.declared_precision[i],
                         site.declared_scale[i]);
        break;
    }
    case vtype::DATE: {
        DateADT date = DatumGetDateADT(d);
        // 0000-01-01 to 9999-12-31: the years a packed DATE holds; the
        // infinities lie outside them too.
        if (uint32_t(date - first_packed_date) > uint32_t(last_packed_date - first_packed_date))
            [[unlikely]] {
            if (DATE_NOT_FINITE(date))
                argument_error(e, ordinal, "is not a finite date",
                               ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
            argument_error(e, ordinal, "lies outside the years 0 to 9999",
                           ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
        }
        sqafn_pg::packed_date_from_date(date, c.small_area(i));
        break;
    }
    case vtype::TIME: {
        // Fractions of a second are dropped: the layout holds whole seconds.
        int64 seconds = DatumGetTimeADT(d) / USECS_PER_SEC;
        c.set_time(i, int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
        break;
    }
    case vtype::INTERVAL:
        if (!c.set_interval(i, DatumGetInt64(d)))
            argument_error(e, ordinal, "has more than 14 interval digits",
                           ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE);
        break;
    case vtype::STRING:
    case vtype::VARCHAR: {
        [[maybe_unused]] size_t limit = SIZE_MAX;
        if constexpr (Part != part_read::whole) {
            // LEFTSTR's count is argument 2, an int4 that is never null here.
            if (Part == part_read::leading)
                limit = leading_bytes(e.suffix, DatumGetInt32(PG_GETARG_DATUM(1)));
            // A value stored compressed or out of line is expanded only as
            // far as the part reaches, as left() and substr() do; not for
            // LTRIMS, whose answer is the rest of the value.
            auto* stored = reinterpret_cast<varlena*>(DatumGetPointer(d));
            if (Part != part_read::trim_leading &&
                (VARATT_IS_COMPRESSED(stored) || VARATT_IS_EXTERNAL(stored))) [[unlikely]] {
                size_t n = toast_raw_datum_size(d) - VARHDRSZ;
                size_t laid = laid_out_first(Part, n, limit);
                if (n <= size_t(string_capacity) && laid < n) {
                    varlena* part = pg_detoast_datum_slice(stored, 0, int32(laid));
                    if (VARSIZE_ANY_EXHDR(part) == laid) {
                        *first = {nullptr, n, laid, d};
                        c.set_string_as<T>(i, std::string_view(VARDATA_ANY(part), laid));
                        break;
                    }
                }
            }
        }
        varlena* v = packed_value_of(d);
        size_t n = VARSIZE_ANY_EXHDR(v);
        if (n > size_t(string_capacity))
            argument_error(e, ordinal, "is longer than 32767 bytes",
                           ERRCODE_PROGRAM_LIMIT_EXCEEDED);
        size_t laid = n;
        if constexpr (Part != part_read::whole) {
            laid = laid_out_first(Part, n, limit);
            *first = {VARDATA_ANY(v), n, laid, d};
        }
        c.set_string_as<T>(i, std::string_view(VARDATA_ANY(v), laid));
        break;
    }
    default: break; // a result type named by an argument: its value is not read
    }
}

// Converts the arguments into c's areas, calls the entry point and converts its
// answer back.
template <auto F, part_read Part, vtype R, vtype... A>
Datum make_call(FunctionCallInfo fcinfo, const entry& e, const call_site& site, call& c)
{
    constexpr int nargs = int(sizeof...(A));
    constexpr vtype arg_types[nargs + 1] = {A..., vtype::ANY};
    // A part of argument 1 only where it is character data of the shape the
    // rule knows: LEFTSTR's (string, count), POSSTR's (string, search
    // string), LTRIMS's (string) with a string result.
    constexpr part_read part =
        arg_types[0] == vtype::STRING &&
                ((Part == part_read::leading && nargs == 2 && arg_types[1] == vtype::INTEGER) ||
                 (Part == part_read::search && nargs == 2 && R == vtype::INTEGER) ||
                 (Part == part_read::trim_leading && nargs == 1 && R == vtype::STRING))
            ? Part
            : part_read::whole;
    laid_value first;
    // One conversion per argument, each of a type known here.
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        (set_argument<arg_types[I], I == 0 ? part : part_read::whole>(fcinfo, e, site, c, int(I),
                                                                       &first),
         ...);
    }
    (std::make_index_sequence<size_t(nargs)>());

    if (R == vtype::DECIMAL && e.rule == result_rule::NAMED) {
        // STRTONUM(text, x) converts to the declared type of x, or to the layout of its value.
        int prec = site.target_precision, scale = site.target_scale;
        if (prec < 0) {
            unsigned char unused[SQA_DECIMAL_MAX_SIZE];
            numeric_argument(e, PG_GETARG_DATUM(1), 2, unused, prec, scale);
        }
        c.name_result(prec, scale);
    }
    // A fixed-size result keeps the area reused_call gave it.
    switch (fixed_size(R) ? call::status::called : c.lay_out_result_of<R>()) {
    case call::status::called: break;
    case call::status::bad_scale: argument_error(e, 2, "needs a scale between 0 and its precision");
    default:
        ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE),
                        errmsg("the result of %s would need more than 38 digits", e.sql)));
    }
    parameters<decltype(F)>::template call<F>(c.pointers(),
                                              std::make_index_sequence<size_t(2 * nargs + 6)>());

    if constexpr (part == part_read::search || part == part_read::trim_leading) {
        if (first.laid_out < first.length) {
            // The answer the part shows, or the call again on the whole value.
            if (!c.failed() && !c.is_null()) {
                if constexpr (part == part_read::search) {
                    if (accepted_part(e.suffix, c.result_integer(), first.laid_out))
                        PG_RETURN_INT32(c.result_integer());
                } else {
                    // The kept bytes are the part's last ones; the answer is
                    // the value from the same place on.
                    bool well_formed;
                    std::string_view kept =
                        character_bytes(R, c.result(), c.result_size(), &well_formed);
                    size_t cut = first.laid_out - kept.size();
                    if (well_formed && kept.size() <= first.laid_out &&
                        accepted_trim(e.suffix, kept.size()) &&
                        std::memcmp(kept.data(), first.expanded() + cut, kept.size()) == 0)
                        return string_result(site, first.whole + cut, first.length - cut);
                }
            }
            c.set_string_as<arg_types[0]>(0, std::string_view(first.expanded(), first.length));
            if constexpr (R == vtype::STRING) c.lay_out_result_of<R>();
            parameters<decltype(F)>::template call<F>(
                c.pointers(), std::make_index_sequence<size_t(2 * nargs + 6)>());
        }
    }

    if (c.failed()) {
        std::string_view m = c.message();
        ereport(ERROR, (errcode(ERRCODE_EXTERNAL_ROUTINE_EXCEPTION),
                        errmsg("%.*s", int(m.size()), m.data())));
    }
    if (c.is_null()) PG_RETURN_NULL();

    const unsigned char* result = c.result();
    switch (R) {
    case vtype::FLOAT: PG_RETURN_FLOAT8(c.result_float());
    case vtype::INTEGER: PG_RETURN_INT32(c.result_integer());
    case vtype::DECIMAL: return numeric_result(result);
    case vtype::DECIMAL1: return NumericGetDatum(int64_to_numeric(sqa_decimal1_value(result[0])));
    case vtype::DATE: {
        if constexpr (nargs > 0 && arg_types[0] == vtype::DATE) {
            // A result near the date argument is that date moved by days.
            int32_t date;
            if (sqafn_pg::date_near_packed(static_cast<const unsigned char*>(c.argument(0)),
                                           DatumGetDateADT(PG_GETARG_DATUM(0)), result, date))
                PG_RETURN_DATEADT(date);
        }
        return date_result(e, result);
    }
    case vtype::TIME: {
        int h, m, s;
        if (!sqa_time_to_fields(reinterpret_cast<const sqa_time*>(result), &h, &m, &s))
            elog(ERROR, "%s returned a malformed time", e.sql);
        PG_RETURN_TIMEADT((int64(h) * 3600 + m * 60 + s) * USECS_PER_SEC);
    }
    case vtype::INTERVAL:
        PG_RETURN_INT64(sqa_interval_to_int64(reinterpret_cast<const sqa_interval*>(result)));
    case vtype::CHAR:
    case vtype::STRING:
    case vtype::VARCHAR: {
        bool well_formed;
        std::string_view bytes = character_bytes(R, c.result(), c.result_size(), &well_formed);
        if (!well_formed) elog(ERROR, "%s returned a malformed string length", e.sql);
        return string_result(site, bytes.data(), bytes.size());
    }
    default: PG_RETURN_NULL();
    }
}

} // namespace

void _PG_init(void)
{
    DefineCustomEnumVariable("sqafn.overflow",
                             "What a numeric overflow gives: an error or a null result.", nullptr,
                             &overflow_guc, overflow_error, overflow_options, PGC_USERSET, 0,
                             nullptr, assign_overflow, nullptr);
    DefineCustomBoolVariable("sqafn.leap_seconds", "Whether seconds 60 and 61 are valid times.",
                             nullptr, &leap_seconds_guc, false, PGC_USERSET, 0, nullptr,
                             assign_leap_seconds, nullptr);
    MarkGUCPrefixReserved("sqafn");
}

// The library's version, as the build that made this module was told it.
extern "C" {
PG_FUNCTION_INFO_V1(sqafn_version);
}
extern "C" Datum sqafn_version(PG_FUNCTION_ARGS)
{
    (void)fcinfo;
    PG_RETURN_TEXT_P(cstring_to_text(SQAFN_VERSION));
}

// One version-1 function per entry point, from the entry-point list.
#define SQAFN_PG_FUNCTION(stem, ...)                                                               \
  extern "C" {                                                                                     \
  PG_FUNCTION_INFO_V1(sqafn_##stem);                                                               \
  }                                                                                                \
  /* Looked up when the module loads, so that a call tests no guard. */                            \
  const int index_of_##stem = sqafn_registry::entry_index("p_f_sqa_f" #stem);                      \
  extern "C" Datum sqafn_##stem(PG_FUNCTION_ARGS)                                                  \
  {                                                                                                \
    return call_entry<&p_f_sqa_f##stem, part_of(#stem), __VA_ARGS__>(fcinfo, index_of_##stem);     \
  }
#define SQA_ENTRY0(stem, sql, variant, family, rule, flags, R) SQAFN_PG_FUNCTION(stem, vtype::R)
#define SQA_ENTRY1(stem, sql, variant, family, rule, flags, A1, R)                                 \
  SQAFN_PG_FUNCTION(stem, vtype::R, vtype::A1)
#define SQA_ENTRY2(stem, sql, variant, family, rule, flags, A1, A2, R)                             \
  SQAFN_PG_FUNCTION(stem, vtype::R, vtype::A1, vtype::A2)
#define SQA_ENTRY3(stem, sql, variant, family, rule, flags, A1, A2, A3, R)                         \
  SQAFN_PG_FUNCTION(stem, vtype::R, vtype::A1, vtype::A2, vtype::A3)
#define SQA_ENTRY4(stem, sql, variant, family, rule, flags, A1, A2, A3, A4, R)                     \
  SQAFN_PG_FUNCTION(stem, vtype::R, vtype::A1, vtype::A2, vtype::A3, vtype::A4)
#include "sqafn_entry_points.def"

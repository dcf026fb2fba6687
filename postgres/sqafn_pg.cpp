// PostgreSQL extension that serves every function of libsqafn. Each entry point
// has one version-1 function here, generated from the entry-point list; they
// all go through call_entry, which converts the PostgreSQL values into the
// library's layouts, applies the session's settings to the host, calls the
// entry point and turns its result, null indicator and failure back into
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
}

#include <algorithm>
#include <utility>
#include <cstring>
#include <string_view>

#include "pg_mapping.hpp"
#include "pg_numeric.hpp"
#include "sql_values.hpp"
#include "sqahost_control.h"

extern "C" {
PG_MODULE_MAGIC;
void _PG_init(void);
}

namespace {

using namespace sqafn_registry;

constexpr int string_defined_length = 32767; // the widest column the layout allows
constexpr int max_decimal_digits = 38;

// ---- Settings ------------------------------------------------------------------

enum overflow_setting { overflow_error, overflow_null };
const config_enum_entry overflow_options[] = {
    {"error", overflow_error, false}, {"null", overflow_null, false}, {nullptr, 0, false}};

int overflow_guc = overflow_error;
bool leap_seconds_guc = false;

// What was last handed to the host, so that an unchanged setting costs nothing.
struct host_state {
    int overflow = -1, leap = -1, charset = -1;
} applied;

// The server character set code of the database encoding, or -1 if the
// multibyte forms cannot walk it.
int database_charset()
{
    switch (GetDatabaseEncoding()) {
    case PG_UTF8:
    case PG_SQL_ASCII: return SQA_CHARSET_UTF8;
    case PG_EUC_JP:
    case PG_EUC_JIS_2004: return 3; // any code other than UTF-8 and Shift_JIS is EUC-JP
    default: return -1;
    }
}

void apply_settings(const entry& e)
{
    // A backend is connected to one database for its life.
    static const int charset_of_database = database_charset();
    int charset = charset_of_database;
    if (charset < 0) {
        if (sqafn_pg::uses_server_charset(e))
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                            errmsg("%s needs a database with encoding UTF8 or EUC_JP", e.sql)));
        charset = SQA_CHARSET_UTF8;
    }
    int overflow = overflow_guc == overflow_error ? 1 : 0, leap = leap_seconds_guc ? 1 : 0;
    if (overflow != applied.overflow) sqa_host_set_overflow_error(applied.overflow = overflow);
    if (leap != applied.leap) sqa_host_set_leap_seconds(applied.leap = leap);
    if (charset != applied.charset)
        sqa_host_set_server_charset(static_cast<unsigned short>(applied.charset = charset));
}

// ---- Argument and result areas ----------------------------------------------------

// String areas of the widest layout, one per argument position and one for the
// result. Only their first bytes are written per call; the bytes behind a
// string's value are kept zero, so an area always looks like a freshly filled
// column, whatever an earlier call (or a failure in the middle of one) left.
struct string_area {
    alignas(8) unsigned char bytes[4 + string_defined_length];
    int used = 0; // bytes from the start that may be nonzero

    // Head and value at the start; zero behind them.
    unsigned char* fill(int head, const void* value, int n)
    {
        std::memcpy(bytes + head, value, size_t(n));
        int end = head + n;
        if (used > end) std::memset(bytes + end, 0, size_t(used - end));
        used = end;
        return bytes;
    }
};
string_area argument_areas[4];
string_area result_area;

[[noreturn]] void argument_error(const entry& e, int ordinal, const char* what,
                                 int code = ERRCODE_INVALID_PARAMETER_VALUE)
{
    ereport(ERROR, (errcode(code), errmsg("argument %d of %s %s", ordinal, e.sql, what)));
    pg_unreachable();
}

// What a call site (one function call in a plan) always passes: whether the
// result is text, the declared precision and scale of its numeric arguments
// and, for STRTONUM, of its second argument, which names the result type.
struct call_site {
    bool result_is_text = false;
    // Whether a text result is checked for the database encoding. Valid UTF-8
    // resynchronises at every character, so what the functions build from the
    // characters of valid arguments is valid; CHR makes a byte of its own, and
    // other encodings are checked always.
    bool verify_text = false;
    // How a DECIMAL result is laid out: like the first argument, wide enough
    // for every argument (GREATEST, LEAST), or as STRTONUM's type argument.
    enum { like_first, widest, named_type } decimal_result = like_first;
    int target_precision = -1, target_scale = 0;
    int declared_precision[4], declared_scale[4]; // -1: numeric without a declared precision
};

// Precision and scale of a numeric typmod, or false when there is none.
bool numeric_typmod(int32 typmod, int& precision, int& scale)
{
    if (typmod < int32(VARHDRSZ)) return false;
    typmod -= VARHDRSZ;
    precision = (typmod >> 16) & 0xFFFF;
    scale = ((typmod & 0x7FF) ^ 1024) - 1024; // an 11-bit signed field
    return true;
}

call_site& site_of(FunctionCallInfo fcinfo, const entry& e)
{
    if (fcinfo->flinfo->fn_extra) return *static_cast<call_site*>(fcinfo->flinfo->fn_extra);
    auto* site =
        static_cast<call_site*>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(call_site)));
    site->target_precision = -1;
    std::string_view sql = e.sql;
    site->decimal_result = sql == "GREATEST" || sql == "LEAST" ? call_site::widest
                           : sql == "STRTONUM"                 ? call_site::named_type
                                                               : call_site::like_first;
    site->result_is_text = get_fn_expr_rettype(fcinfo->flinfo) == TEXTOID;
    site->verify_text = site->result_is_text &&
                        (GetDatabaseEncoding() != PG_UTF8 || std::strcmp(e.stem, "chr") == 0);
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
    if (std::strcmp(e.sql, "STRTONUM") == 0 && e.result == vtype::DECIMAL &&
        list_length(args) > 1) {
        int p, s;
        if (numeric_typmod(exprTypmod(static_cast<Node*>(list_nth(args, 1))), p, s)) {
            site->target_precision = p;
            site->target_scale = s;
        }
    }
    fcinfo->flinfo->fn_extra = site;
    return *site;
}

// A numeric as a packed DECIMAL with head, at its declared precision and scale
// when it has them and the value fits, else at those of its text: the digits
// as PostgreSQL shows them, so 0.50 is DECIMAL(3,2) (a value of 38 fraction
// digits keeps no integer digit). Returns null on success, else what is wrong
// with it.
const char* pack_numeric(Datum d, unsigned char out[2 + max_decimal_digits / 2 + 1], int& digits,
                         int& scale, int declared_precision = -1, int declared_scale = 0)
{
    varlena* v = PG_DETOAST_DATUM_PACKED(d);
    sqafn_pg::numeric_parts n;
    if (!sqafn_pg::numeric_decode(reinterpret_cast<const unsigned char*>(VARDATA_ANY(v)),
                                  VARSIZE_ANY_EXHDR(v), n))
        return "is not a finite number";
    if (!sqafn_pg::pack_numeric_value(n, declared_precision, declared_scale, max_decimal_digits,
                                      out, digits, scale))
        return "has more than 38 digits";
    return nullptr;
}

void numeric_argument(const entry& e, Datum d, int ordinal, unsigned char* out, int& digits,
                      int& scale, int declared_precision = -1, int declared_scale = 0)
{
    if (const char* fault = pack_numeric(d, out, digits, scale, declared_precision, declared_scale))
        argument_error(e, ordinal, fault, ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE);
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
template <auto F, vtype R, vtype... A>
Datum call_entry(FunctionCallInfo fcinfo, int index)
{
    constexpr int nargs = int(sizeof...(A));
    constexpr vtype arg_types[nargs + 1] = {A..., vtype::ANY};
    const entry& e = entries[index];
    call_site& site = site_of(fcinfo, e);
    apply_settings(e);

    unsigned char small[4][2 + max_decimal_digits / 2 + 1];
    void* p[14];
    int dec_p = 0, dec_s = 0, dec_int = 0, first_scale = 0;
    for (int i = 0; i < nargs; ++i) {
        Datum d = PG_GETARG_DATUM(i);
        int ordinal = i + 1;
        void* area = small[i];
        switch (arg_types[i]) {
        case vtype::FLOAT: {
            double x = DatumGetFloat8(d);
            std::memcpy(small[i], &x, sizeof x);
            break;
        }
        case vtype::INTEGER: {
            int32 x = DatumGetInt32(d);
            std::memcpy(small[i], &x, sizeof x);
            break;
        }
        case vtype::DECIMAL: {
            int digits = 0, scale = 0;
            numeric_argument(e, d, ordinal, small[i], digits, scale, site.declared_precision[i],
                             site.declared_scale[i]);
            dec_s = std::max(dec_s, scale);
            dec_int = std::max(dec_int, digits - scale);
            if (i == 0) {
                dec_p = digits;
                first_scale = scale;
            }
            break;
        }
        case vtype::DATE: {
            DateADT date = DatumGetDateADT(d);
            int y, m, day;
            if (DATE_NOT_FINITE(date))
                argument_error(e, ordinal, "is not a finite date",
                               ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
            j2date(date + POSTGRES_EPOCH_JDATE, &y, &m, &day);
            if (y < 0 || y > 9999)
                argument_error(e, ordinal, "lies outside the years 0 to 9999",
                               ERRCODE_DATETIME_VALUE_OUT_OF_RANGE);
            sqafn_sql::pack_date(y, m, day, small[i]);
            break;
        }
        case vtype::TIME: {
            // Fractions of a second are dropped: the layout holds whole seconds.
            TimeADT t = DatumGetTimeADT(d);
            int64 seconds = t / USECS_PER_SEC;
            sqafn_sql::pack_time(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60),
                                 small[i]);
            break;
        }
        case vtype::INTERVAL:
            if (!sqafn_sql::pack_interval(DatumGetInt64(d), small[i]))
                argument_error(e, ordinal, "has more than 14 interval digits",
                               ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE);
            break;
        case vtype::STRING:
        case vtype::VARCHAR: {
            varlena* v = PG_DETOAST_DATUM_PACKED(d);
            int n = int(VARSIZE_ANY_EXHDR(v));
            if (n > string_defined_length)
                argument_error(e, ordinal, "is longer than 32767 bytes",
                               ERRCODE_PROGRAM_LIMIT_EXCEEDED);
            int16 defined = string_defined_length, actual = int16(n);
            int head = arg_types[i] == vtype::STRING ? 4 : 2;
            unsigned char* a = argument_areas[i].fill(head, VARDATA_ANY(v), n);
            if (head == 4) std::memcpy(a, &defined, 2);
            std::memcpy(a + head - 2, &actual, 2);
            area = a;
            break;
        }
        default: break; // STRTONUM's type argument: its value is not read
        }
        p[i] = area;
    }

    // The result area, with its head where the layout has one.
    unsigned char* result = result_area.bytes;
    switch (R) {
    case vtype::STRING: {
        int16 defined = string_defined_length;
        std::memcpy(result, &defined, 2);
        break;
    }
    case vtype::DECIMAL: {
        int prec = dec_p, scale = first_scale;
        if (site.decimal_result == call_site::widest) {
            scale = dec_s;
            prec = dec_int + dec_s;
        } else if (site.decimal_result == call_site::named_type) {
            if (site.target_precision >= 0) {
                // STRTONUM(text, x) converts to the declared type of x, or to the layout of its value.
                prec = site.target_precision;
                scale = site.target_scale;
            } else {
                unsigned char unused[2 + max_decimal_digits / 2 + 1];
                numeric_argument(e, PG_GETARG_DATUM(1), 2, unused, prec, scale);
            }
            if (scale < 0 || scale > prec)
                argument_error(e, 2, "needs a scale between 0 and its precision");
        }
        if (prec < 1) prec = 1;
        if (prec > max_decimal_digits)
            ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE),
                            errmsg("the result of %s would need more than 38 digits", e.sql)));
        result[0] = static_cast<unsigned char>(prec);
        result[1] = static_cast<unsigned char>(scale);
        break;
    }
    default: break;
    }

    sqa_ind inds[4] = {0, 0, 0, 0};
    sqa_ind ind = 0;
    char state[5];
    sqa_message message;
    int k = nargs;
    p[k++] = result;
    for (int i = 0; i < nargs; ++i) p[k++] = &inds[i];
    p[k++] = &ind;
    p[k++] = state;
    p[k++] = nullptr;
    p[k++] = nullptr;
    p[k++] = &message;
    parameters<decltype(F)>::template call<F>(p, std::make_index_sequence<size_t(2 * nargs + 6)>());

    if (std::memcmp(state, "38000", 5) == 0) {
        int n = message.length > SQA_MESSAGE_MAX ? SQA_MESSAGE_MAX : message.length;
        ereport(ERROR,
                (errcode(ERRCODE_EXTERNAL_ROUTINE_EXCEPTION), errmsg("%.*s", n, message.text)));
    }
    if (ind < 0) PG_RETURN_NULL();

    auto string_result = [&](const unsigned char* bytes, int n) -> Datum {
        if (site.result_is_text) {
            if (site.verify_text) pg_verifymbstr(reinterpret_cast<const char*>(bytes), n, false);
            return PointerGetDatum(
                cstring_to_text_with_len(reinterpret_cast<const char*>(bytes), n));
        }
        bytea* b = static_cast<bytea*>(palloc(VARHDRSZ + size_t(n)));
        SET_VARSIZE(b, VARHDRSZ + n);
        std::memcpy(VARDATA(b), bytes, size_t(n));
        return PointerGetDatum(b);
    };
    switch (R) {
    case vtype::FLOAT: {
        double x;
        std::memcpy(&x, result, sizeof x);
        PG_RETURN_FLOAT8(x);
    }
    case vtype::INTEGER: {
        int32 x;
        std::memcpy(&x, result, sizeof x);
        PG_RETURN_INT32(x);
    }
    case vtype::DECIMAL: return numeric_result(result);
    case vtype::DECIMAL1:
        return NumericGetDatum(int64_to_numeric(sqafn_sql::decimal1_value(result[0])));
    case vtype::DATE: {
        int y, m, d;
        if (!sqafn_sql::unpack_date(result, y, m, d) || !IS_VALID_JULIAN(y, m, d))
            elog(ERROR, "%s returned a malformed date", e.sql);
        PG_RETURN_DATEADT(date2j(y, m, d) - POSTGRES_EPOCH_JDATE);
    }
    case vtype::TIME: {
        int h, m, s;
        if (!sqafn_sql::unpack_time(result, h, m, s))
            elog(ERROR, "%s returned a malformed time", e.sql);
        PG_RETURN_TIMEADT((int64(h) * 3600 + m * 60 + s) * USECS_PER_SEC);
    }
    case vtype::INTERVAL: PG_RETURN_INT64(sqafn_sql::interval_result(result));
    case vtype::CHAR:
        return string_result(result, std::strcmp(e.sql, "CHR") == 0 ? 1 : SQA_TIMESTAMP_LENGTH);
    case vtype::STRING: {
        int16 n;
        std::memcpy(&n, result + 2, 2);
        if (n < 0 || n > string_defined_length)
            elog(ERROR, "%s returned a malformed string length", e.sql);
        return string_result(result + 4, n);
    }
    case vtype::VARCHAR: {
        uint16 n;
        std::memcpy(&n, result, 2);
        if (n > string_defined_length) elog(ERROR, "%s returned a malformed string length", e.sql);
        return string_result(result + 2, n);
    }
    default: PG_RETURN_NULL();
    }
}

} // namespace

void _PG_init(void)
{
    DefineCustomEnumVariable(
        "sqafn.overflow", "What a numeric overflow gives: an error or a null result.", nullptr,
        &overflow_guc, overflow_error, overflow_options, PGC_USERSET, 0, nullptr, nullptr, nullptr);
    DefineCustomBoolVariable("sqafn.leap_seconds", "Whether seconds 60 and 61 are valid times.",
                             nullptr, &leap_seconds_guc, false, PGC_USERSET, 0, nullptr, nullptr,
                             nullptr);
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
  extern "C" Datum sqafn_##stem(PG_FUNCTION_ARGS)                                                  \
  {                                                                                                \
    static const int index = sqafn_registry::entry_index("p_f_sqa_f" #stem);                       \
    return call_entry<&p_f_sqa_f##stem, __VA_ARGS__>(fcinfo, index);                               \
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

/* Encoding and decoding of the packed layouts of sqafn_layouts.h: DECIMAL from
 * and to digit text, DATE and TIME from and to fields, the interval's integer
 * form, and the heads of the character layouts. Header-only, usable from C11
 * and C++; nothing here allocates, and every reader is bounded by the head it
 * is given.
 *
 *   uint8_t d[SQA_DECIMAL_MAX_SIZE];
 *   if (sqa_decimal_from_text("-12.50", 6, -1, 0, d) == SQA_CODEC_OK) {
 *       char text[SQA_DECIMAL_TEXT_MAX];
 *       size_t n = sqa_decimal_to_text(d, text, sizeof text);  // "-12.50", DECIMAL(4,2)
 *   }
 *   sqa_date day;
 *   sqa_date_from_fields(2024, 3, 9, &day);                    // 20 24 03 09
 */
#ifndef SQAFN_CODEC_H
#define SQAFN_CODEC_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "sqafn_layouts.h"

/* The largest precision of a DECIMAL, its area with head, and its plain text
 * ("-0." and 38 digits). */
#define SQA_DECIMAL_MAX_DIGITS 38
#define SQA_DECIMAL_MAX_SIZE (2 + SQA_DECIMAL_MAX_DIGITS / 2 + 1)
#define SQA_DECIMAL_TEXT_MAX (3 + SQA_DECIMAL_MAX_DIGITS)

/* The widest defined length of a character value. */
#define SQA_STRING_MAX_LENGTH 32767

/* Results of the conversions from text. */
enum {
    SQA_CODEC_OK = 0,
    SQA_CODEC_MALFORMED = 1, /* not of the form the conversion reads */
    SQA_CODEC_TOO_LONG = 2,  /* more digits than the layout holds */
    SQA_CODEC_BAD_LAYOUT = 3 /* a precision outside 1..38 or a scale outside 0..precision */
};

/* ---- DECIMAL ---------------------------------------------------------------- */

/* Bytes of a DECIMAL of the given precision, head included. */
static inline size_t sqa_decimal_size(int precision)
{
    return 2 + (size_t)(precision < 0 ? 0 : precision) / 2 + 1;
}

/* Nibble i of the packed bytes behind the head (0 is the high nibble of the
 * first byte). */
static inline unsigned sqa_decimal_nibble(const void* decimal, int i)
{
    const uint8_t* q = (const uint8_t*)decimal + 2;
    return (i & 1) ? (q[i / 2] & 0xFu) : (unsigned)(q[i / 2] >> 4);
}

/* Digit k (0 the most significant) of a DECIMAL as stored, possibly above 9. */
static inline unsigned sqa_decimal_digit(const void* decimal, int k)
{
    int precision = ((const uint8_t*)decimal)[0];
    return sqa_decimal_nibble(decimal, k + ((precision & 1) ? 0 : 1));
}

/* The sign nibble (0xD negative, anything else positive). */
static inline unsigned sqa_decimal_sign(const void* decimal)
{
    int precision = ((const uint8_t*)decimal)[0];
    return sqa_decimal_nibble(decimal, 2 * (precision / 2) + 1);
}

/* Writes head and packed bytes: digits[k] is digit k of the precision digits,
 * most significant first, stored as given (0..15); the filler nibble of an
 * even precision is 0. out holds sqa_decimal_size(precision) bytes. */
static inline void sqa_decimal_pack(void* out, int precision, int scale, const uint8_t* digits,
                                    unsigned sign_nibble)
{
    uint8_t* b = (uint8_t*)out;
    int first = (precision & 1) ? 0 : 1, nibbles = 2 * (precision / 2) + 2, i;
    b[0] = (uint8_t)precision;
    b[1] = (uint8_t)scale;
    for (i = 0; i < nibbles; i += 2) {
        int k = i - first;
        unsigned hi = k >= 0 && k < precision ? digits[k] & 0xFu : 0;
        unsigned lo = k + 1 < precision ? digits[k + 1] & 0xFu : sign_nibble & 0xFu;
        b[2 + i / 2] = (uint8_t)((hi << 4) | lo);
    }
}

/* Decimal text in plain notation: [+|-]digits[.digits] with blanks around it;
 * at least one digit on either side of the point. */
typedef struct sqa_decimal_text {
    int negative;
    const char* integer; /* the digits before the point, as written */
    size_t integer_length;
    const char* fraction; /* the digits after it */
    size_t fraction_length;
} sqa_decimal_text;

/* Reads decimal text; 1 when it has the form, else 0. */
static inline int sqa_decimal_parse(const char* text, size_t length, sqa_decimal_text* out)
{
    size_t b = 0, e = length, i;
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    out->negative = 0;
    if (b < e && (text[b] == '-' || text[b] == '+')) out->negative = text[b++] == '-';
    out->integer = text + b;
    for (i = b; i < e && text[i] >= '0' && text[i] <= '9'; ++i) {}
    out->integer_length = i - b;
    out->fraction = text + i;
    out->fraction_length = 0;
    if (i < e && text[i] == '.') {
        size_t f = ++i;
        for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i) {}
        out->fraction = text + f;
        out->fraction_length = i - f;
    }
    return i == e && out->integer_length + out->fraction_length > 0;
}

/* DECIMAL(precision, scale) of decimal text, into out (sqa_decimal_size(precision)
 * bytes, SQA_DECIMAL_MAX_SIZE always suffices). A negative precision takes
 * precision and scale from the text: its digits as written, leading zeros
 * included (so "09.5" is DECIMAL(3,1) and leaves room for a carry that "9.5"
 * has not). Otherwise leading integer zeros and trailing fraction zeros that do
 * not fit are dropped; any other digit that does not fit gives
 * SQA_CODEC_TOO_LONG. The sign nibble is 0xD for '-' and 0xC otherwise. */
static inline int sqa_decimal_from_text(const char* text, size_t length, int precision, int scale,
                                        void* out)
{
    sqa_decimal_text t;
    const char *ip, *fp;
    size_t il, fl, k;
    uint8_t digits[SQA_DECIMAL_MAX_DIGITS];
    if (!sqa_decimal_parse(text, length, &t)) return SQA_CODEC_MALFORMED;
    ip = t.integer;
    il = t.integer_length;
    fp = t.fraction;
    fl = t.fraction_length;
    if (precision < 0) {
        if (il + fl > SQA_DECIMAL_MAX_DIGITS) return SQA_CODEC_TOO_LONG;
        precision = (int)(il + fl);
        scale = (int)fl;
    } else {
        if (precision < 1 || precision > SQA_DECIMAL_MAX_DIGITS || scale < 0 || scale > precision)
            return SQA_CODEC_BAD_LAYOUT;
        while (il > (size_t)(precision - scale) && ip[0] == '0') ++ip, --il;
        while (fl > (size_t)scale && fp[fl - 1] == '0') --fl;
        if (il > (size_t)(precision - scale) || fl > (size_t)scale) return SQA_CODEC_TOO_LONG;
    }
    /* The value right-aligned at the scale, zeros in front and behind. */
    memset(digits, 0, sizeof digits);
    for (k = 0; k < il; ++k) digits[(size_t)(precision - scale) - il + k] = (uint8_t)(ip[k] - '0');
    for (k = 0; k < fl; ++k) digits[(size_t)(precision - scale) + k] = (uint8_t)(fp[k] - '0');
    sqa_decimal_pack(out, precision, scale, digits, t.negative ? 0xDu : 0xCu);
    return SQA_CODEC_OK;
}

/* Plain text of a DECIMAL at its scale ("-12.50", "0.00", ".5" never: "0.5"),
 * leading zeros dropped, "-" for sign nibble 0xD (also on zero). A scale above
 * the precision is read as the precision and a digit above 9 as 9, so that any
 * bytes give a number. Writes no terminator; returns the length, or 0 (nothing
 * written) when capacity is too small. SQA_DECIMAL_TEXT_MAX suffices for a
 * precision up to 38. */
static inline size_t sqa_decimal_to_text(const void* decimal, char* out, size_t capacity)
{
    const uint8_t* d = (const uint8_t*)decimal;
    int p = d[0], s = d[1] > d[0] ? d[0] : d[1], k = 0;
    size_t n = 0, need;
    int negative = sqa_decimal_sign(decimal) == 0xD;
    while (k < p - s && sqa_decimal_digit(decimal, k) == 0) ++k; /* leading zeros */
    need = (size_t)negative + (k < p - s ? (size_t)(p - s - k) : 1) + (s > 0 ? 1 + (size_t)s : 0);
    if (need > capacity) return 0;
    if (negative) out[n++] = '-';
    if (k == p - s) out[n++] = '0';
    for (; k < p; ++k) {
        unsigned v = sqa_decimal_digit(decimal, k);
        if (k == p - s) out[n++] = '.';
        out[n++] = (char)('0' + (v > 9 ? 9 : v));
    }
    return n;
}

/* The value of the one-byte DECIMAL(1,0) without head that SIGN returns. */
static inline int sqa_decimal1_value(uint8_t b)
{
    int digit = b >> 4 > 9 ? 9 : b >> 4;
    return (b & 0xF) == 0xD ? -digit : digit;
}

/* ---- DATE, TIME and the interval ----------------------------------------------- */

/* A number 0..99 as one packed byte of two digits, and back (-1 for a byte
 * with a nibble above 9). */
static inline uint8_t sqa_pack_pair(int v) { return (uint8_t)(((v / 10 % 10) << 4) | (v % 10)); }
static inline int sqa_unpack_pair(uint8_t b)
{
    return (b >> 4) > 9 || (b & 0xF) > 9 ? -1 : (b >> 4) * 10 + (b & 0xF);
}

/* DATE as packed YYYYMMDD and TIME as packed HHMMSS from fields taken as given
 * (years 0..9999): the library judges whether the date or time exists. */
static inline void sqa_date_from_fields(int year, int month, int day, sqa_date* out)
{
    out->bytes[0] = sqa_pack_pair(year / 100);
    out->bytes[1] = sqa_pack_pair(year % 100);
    out->bytes[2] = sqa_pack_pair(month);
    out->bytes[3] = sqa_pack_pair(day);
}

static inline void sqa_time_from_fields(int hour, int minute, int second, sqa_time* out)
{
    out->bytes[0] = sqa_pack_pair(hour);
    out->bytes[1] = sqa_pack_pair(minute);
    out->bytes[2] = sqa_pack_pair(second);
}

/* Fields of a packed DATE or TIME; 0 if a nibble is above 9. */
static inline int sqa_date_to_fields(const sqa_date* d, int* year, int* month, int* day)
{
    int c = sqa_unpack_pair(d->bytes[0]), y = sqa_unpack_pair(d->bytes[1]);
    *month = sqa_unpack_pair(d->bytes[2]);
    *day = sqa_unpack_pair(d->bytes[3]);
    *year = c * 100 + y;
    return c >= 0 && y >= 0 && *month >= 0 && *day >= 0;
}

static inline int sqa_time_to_fields(const sqa_time* t, int* hour, int* minute, int* second)
{
    *hour = sqa_unpack_pair(t->bytes[0]);
    *minute = sqa_unpack_pair(t->bytes[1]);
    *second = sqa_unpack_pair(t->bytes[2]);
    return *hour >= 0 && *minute >= 0 && *second >= 0;
}

/* Packed digit pairs from text of a shape such as "dddd-dd-dd" ('d' a digit,
 * anything else itself); 1 when the text has that shape exactly. */
static inline int sqa_packed_from_shape(const char* text, size_t length, const char* shape,
                                        uint8_t* out)
{
    size_t i, n = 0, k = 0;
    while (shape[n]) ++n;
    if (length != n) return 0;
    for (i = 0; i < n; ++i)
        if (shape[i] == 'd' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i]) return 0;
    for (i = 0; i + 1 < n; ++i)
        if (shape[i] == 'd') {
            out[k++] = (uint8_t)(((text[i] - '0') << 4) | (text[i + 1] - '0'));
            ++i;
        }
    return 1;
}

/* DATE from 'YYYY-MM-DD' and TIME from 'HH:MM:SS'; 1 when the text has that shape. */
static inline int sqa_date_from_text(const char* text, size_t length, sqa_date* out)
{
    return sqa_packed_from_shape(text, length, "dddd-dd-dd", out->bytes);
}
static inline int sqa_time_from_text(const char* text, size_t length, sqa_time* out)
{
    return sqa_packed_from_shape(text, length, "dd:dd:dd", out->bytes);
}

/* 'YYYY-MM-DD' (10 bytes) and 'HH:MM:SS' (8 bytes), no terminator; a nibble
 * above 9 is written as its hex letter. */
static inline char sqa_nibble_char(unsigned v) { return "0123456789ABCDEF"[v & 0xF]; }
static inline void sqa_date_to_text(const sqa_date* d, char out[10])
{
    int i, n = 0;
    for (i = 0; i < 4; ++i) {
        if (i >= 2) out[n++] = '-';
        out[n++] = sqa_nibble_char(d->bytes[i] >> 4);
        out[n++] = sqa_nibble_char(d->bytes[i]);
    }
}
static inline void sqa_time_to_text(const sqa_time* t, char out[8])
{
    int i, n = 0;
    for (i = 0; i < 3; ++i) {
        if (i >= 1) out[n++] = ':';
        out[n++] = sqa_nibble_char(t->bytes[i] >> 4);
        out[n++] = sqa_nibble_char(t->bytes[i]);
    }
}

/* The interval DECIMAL(14,0) (a filler nibble, the digit groups yyyymmddhhmmss,
 * the sign nibble) from its integer form; 0 if it has more than 14 digits. */
static inline int sqa_interval_from_int64(long long x, sqa_interval* out)
{
    unsigned long long m = x < 0 ? 0ull - (unsigned long long)x : (unsigned long long)x;
    uint8_t digits[15];
    int k;
    if (m > 99999999999999ull) return 0;
    digits[0] = 0; /* the filler nibble, as digit 0 of 15 */
    for (k = 14; k >= 1; --k) {
        digits[k] = (uint8_t)(m % 10);
        m /= 10;
    }
    {
        uint8_t area[2 + 8];
        sqa_decimal_pack(area, 15, 0, digits, x < 0 ? 0xDu : 0xCu);
        memcpy(out->bytes, area + 2, 8);
    }
    return 1;
}

/* The integer form of an interval; a digit above 9 is read as 9. */
static inline long long sqa_interval_to_int64(const sqa_interval* v)
{
    long long x = 0;
    int i;
    for (i = 1; i < 15; ++i) {
        unsigned n = (i & 1) ? (v->bytes[i / 2] & 0xFu) : (unsigned)(v->bytes[i / 2] >> 4);
        x = x * 10 + (n > 9 ? 9 : n);
    }
    return (v->bytes[7] & 0xF) == 0xD ? -x : x;
}

/* ---- Character layouts ----------------------------------------------------------- */
/* The heads are read and written byte-wise, so an area needs no alignment. */

static inline int16_t sqa_load16(const void* p)
{
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}
static inline void sqa_store16(void* p, int16_t v) { memcpy(p, &v, 2); }

/* sqa_string: defined length, actual length, then the bytes. Writes the head and
 * length bytes of data; the area holds 4 + defined bytes. */
static inline void sqa_string_put(void* area, int16_t defined, const void* data, int16_t length)
{
    sqa_store16(area, defined);
    sqa_store16((uint8_t*)area + 2, length);
    if (length > 0) memcpy((uint8_t*)area + 4, data, (size_t)length);
}
static inline int16_t sqa_string_defined(const void* area) { return sqa_load16(area); }
static inline int16_t sqa_string_actual(const void* area)
{
    return sqa_load16((const uint8_t*)area + 2);
}
static inline const char* sqa_string_data(const void* area) { return (const char*)area + 4; }

/* sqa_varchar: a 16-bit length, then the bytes. An argument's length is
 * signed; a result's length is unsigned. */
static inline void sqa_varchar_put(void* area, const void* data, uint16_t length)
{
    memcpy(area, &length, 2);
    if (length) memcpy((uint8_t*)area + 2, data, length);
}
static inline int16_t sqa_varchar_argument_length(const void* area) { return sqa_load16(area); }
static inline uint16_t sqa_varchar_result_length(const void* area)
{
    uint16_t n;
    memcpy(&n, area, 2);
    return n;
}
static inline const char* sqa_varchar_data(const void* area) { return (const char*)area + 2; }

#endif

/* Byte layouts of the values exchanged between the server and libsqafn.
 * Every width and offset here is part of the calling contract; the
 * static assertions at the end pin them down. Usable from C and C++. */
#ifndef SQAFN_LAYOUTS_H
#define SQAFN_LAYOUTS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Null indicator: negative means null. Results are written as 0, -1 or -4. */
typedef int16_t sqa_ind;

enum { SQA_IND_VALUE = 0, SQA_IND_NULL = -1, SQA_IND_OVERFLOW_NULL = -4 };

/* SQLSTATE area: five characters, no terminator ("00000" or "38000"). */
typedef char sqa_sqlstate[5];

/* Message area: byte count, then at most 70 bytes of ASCII text, no terminator. */
#define SQA_MESSAGE_MAX 70
typedef struct sqa_message {
    uint16_t length;
    char text[SQA_MESSAGE_MAX];
} sqa_message;

/* DECIMAL with its head: precision, scale, then precision / 2 + 1 packed bytes.
 * Two nibbles a byte, high nibble first; the low nibble of the last byte is the
 * sign (0xD negative, anything else positive); an even precision starts with a
 * filler nibble. The digits array is as long as the head says. */
typedef struct sqa_decimal {
    uint8_t precision;
    uint8_t scale;
    uint8_t digits[];
} sqa_decimal;

/* DATE: packed YYYYMMDD, no sign nibble. */
typedef struct sqa_date {
    uint8_t bytes[4];
} sqa_date;

/* TIME: packed HHMMSS, no sign nibble. */
typedef struct sqa_time {
    uint8_t bytes[3];
} sqa_time;

/* Date-time interval: DECIMAL(14,0) as its 8 packed bytes alone, digit groups
 * yyyymmddhhmmss and a sign nibble. */
typedef struct sqa_interval {
    uint8_t bytes[8];
} sqa_interval;

/* Character value with defined (capacity) and actual length, both in bytes. */
typedef struct sqa_string {
    int16_t defined_length;
    int16_t actual_length;
    char data[];
} sqa_string;

/* Character value with a single 16-bit length: signed when read from an
 * argument, unsigned when written into a result. */
typedef struct sqa_varchar {
    int16_t length;
    char data[];
} sqa_varchar;

/* Length of the timestamp text form "YYYY-MM-DD hh:mm:ss". */
#define SQA_TIMESTAMP_LENGTH 19

/* Capacity of the results of the _LONG string functions. */
#define SQA_LONG_RESULT_CAPACITY 32000

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
#  define SQA_STATIC_ASSERT static_assert
#else
#  define SQA_STATIC_ASSERT _Static_assert
#endif

SQA_STATIC_ASSERT(sizeof(sqa_ind) == 2, "indicator is 16-bit");
SQA_STATIC_ASSERT(sizeof(sqa_sqlstate) == 5, "SQLSTATE is 5 bytes");
SQA_STATIC_ASSERT(offsetof(sqa_message, text) == 2, "message text follows its length");
SQA_STATIC_ASSERT(sizeof(sqa_message) == 72, "message area holds 70 bytes");
SQA_STATIC_ASSERT(offsetof(sqa_decimal, digits) == 2, "decimal digits follow the head");
SQA_STATIC_ASSERT(sizeof(sqa_date) == 4, "date is 4 bytes");
SQA_STATIC_ASSERT(sizeof(sqa_time) == 3, "time is 3 bytes");
SQA_STATIC_ASSERT(sizeof(sqa_interval) == 8, "interval is 8 bytes");
SQA_STATIC_ASSERT(offsetof(sqa_string, actual_length) == 2, "actual length at byte 2");
SQA_STATIC_ASSERT(offsetof(sqa_string, data) == 4, "string data at byte 4");
SQA_STATIC_ASSERT(offsetof(sqa_varchar, data) == 2, "varchar data at byte 2");
SQA_STATIC_ASSERT(sizeof(double) == 8, "FLOAT is an 8-byte double");
SQA_STATIC_ASSERT(sizeof(int32_t) == 4, "INTEGER is 32-bit");

#endif

/* Services that libsqafn imports from the host server's runtime. The library
 * resolves them at load time from whatever process loads it. */
#ifndef SQAFN_HOST_H
#define SQAFN_HOST_H

#include <stdint.h>

#if defined(_WIN32)
#  define SQA_HOST_API __declspec(dllimport)
#  if defined(SQAHOST_BUILDING)
#    undef SQA_HOST_API
#    define SQA_HOST_API __declspec(dllexport)
#  endif
#else
#  define SQA_HOST_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Character-set codes handed to the host. */
#define CS_SERVER 0
#define CS_UTF16 0x11030004
#define CS_EBCDIK 0x1000004

/* Offsets in the host configuration block that zr10 points to. */
#define SQA_CONFIG_SERVER_CHARSET 240 /* unsigned 16-bit character-set code */
#define SQA_CONFIG_LEAP_SECONDS 1906  /* 'Y' allows seconds 60 and 61 */
#define SQA_CONFIG_SIZE 2048

/* Server character-set codes the host distinguishes (any other value is EUC-JP). */
#define SQA_CHARSET_SJIS 1
#define SQA_CHARSET_UTF8 5

/* Character-set information: the blank's length at byte 8, its bytes from 10. */
typedef struct sqa_csinfo {
    uint8_t reserved[8];
    int16_t blank_len;
    uint8_t blank[6];
} sqa_csinfo;

/* Nonzero when an overflow is an error, 0 when it becomes a null result. */
SQA_HOST_API int rq_sfn_overflow_error(void);

/* Nonzero when the value is an infinity of either sign. */
SQA_HOST_API int vfm_isinf(double value);

/* Byte length of the character at p, given count bytes up to the end of the
 * text, in charset CS_SERVER or CS_UTF16; at least 1. */
SQA_HOST_API int rq_sfn_mblen(const char* p, int32_t count, int32_t charset);

/* Optional: whether rq_sfn_mblen, asked now by the calling thread for charset
 * (CS_SERVER or CS_UTF16), gives the standard lengths of one encoding, so that
 * the library may measure those characters itself instead of calling it once
 * per character. A host need not define it; the library refers to it weakly and
 * calls rq_sfn_mblen for every character where it is absent or answers
 * SQA_MBLEN_HOST (also for a code it does not expect for that charset). It is
 * asked once per call of an entry point, never remembered, so a host whose
 * character set changes between calls (or per thread) answers for the present
 * one. Declaring a code promises, for every p and count >= 1, exactly the
 * length below, ill-formed bytes included, with every length cut to count:
 *   UTF8     bytes C0-DF announce 2, E0-EF 3, F0-F7 4, every other byte 1;
 *            the character ends before the first following byte that is not
 *            80-BF (so a stray continuation byte, or an F8-FF byte, stands
 *            alone; an overlong form or a surrogate is measured by its lead).
 *   SJIS     bytes 81-9F and E0-FC announce 2, every other byte 1; the second
 *            byte is not examined.
 *   EUCJP    byte 8E announces 2, 8F 3, A1-FE 2, every other byte 1; the
 *            following bytes are not examined.
 *   UTF16BE  a high byte D8-DB (a high surrogate) announces 4, any other 2;
 *            the bytes after it are not examined.
 * A host that replaces rq_sfn_mblen must replace this service with it. */
#define SQA_MBLEN_HOST 0
#define SQA_MBLEN_UTF8 1
#define SQA_MBLEN_SJIS 2
#define SQA_MBLEN_EUCJP 3
#define SQA_MBLEN_UTF16BE 4
SQA_HOST_API int rq_sfn_mblen_standard(int32_t charset);

/* The national blank's bytes into area (8 bytes or more), its count into *length. */
SQA_HOST_API void rq_sfn_get_nchar_space(char* area, int16_t* length);

/* Fills info for the charset; further (16 bytes or more) is scratch. */
SQA_HOST_API int p_f_sqa_pncint_cs(int32_t charset, sqa_csinfo* info, void* further);

/* Converts text between CS_EBCDIK and CS_SERVER. *target_length holds the
 * capacity on entry and the bytes written on return. */
SQA_HOST_API int p_f_sqa_pconv_charcode(const char* source, int32_t source_length,
                                        int32_t source_code, char* target, int32_t* target_length,
                                        int32_t target_code);

/* Pointer to the host configuration block. */
SQA_HOST_API extern unsigned char* zr10;

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
static_assert(sizeof(sqa_csinfo) == 16, "csinfo is 16 bytes");
static_assert(__builtin_offsetof(sqa_csinfo, blank_len) == 8, "blank length at byte 8");
static_assert(__builtin_offsetof(sqa_csinfo, blank) == 10, "blank bytes from byte 10");
#endif

#endif

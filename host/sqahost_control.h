/* Control API of the substitute host runtime libsqahost: lets tests and
 * embedders set what a server would configure. */
#ifndef SQAHOST_CONTROL_H
#define SQAHOST_CONTROL_H

#include "sqafn_host.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Defaults: overflow is an error, no leap seconds, server character set 5 (UTF-8),
 * standard character lengths declared, overflow-policy and character-length
 * call counts 0. */
SQA_HOST_API void sqa_host_reset(void);
/* Nonzero: an overflow is an error; 0: it becomes a null result. */
SQA_HOST_API void sqa_host_set_overflow_error(int error);
/* The calling thread's own overflow policy, as a server with per-session
 * settings has it: nonzero error, 0 null result, negative to follow the
 * process's policy again. */
SQA_HOST_API void sqa_host_set_thread_overflow_error(int error);
/* The calling thread's own server character set for the character-length and
 * national-blank services (not the configuration block); negative to follow
 * the block again. */
SQA_HOST_API void sqa_host_set_thread_server_charset(int code);
/* What the two calls above last set for the calling thread, so that an
 * embedder that keeps per-connection settings can see what the thread has
 * now, whoever set it: the overflow policy (1 error, 0 null result, -1 it
 * follows the process's) and the character set (-1: it follows the block's).
 * The address holds for the thread's life, so it can be asked for once. */
typedef struct sqa_host_thread_settings {
    int overflow_error;
    int server_charset;
} sqa_host_thread_settings;
SQA_HOST_API const sqa_host_thread_settings* sqa_host_this_thread(void);
/* Nonzero: seconds 60 and 61 are allowed (flag 'Y' in the configuration block). */
SQA_HOST_API void sqa_host_set_leap_seconds(int allow);
/* 5 = UTF-8, 1 = Shift_JIS, any other value = EUC-JP. */
SQA_HOST_API void sqa_host_set_server_charset(unsigned short code);
/* Nonzero (the default): rq_sfn_mblen_standard declares the standard lengths
 * that rq_sfn_mblen gives for UTF-8, Shift_JIS, EUC-JP and UTF-16; 0: it
 * declares nothing, so the library asks rq_sfn_mblen for every character. */
SQA_HOST_API void sqa_host_set_standard_lengths(int declare);
/* Calls of rq_sfn_overflow_error since the last reset. */
SQA_HOST_API unsigned long sqa_host_overflow_calls(void);
/* Calls of rq_sfn_mblen since the last reset. */
SQA_HOST_API unsigned long sqa_host_mblen_calls(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif

/* Entry points of libsqafn, declared from the one list in sqafn_entry_points.def.
 *
 * An entry point with n arguments takes 2n + 6 pointers: the n argument values,
 * the result area, the n argument null indicators, the result null indicator,
 * the SQLSTATE area, two areas that are never read, and the message area. */
#ifndef SQAFN_H
#define SQAFN_H

#include "sqafn_layouts.h"

#if defined(_WIN32)
#  if defined(SQAFN_BUILDING)
#    define SQA_EXPORT __declspec(dllexport)
#  else
#    define SQA_EXPORT __declspec(dllimport)
#  endif
#else
#  define SQA_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* C types of the type names used in the entry-point list. */
typedef double sqa_t_FLOAT;
typedef int32_t sqa_t_INTEGER;
typedef sqa_decimal sqa_t_DECIMAL;
typedef uint8_t sqa_t_DECIMAL1;
typedef sqa_date sqa_t_DATE;
typedef sqa_time sqa_t_TIME;
typedef sqa_string sqa_t_STRING;
typedef sqa_varchar sqa_t_VARCHAR;
typedef char sqa_t_CHAR;
typedef sqa_interval sqa_t_INTERVAL;
typedef void sqa_t_ANY;

#define SQA_TAIL sqa_ind*, char*, void*, void*, sqa_message*

#define SQA_ENTRY0(stem, sql, variant, family, rule, flags, R)                                     \
  SQA_EXPORT void p_f_sqa_f##stem(sqa_t_##R*, SQA_TAIL);
#define SQA_ENTRY1(stem, sql, variant, family, rule, flags, A1, R)                                 \
  SQA_EXPORT void p_f_sqa_f##stem(const sqa_t_##A1*, sqa_t_##R*, const sqa_ind*, SQA_TAIL);
#define SQA_ENTRY2(stem, sql, variant, family, rule, flags, A1, A2, R)                             \
  SQA_EXPORT void p_f_sqa_f##stem(const sqa_t_##A1*, const sqa_t_##A2*, sqa_t_##R*,                \
                                  const sqa_ind*, const sqa_ind*, SQA_TAIL);
#define SQA_ENTRY3(stem, sql, variant, family, rule, flags, A1, A2, A3, R)                         \
  SQA_EXPORT void p_f_sqa_f##stem(const sqa_t_##A1*, const sqa_t_##A2*, const sqa_t_##A3*,         \
                                  sqa_t_##R*, const sqa_ind*, const sqa_ind*, const sqa_ind*,      \
                                  SQA_TAIL);
#define SQA_ENTRY4(stem, sql, variant, family, rule, flags, A1, A2, A3, A4, R)                     \
  SQA_EXPORT void p_f_sqa_f##stem(const sqa_t_##A1*, const sqa_t_##A2*, const sqa_t_##A3*,         \
                                  const sqa_t_##A4*, sqa_t_##R*, const sqa_ind*, const sqa_ind*,   \
                                  const sqa_ind*, const sqa_ind*, SQA_TAIL);

#include "sqafn_entry_points.def"

#undef SQA_ENTRY0
#undef SQA_ENTRY1
#undef SQA_ENTRY2
#undef SQA_ENTRY3
#undef SQA_ENTRY4
#undef SQA_TAIL

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif

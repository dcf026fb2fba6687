// Entry points whose body is a family template, defined from their rows in
// the list rather than written out. A domain's src/<domain>/forwarded_entries.hpp
// includes its families' headers and this one, binds each function (SQL name
// and argument count) to its template with SQA_BODY, and names the families it
// serves (SQA_FORWARDS_<family>) and their entry points that have a file of
// their own (SQA_OWN_FILE_<stem>). The build compiles each row of a served
// family alone after its domain's header (cmake/forwarded_entries.cmake);
// any other row expands to nothing here.
//
// A definition's parameters come from the row's types, as the declaration's
// in sqafn.h do; it is extern "C", so a definition that disagreed with its
// declaration would not compile.
#pragma once

#include <cstddef>

#include "frame/text_codes.hpp"
#include "sqafn.h"

namespace sqafn {

// The variants of the list as types. A binding reads what it needs from the
// variant: a string family its character unit, a text family its codes.
namespace variant {
template <bool Ebcdik>
struct tag {
    static constexpr bool in_ebcdik = Ebcdik;
};
struct none : tag<false> {};
struct c : tag<false> {};
struct c_ebcdik : tag<true> {};
struct m : tag<false> {};
struct c_utf16 : tag<false> {};
struct n : tag<false> {};
struct d : tag<false> {};
struct f : tag<false> {};
struct i : tag<false> {};
struct dt : tag<false> {};
struct t : tag<false> {};
struct ebcdik : tag<true> {};
struct d_ebcdik : tag<true> {};
struct f_ebcdik : tag<true> {};
struct i_ebcdik : tag<true> {};
} // namespace variant

// The codes a timestamp or number text is read and written in.
template <class V>
constexpr const text_codes& codes_of() noexcept
{
    return V::in_ebcdik ? ebcdik_codes : ascii_codes;
}

namespace forwarding {

// A row's SQL name as a template argument.
template <std::size_t N>
struct sql_name {
    char text[N];
    constexpr sql_name(const char (&s)[N]) noexcept
    {
        for (std::size_t k = 0; k < N; ++k) text[k] = s[k];
    }
};

template <auto...>
inline constexpr bool unbound = false;

// The template of a function, by SQL name and argument count: call<V>(values,
// result, indicators, ind, state, message) with the row's variant V.
template <sql_name Sql, int Arity>
struct body {
    static_assert(unbound<Sql, Arity>, "no SQA_BODY binds this SQL name and argument count to a "
                                       "template, and the stem is not listed as having its own file");
};

} // namespace forwarding
} // namespace sqafn

// Binds a function to the call that serves it; the row's variant is V, the
// pointers of the call p.
#define SQA_BODY(sql, arity, ...)                                                                  \
  template <>                                                                                      \
  struct sqafn::forwarding::body<sql, arity> {                                                     \
    template <class V>                                                                             \
    static void call(auto... p) noexcept                                                           \
    {                                                                                              \
      __VA_ARGS__(p...);                                                                           \
    }                                                                                              \
  };

// SQA_FORWARD_TEST(M) is 1 where the macro M is defined as SQA_YES, else 0;
// SQA_FORWARD_IF picks SQA_FORWARD_10, which defines the entry point, for a
// row of a served family (SQA_FORWARDS_<family>) whose stem has no file of its
// own (SQA_OWN_FILE_<stem>), and an empty one for every other row.
#define SQA_YES ~, 1
#define SQA_FORWARD_SECOND(a, b, ...) b
#define SQA_FORWARD_TEST(x) SQA_FORWARD_SECOND(x, 0, ~)
#define SQA_FORWARD_CAT(a, b, c) a##b##c
#define SQA_FORWARD_PICK(a, b, c) SQA_FORWARD_CAT(a, b, c)
#define SQA_FORWARD_IF(family, stem)                                                               \
  SQA_FORWARD_PICK(SQA_FORWARD_, SQA_FORWARD_TEST(SQA_FORWARDS_##family),                          \
                   SQA_FORWARD_TEST(SQA_OWN_FILE_##stem))
#define SQA_FORWARD_LIST(...) __VA_ARGS__

#define SQA_FORWARD_10(stem, sql, V, arity, params, args)                                          \
  extern "C" SQA_EXPORT void p_f_sqa_f##stem(SQA_FORWARD_LIST params, sqa_ind* ind, char* state,   \
                                             void*, void*, sqa_message* message)                   \
  {                                                                                                \
    ::sqafn::forwarding::body<sql, arity>::template call<::sqafn::variant::V>(                     \
        SQA_FORWARD_LIST args, ind, state, message);                                               \
  }
#define SQA_FORWARD_00(...)
#define SQA_FORWARD_01(...)
#define SQA_FORWARD_11(...)

#define SQA_ENTRY0(stem, sql, V, FAM, RULE, FLAGS, R)                                              \
  SQA_FORWARD_IF(FAM, stem)(stem, sql, V, 0, (sqa_t_##R * r), (r))
#define SQA_ENTRY1(stem, sql, V, FAM, RULE, FLAGS, A1, R)                                          \
  SQA_FORWARD_IF(FAM, stem)                                                                        \
  (stem, sql, V, 1, (const sqa_t_##A1* a1, sqa_t_##R* r, const sqa_ind* i1), (a1, r, i1))
#define SQA_ENTRY2(stem, sql, V, FAM, RULE, FLAGS, A1, A2, R)                                      \
  SQA_FORWARD_IF(FAM, stem)                                                                        \
  (stem, sql, V, 2,                                                                                \
   (const sqa_t_##A1* a1, const sqa_t_##A2* a2, sqa_t_##R* r, const sqa_ind* i1,                   \
    const sqa_ind* i2),                                                                            \
   (a1, a2, r, i1, i2))
#define SQA_ENTRY3(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, R)                                  \
  SQA_FORWARD_IF(FAM, stem)                                                                        \
  (stem, sql, V, 3,                                                                                \
   (const sqa_t_##A1* a1, const sqa_t_##A2* a2, const sqa_t_##A3* a3, sqa_t_##R* r,                \
    const sqa_ind* i1, const sqa_ind* i2, const sqa_ind* i3),                                      \
   (a1, a2, a3, r, i1, i2, i3))
#define SQA_ENTRY4(stem, sql, V, FAM, RULE, FLAGS, A1, A2, A3, A4, R)                              \
  SQA_FORWARD_IF(FAM, stem)                                                                        \
  (stem, sql, V, 4,                                                                                \
   (const sqa_t_##A1* a1, const sqa_t_##A2* a2, const sqa_t_##A3* a3, const sqa_t_##A4* a4,        \
    sqa_t_##R* r, const sqa_ind* i1, const sqa_ind* i2, const sqa_ind* i3, const sqa_ind* i4),     \
   (a1, a2, a3, a4, r, i1, i2, i3, i4))

// The string functions that are a family template over the variant's character
// unit, one binding a function, for the rows of the list.
#pragma once

#include <type_traits>

#include "string/char_tests.hpp"
#include "string/insertion.hpp"
#include "string/position_scan.hpp"
#include "string/replacement.hpp"
#include "string/substring.hpp"
#include "string/translation.hpp"
#include "string/trim.hpp"
#include "frame/forwarded_entries.hpp"

namespace sqafn {

template <class V>
struct unit_of;
template <>
struct unit_of<variant::c> : std::type_identity<single_byte> {};
template <>
struct unit_of<variant::c_ebcdik> : std::type_identity<ebcdik> {};
template <>
struct unit_of<variant::m> : std::type_identity<multibyte> {};
template <>
struct unit_of<variant::c_utf16> : std::type_identity<utf16> {};
template <>
struct unit_of<variant::n> : std::type_identity<national> {};
template <class V>
using unit = typename unit_of<V>::type;

// Runs body.template operator()<U>() with the character unit of variant V; for
// multibyte and UTF-16 data, the one whose lengths the host declares now.
template <class V, class Body>
inline void with_unit(Body&& body) noexcept
{
    if constexpr (std::is_same_v<V, variant::m>)
        with_multibyte(body);
    else if constexpr (std::is_same_v<V, variant::c_utf16>)
        with_utf16(body);
    else
        body.template operator()<unit<V>>();
}

} // namespace sqafn

// Binds a string function to its template over the character unit U.
#define SQA_UNIT_BODY(sql, arity, ...)                                                             \
  template <>                                                                                      \
  struct sqafn::forwarding::body<sql, arity> {                                                     \
    template <class V>                                                                             \
    static void call(auto... p) noexcept                                                           \
    {                                                                                              \
      ::sqafn::with_unit<V>([=]<class U>() { __VA_ARGS__(p...); });                                \
    }                                                                                              \
  };

SQA_UNIT_BODY("LEFTSTR", 2, sqafn::leftstr<U>)
SQA_UNIT_BODY("RIGHTSTR", 2, sqafn::rightstr<U>)
SQA_UNIT_BODY("REVERSESTR", 1, sqafn::reversestr<U>)
SQA_UNIT_BODY("POSSTR", 2, sqafn::posstr<U>)
SQA_UNIT_BODY("POSSTR", 3, sqafn::posstr2<U>)
SQA_UNIT_BODY("POSSTR", 4, sqafn::posstr3<U>)
SQA_UNIT_BODY("LTRIM", 2, sqafn::ltrim<U>)
SQA_UNIT_BODY("RTRIM", 2, sqafn::rtrim<U>)
// LTRIMS on multibyte text passes its leading blanks 0x20 before it asks the
// host how characters are measured.
template <>
struct sqafn::forwarding::body<"LTRIMS", 1> {
    template <class V>
    static void call(auto... p) noexcept
    {
        if constexpr (std::is_same_v<V, ::sqafn::variant::m>)
            ::sqafn::ltrims_multibyte(p...);
        else
            ::sqafn::with_unit<V>([=]<class U>() { ::sqafn::ltrims<U>(p...); });
    }
};
SQA_UNIT_BODY("RTRIMS", 1, sqafn::rtrims<U>)
SQA_UNIT_BODY("LTRIMSTR", 2, sqafn::ltrimstr<U>)
SQA_UNIT_BODY("RTRIMSTR", 2, sqafn::rtrimstr<U>)
SQA_UNIT_BODY("INSERTSTR", 4, sqafn::insertstr<U, sqafn::column_result>)
SQA_UNIT_BODY("INSERTSTR_LONG", 4, sqafn::insertstr<U, sqafn::long_result>)
SQA_UNIT_BODY("REPLACE", 2, sqafn::replace_dropping<U>)
SQA_UNIT_BODY("REPLACE", 3, sqafn::replace<U, sqafn::column_result>)
SQA_UNIT_BODY("REPLACE_LONG", 3, sqafn::replace<U, sqafn::long_result>)
SQA_UNIT_BODY("TRANSL", 3, sqafn::transl<U, sqafn::column_result>)
SQA_UNIT_BODY("TRANSL", 4, sqafn::transl2<U, sqafn::column_result>)
SQA_UNIT_BODY("TRANSL_LONG", 3, sqafn::transl<U, sqafn::long_result>)
SQA_UNIT_BODY("TRANSL_LONG", 4, sqafn::transl2<U, sqafn::long_result>)
SQA_UNIT_BODY("ISDIGITS", 1, sqafn::isdigits<U>)

#define SQA_FORWARDS_substring SQA_YES
#define SQA_FORWARDS_trim SQA_YES
#define SQA_FORWARDS_replacement SQA_YES
#define SQA_FORWARDS_translation SQA_YES
#define SQA_FORWARDS_chartest SQA_YES
// Character tests with a body of their own, in files of their own.
#define SQA_OWN_FILE_ascii SQA_YES
#define SQA_OWN_FILE_chr SQA_YES
#define SQA_OWN_FILE_isdblbytes SQA_YES
#define SQA_OWN_FILE_issinglebytes SQA_YES

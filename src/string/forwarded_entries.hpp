// The string functions that are a family template over the variant's character
// unit, one binding a function, for the rows of the list.
#pragma once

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

} // namespace sqafn

SQA_BODY("LEFTSTR", 2, sqafn::leftstr<sqafn::unit<V>>)
SQA_BODY("RIGHTSTR", 2, sqafn::rightstr<sqafn::unit<V>>)
SQA_BODY("REVERSESTR", 1, sqafn::reversestr<sqafn::unit<V>>)
SQA_BODY("POSSTR", 2, sqafn::posstr<sqafn::unit<V>>)
SQA_BODY("POSSTR", 3, sqafn::posstr2<sqafn::unit<V>>)
SQA_BODY("POSSTR", 4, sqafn::posstr3<sqafn::unit<V>>)
SQA_BODY("LTRIM", 2, sqafn::ltrim<sqafn::unit<V>>)
SQA_BODY("RTRIM", 2, sqafn::rtrim<sqafn::unit<V>>)
SQA_BODY("LTRIMS", 1, sqafn::ltrims<sqafn::unit<V>>)
SQA_BODY("RTRIMS", 1, sqafn::rtrims<sqafn::unit<V>>)
SQA_BODY("LTRIMSTR", 2, sqafn::ltrimstr<sqafn::unit<V>>)
SQA_BODY("RTRIMSTR", 2, sqafn::rtrimstr<sqafn::unit<V>>)
SQA_BODY("INSERTSTR", 4, sqafn::insertstr<sqafn::unit<V>, sqafn::column_result>)
SQA_BODY("INSERTSTR_LONG", 4, sqafn::insertstr<sqafn::unit<V>, sqafn::long_result>)
SQA_BODY("REPLACE", 2, sqafn::replace_dropping<sqafn::unit<V>>)
SQA_BODY("REPLACE", 3, sqafn::replace<sqafn::unit<V>, sqafn::column_result>)
SQA_BODY("REPLACE_LONG", 3, sqafn::replace<sqafn::unit<V>, sqafn::long_result>)
SQA_BODY("TRANSL", 3, sqafn::transl<sqafn::unit<V>, sqafn::column_result>)
SQA_BODY("TRANSL", 4, sqafn::transl2<sqafn::unit<V>, sqafn::column_result>)
SQA_BODY("TRANSL_LONG", 3, sqafn::transl<sqafn::unit<V>, sqafn::long_result>)
SQA_BODY("TRANSL_LONG", 4, sqafn::transl2<sqafn::unit<V>, sqafn::long_result>)
SQA_BODY("ISDIGITS", 1, sqafn::isdigits<sqafn::unit<V>>)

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

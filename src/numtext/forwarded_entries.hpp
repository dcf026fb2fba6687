// NUMEDIT and STRTONUM, one flow a value type, in the variant's codes, bound
// for the rows of the list.
#pragma once

#include "numtext/numedit_entry.hpp"
#include "numtext/strtonum_text.hpp"
#include "frame/forwarded_entries.hpp"

namespace sqafn {

struct numedit_forms {
    static constexpr numedit::text_code code(bool ebcdik) noexcept
    {
        return ebcdik ? numedit::text_code::ebcdik : numedit::text_code::server;
    }
    template <class V>
    static void call(const sqa_decimal* value, auto... p) noexcept
    {
        numedit::numedit_decimal(value, p..., code(V::in_ebcdik));
    }
    template <class V>
    static void call(const double* value, auto... p) noexcept
    {
        numedit::numedit_float(value, p..., code(V::in_ebcdik));
    }
    template <class V>
    static void call(const int32_t* value, auto... p) noexcept
    {
        numedit::numedit_integer(value, p..., code(V::in_ebcdik));
    }
};

// The second argument names the result type, which the entry point already is.
struct strtonum_forms {
    template <class V>
    static void call(const sqa_varchar* text, const void*, sqa_decimal* result,
                     auto... p) noexcept
    {
        strtonum::to_decimal<codes_of<V>()>(text, result, p...);
    }
    template <class V>
    static void call(const sqa_varchar* text, const void*, double* result, auto... p) noexcept
    {
        strtonum::to_float<codes_of<V>()>(text, result, p...);
    }
    template <class V>
    static void call(const sqa_varchar* text, const void*, int32_t* result, auto... p) noexcept
    {
        strtonum::to_integer<codes_of<V>()>(text, result, p...);
    }
};

} // namespace sqafn

template <>
struct sqafn::forwarding::body<"NUMEDIT", 2> : sqafn::numedit_forms {};
template <>
struct sqafn::forwarding::body<"STRTONUM", 2> : sqafn::strtonum_forms {};

#define SQA_FORWARDS_numedit SQA_YES
#define SQA_FORWARDS_strtonum SQA_YES

// The NUMEDIT flows by value type. Each serves its ASCII entry point and, with
// text_code::ebcdik, its EBCDIK twin, which differs only in the conversion of
// pattern and result by the host.
#pragma once

#include "numtext/edit_pattern.hpp"
#include "sqafn.h"

namespace sqafn::numedit {

void numedit_decimal(const sqa_decimal* value, const sqa_varchar* pattern, sqa_varchar* result,
                     const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind,
                     char* state, sqa_message* message, text_code code) noexcept;

void numedit_float(const double* value, const sqa_varchar* pattern, sqa_varchar* result,
                   const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind, char* state,
                   sqa_message* message, text_code code) noexcept;

void numedit_integer(const int32_t* value, const sqa_varchar* pattern, sqa_varchar* result,
                     const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind,
                     char* state, sqa_message* message, text_code code) noexcept;

} // namespace sqafn::numedit

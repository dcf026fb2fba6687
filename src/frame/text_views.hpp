// Views of the character layouts with their lengths made safe: a length is
// never trusted past what the head allows.
#pragma once

#include <cstdint>

#include "sqafn_layouts.h"

namespace sqafn {

// A read-only byte range.
struct byte_span {
    const char* data;
    int length;
    const char* begin() const noexcept { return data; }
    const char* end() const noexcept { return data + length; }
};

// The value of a sqa_varchar argument. A negative length reads as empty.
inline byte_span varchar_value(const sqa_varchar* v) noexcept
{
    return {v->data, v->length < 0 ? 0 : v->length};
}

// Defined length of a sqa_string; a negative one reads as 0.
inline int defined_length(const sqa_string* s) noexcept
{
    return s->defined_length < 0 ? 0 : s->defined_length;
}

// The value of a sqa_string argument. A negative actual length reads as empty,
// one above the defined length as the defined length, the size of the area.
inline byte_span string_value(const sqa_string* s) noexcept
{
    int d = defined_length(s);
    int a = s->actual_length;
    return {s->data, a < 0 ? 0 : (a > d ? d : a)};
}

// Writes n bytes as a varchar result (its length is written unsigned).
inline void set_varchar_length(sqa_varchar* v, int n) noexcept
{
    *reinterpret_cast<uint16_t*>(&v->length) = static_cast<uint16_t>(n);
}

} // namespace sqafn

/* The codec compiled as C11: the C++ tests call these and compare. */
#include "sqafn_codec.h"

int codec_c_decimal_round_trip(const char* text, size_t length, char* out, size_t capacity,
                               size_t* out_length)
{
    uint8_t d[SQA_DECIMAL_MAX_SIZE];
    int rc = sqa_decimal_from_text(text, length, -1, 0, d);
    if (rc == SQA_CODEC_OK) *out_length = sqa_decimal_to_text(d, out, capacity);
    return rc;
}

long long codec_c_interval_round_trip(long long x)
{
    sqa_interval v;
    return sqa_interval_from_int64(x, &v) ? sqa_interval_to_int64(&v) : -1;
}

// Substitute host runtime: the services and configuration block that a server
// provides to libsqafn, with real character-set behaviour.
#include <atomic>
#include <cmath>
#include <cstring>

#include "ebcdik_table.hpp"
#include "sqahost_control.h"

namespace {

unsigned char config_block[SQA_CONFIG_SIZE];
std::atomic<int> overflow_is_error{1};
std::atomic<unsigned long> overflow_calls{0};
std::atomic<unsigned long> mblen_calls{0};
std::atomic<int> standard_lengths{1};
// A calling thread's own overflow policy, -1 when it follows the process's,
// and its own server character set for the character services, -1 when it
// follows the configuration block. The character-length service runs once per
// character, so the thread's values are looked at only once some thread has
// set one, and with the fast initial-exec TLS model.
std::atomic<bool> thread_settings_used{false};
__attribute__((tls_model("initial-exec"))) thread_local sqa_host_thread_settings this_thread{-1, -1};

unsigned short server_charset()
{
    if (thread_settings_used.load(std::memory_order_relaxed) && this_thread.server_charset >= 0)
        return static_cast<unsigned short>(this_thread.server_charset);
    unsigned short code;
    std::memcpy(&code, config_block + SQA_CONFIG_SERVER_CHARSET, sizeof code);
    return code;
}

// The UTF-8 character at p of at most count bytes: the length its lead byte
// announces, cut where a byte that is no continuation byte (10xxxxxx) comes
// first, as SQLite and common decoders read ill-formed text, so that an
// incomplete sequence never swallows the character after it.
int utf8_length(const char* p, int32_t count)
{
    auto lead = static_cast<unsigned char>(p[0]);
    int n = 1; // a stray continuation or invalid byte stands alone
    if (lead >= 0xC0 && lead <= 0xDF) n = 2;
    if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    if (lead >= 0xF0 && lead <= 0xF7) n = 4;
    if (n > count) n = count;
    for (int k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) return k;
    return n;
}

int sjis_length(unsigned char lead)
{
    return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
}

int eucjp_length(unsigned char lead)
{
    if (lead == 0x8E) return 2; // half-width katakana
    if (lead == 0x8F) return 3; // JIS X 0212
    return (lead >= 0xA1 && lead <= 0xFE) ? 2 : 1;
}

int utf16_length(unsigned char high)
{
    return (high >= 0xD8 && high <= 0xDB) ? 4 : 2; // a high surrogate opens a pair
}

} // namespace

extern "C" {

SQA_HOST_API unsigned char* zr10 = config_block;

SQA_HOST_API int rq_sfn_overflow_error(void)
{
    overflow_calls.fetch_add(1, std::memory_order_relaxed);
    if (thread_settings_used.load(std::memory_order_relaxed) && this_thread.overflow_error >= 0)
        return this_thread.overflow_error;
    return overflow_is_error.load(std::memory_order_relaxed);
}

SQA_HOST_API int vfm_isinf(double value) { return std::isinf(value) ? 1 : 0; }

SQA_HOST_API int rq_sfn_mblen(const char* p, int32_t count, int32_t charset)
{
    mblen_calls.fetch_add(1, std::memory_order_relaxed);
    if (count <= 0) return 1;
    auto lead = static_cast<unsigned char>(p[0]);
    // A byte below 0x80 is a character of its own in every server character set.
    if (lead < 0x80 && charset != CS_UTF16) return 1;
    int n;
    if (charset == CS_UTF16) {
        n = utf16_length(lead);
    } else {
        switch (server_charset()) {
        case SQA_CHARSET_UTF8: n = utf8_length(p, count); break;
        case SQA_CHARSET_SJIS: n = sjis_length(lead); break;
        default: n = eucjp_length(lead); break;
        }
    }
    return n < count ? n : count;
}

// The lengths above are the standard ones rq_sfn_mblen_standard names, for
// the character set this thread has now.
SQA_HOST_API int rq_sfn_mblen_standard(int32_t charset)
{
    if (!standard_lengths.load(std::memory_order_relaxed)) return SQA_MBLEN_HOST;
    if (charset == CS_UTF16) return SQA_MBLEN_UTF16BE;
    if (charset != CS_SERVER) return SQA_MBLEN_HOST;
    switch (server_charset()) {
    case SQA_CHARSET_UTF8: return SQA_MBLEN_UTF8;
    case SQA_CHARSET_SJIS: return SQA_MBLEN_SJIS;
    default: return SQA_MBLEN_EUCJP;
    }
}

SQA_HOST_API void rq_sfn_get_nchar_space(char* area, int16_t* length)
{
    static const unsigned char sjis[2] = {0x81, 0x40};
    static const unsigned char euc[2] = {0xA1, 0xA1};
    static const unsigned char utf[2] = {0x30, 0x00};
    const unsigned char* blank;
    switch (server_charset()) {
    case SQA_CHARSET_SJIS: blank = sjis; break;
    case SQA_CHARSET_UTF8: blank = utf; break;
    default: blank = euc; break;
    }
    std::memcpy(area, blank, 2);
    *length = 2;
}

SQA_HOST_API int p_f_sqa_pncint_cs(int32_t charset, sqa_csinfo* info, void*)
{
    std::memset(info, 0, sizeof *info);
    std::memcpy(info->reserved, "SQACSINF", 8);
    if (charset == CS_UTF16) {
        info->blank_len = 2;
        info->blank[0] = 0x00;
        info->blank[1] = 0x20;
    } else if (charset == CS_EBCDIK) {
        info->blank_len = 1;
        info->blank[0] = 0x40;
    } else {
        info->blank_len = 1;
        info->blank[0] = 0x20;
    }
    return 0;
}

SQA_HOST_API int p_f_sqa_pconv_charcode(const char* source, int32_t source_length,
                                        int32_t source_code, char* target, int32_t* target_length,
                                        int32_t target_code)
{
    const unsigned char* table = nullptr;
    if (source_code == CS_EBCDIK && target_code == CS_SERVER)
        table = sqahost::ebcdik_to_server();
    else if (source_code == CS_SERVER && target_code == CS_EBCDIK)
        table = sqahost::server_to_ebcdik();
    int32_t capacity = *target_length < 0 ? 0 : *target_length;
    int32_t n = source_length < 0 ? 0 : source_length;
    if (n > capacity) n = capacity;
    for (int32_t i = 0; i < n; ++i) {
        auto b = static_cast<unsigned char>(source[i]);
        target[i] = static_cast<char>(table ? table[b] : b);
    }
    *target_length = n;
    return n < source_length ? 1 : 0;
}

SQA_HOST_API void sqa_host_reset(void)
{
    std::memset(config_block, 0, sizeof config_block);
    sqa_host_set_server_charset(SQA_CHARSET_UTF8);
    overflow_is_error.store(1);
    standard_lengths.store(1);
    this_thread.overflow_error = -1;
    this_thread.server_charset = -1;
    overflow_calls.store(0);
    mblen_calls.store(0);
}

SQA_HOST_API void sqa_host_set_overflow_error(int error) { overflow_is_error.store(error ? 1 : 0); }

SQA_HOST_API void sqa_host_set_thread_overflow_error(int error)
{
    thread_settings_used.store(true, std::memory_order_relaxed);
    this_thread.overflow_error = error < 0 ? -1 : (error ? 1 : 0);
}

SQA_HOST_API void sqa_host_set_thread_server_charset(int code)
{
    thread_settings_used.store(true, std::memory_order_relaxed);
    this_thread.server_charset = code < 0 ? -1 : (code & 0xFFFF);
}

SQA_HOST_API const sqa_host_thread_settings* sqa_host_this_thread(void) { return &this_thread; }

SQA_HOST_API void sqa_host_set_standard_lengths(int declare)
{
    standard_lengths.store(declare ? 1 : 0);
}

SQA_HOST_API void sqa_host_set_leap_seconds(int allow)
{
    config_block[SQA_CONFIG_LEAP_SECONDS] = allow ? 'Y' : 'N';
}

SQA_HOST_API void sqa_host_set_server_charset(unsigned short code)
{
    std::memcpy(config_block + SQA_CONFIG_SERVER_CHARSET, &code, sizeof code);
}

SQA_HOST_API unsigned long sqa_host_overflow_calls(void) { return overflow_calls.load(); }

SQA_HOST_API unsigned long sqa_host_mblen_calls(void) { return mblen_calls.load(); }

} // extern "C"

// The block starts in its reset state when the host is loaded.
namespace {
struct host_init {
    host_init() { sqa_host_reset(); }
} init;
} // namespace

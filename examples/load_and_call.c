/* A minimal host program: loads libsqafn.so at run time, looks entry points up
 * by name and calls them the way a server does, printing result, indicator,
 * SQLSTATE and message. The host services the library imports come from
 * libsqahost, which this program links, so the loader resolves them. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "sqafn_layouts.h"
#include "sqahost_control.h"

/* dlsym returns an untyped pointer, so nothing checks this signature against the library. The
   order has to stay argument, result, argument indicator, result indicator, SQLSTATE, two unread
   areas, message. */
typedef void (*float1_fn)(const double*, double*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                          sqa_message*);
typedef void (*int2_fn)(const int32_t*, const int32_t*, int32_t*, const sqa_ind*, const sqa_ind*,
                        sqa_ind*, char*, void*, void*, sqa_message*);

/* The value is shown only when the indicator is 0 and the call did not fail; otherwise a dash
   takes its place. The state is five bytes with no terminator, hence the precision in its format. */
static void report(const char* call, const char* value, sqa_ind ind, const char* state,
                   const sqa_message* msg, int failed)
{
    printf("%-22s -> %-24s indicator %3d  SQLSTATE %.5s", call, ind == 0 && !failed ? value : "-",
           (int)ind, state);
    /* The callers pass msg uninitialised, so it is read only after a failure, and its length
       bounds the text. */
    if (failed) printf("  message \"%.*s\" (%u bytes)", (int)msg->length, msg->text, msg->length);
    printf("\n");
}

static void call_float1(void* lib, const char* symbol, const char* label, double x, sqa_ind x_ind)
{
    float1_fn fn = (float1_fn)dlsym(lib, symbol);
    double result = 0.0;
    sqa_ind ind;
    char state[5];
    sqa_message msg;
    char value[32];
    if (!fn) {
        printf("%s: not exported\n", symbol);
        return;
    }
    /* ind and state hold no value before this call and are read right after it. */
    fn(&x, &result, &x_ind, &ind, state, NULL, NULL, &msg);
    snprintf(value, sizeof value, "%.17g", result);
    report(label, value, ind, state, &msg, memcmp(state, "38000", 5) == 0);
}

/* Works as call_float1 does, but with two arguments whose indicators are fixed at 0, so neither
   can be null. */
static void call_int2(void* lib, const char* symbol, const char* label, int32_t x, int32_t y)
{
    int2_fn fn = (int2_fn)dlsym(lib, symbol);
    int32_t result = 0;
    sqa_ind x_ind = 0, y_ind = 0, ind;
    char state[5];
    sqa_message msg;
    char value[32];
    if (!fn) {
        printf("%s: not exported\n", symbol);
        return;
    }
    fn(&x, &y, &result, &x_ind, &y_ind, &ind, state, NULL, NULL, &msg);
    snprintf(value, sizeof value, "%d", (int)result);
    report(label, value, ind, state, &msg, memcmp(state, "38000", 5) == 0);
}

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "libsqafn.so";
    /* RTLD_NOW makes an unresolved function import fail here, where dlerror can report it, and not
       at a later call. */
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    sqa_host_reset();
    call_float1(lib, "p_f_sqa_facos", "ACOS(0.5)", 0.5, 0);
    call_float1(lib, "p_f_sqa_facos", "ACOS(2.0)", 2.0, 0);
    /* The indicator -1 makes the argument null, whatever the 4.0 beside it says. */
    call_float1(lib, "p_f_sqa_fsqrt", "SQRT(NULL)", 4.0, -1);
    /* e^710 is about 2.2e308, above the largest double of about 1.8e308, so the overflow policy
       decides the outcome. */
    call_float1(lib, "p_f_sqa_fexp", "EXP(710.0)", 710.0, 0);
    sqa_host_set_overflow_error(0);
    call_float1(lib, "p_f_sqa_fexp", "EXP(710.0), no error", 710.0, 0);
    /* The policy is process-wide and must be restored before POWER(2, 31), whose 2147483648 is one
       above the int32_t maximum. */
    sqa_host_set_overflow_error(1);
    call_int2(lib, "p_f_sqa_fpower_i", "POWER(2, 10)", 2, 10);
    call_int2(lib, "p_f_sqa_fpower_i", "POWER(0, -1)", 0, -1);
    call_int2(lib, "p_f_sqa_fpower_i", "POWER(2, 31)", 2, 31);
    dlclose(lib);
    return 0;
}

/* A program built against an installed libsqafn: calls entry points through
 * the installed headers, with the substitute host runtime providing the host
 * services, and checks result, indicator, SQLSTATE and message. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <sqafn/sqafn.h>
#include <sqafn/sqahost_control.h>

static int failures;

static void expect(int ok, const char* what)
{
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

static int message_is(const sqa_message* m, const char* text)
{
    return m->length == strlen(text) && memcmp(m->text, text, m->length) == 0;
}

int main(void)
{
    double x = 0.5, result = 0.0;
    sqa_ind x_ind = 0, ind = 99;
    sqa_sqlstate state;
    sqa_message message;

    p_f_sqa_facos(&x, &result, &x_ind, &ind, state, NULL, NULL, &message);
    expect(ind == SQA_IND_VALUE && memcmp(state, "00000", 5) == 0 &&
               fabs(result - 1.0471975511965979) < 1e-15,
           "ACOS(0.5) is pi/3");

    x = 2.0;
    p_f_sqa_facos(&x, &result, &x_ind, &ind, state, NULL, NULL, &message);
    expect(memcmp(state, "38000", 5) == 0 && message_is(&message, "Domain error in function ACOS"),
           "ACOS(2) is a domain error");

    /* The host's overflow policy decides: an error, or a null result (-4). */
    x = 1000.0;
    sqa_host_set_overflow_error(1);
    p_f_sqa_fcosh(&x, &result, &x_ind, &ind, state, NULL, NULL, &message);
    expect(memcmp(state, "38000", 5) == 0 &&
               message_is(&message, "Overflow error in function COSH"),
           "COSH(1000) overflows as an error");
    sqa_host_set_overflow_error(0);
    p_f_sqa_fcosh(&x, &result, &x_ind, &ind, state, NULL, NULL, &message);
    expect(ind == SQA_IND_OVERFLOW_NULL && memcmp(state, "00000", 5) == 0,
           "COSH(1000) overflows to a null result under the null policy");

    return failures == 0 ? 0 : 1;
}

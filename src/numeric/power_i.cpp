// POWER on INTEGER: x to the power y computed in double and truncated toward
// zero. A zero base with a negative exponent is a division by zero, a value
// outside the 32-bit range an overflow; as errors both make the result null.
#include <cerrno>
#include <cmath>

#include "numeric/float_result.hpp"

SQA_EXPORT void p_f_sqa_fpower_i(const int32_t* x, const int32_t* y, int32_t* result,
                                 const sqa_ind* x_ind, const sqa_ind* y_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "POWER");
    if (call.any_null(x_ind, y_ind)) return;
    errno = 0;
    double r = std::pow(static_cast<double>(*x), static_cast<double>(*y));
    // glibc's pow(0, negative) gives +infinity with ERANGE, not EDOM with
    // -infinity, so the zero base is recognised by its arguments as well.
    if ((*x == 0 && *y < 0) || (errno == EDOM && r == -HUGE_VAL))
        return call.division_by_zero(true);
    if ((!std::isfinite(r) && vfm_isinf(r)) || r < -2147483648.0 || r > 2147483647.0)
        return call.overflow(true);
    *result = static_cast<int32_t>(r);
}

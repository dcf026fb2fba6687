// TRUNCYEAR with a start month: the first day of the business year, beginning
// on the first of the start month, that holds the date.
#include "datetime/business_year.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_ftruncyear2(const sqa_date* date, const int32_t* start_month,
                                    sqa_date* result, const sqa_ind* date_ind,
                                    const sqa_ind* month_ind, sqa_ind* ind, char* state, void*,
                                    void*, sqa_message* message)
{
    using namespace sqafn;
    call_frame call(ind, state, message, "TRUNCYEAR");
    if (call.any_null(date_ind, month_ind)) return;
    civil_date d;
    if (!read_date(date, d)) return call.invalid_argument(1);
    if (!is_start_month(*start_month)) return call.invalid_argument(2);

    civil_date start{d.year, *start_month, 1};
    if (d.month < start.month) {
        // A business year begun before the year 1 has no date to show; as an
        // error the overflow also makes the result null.
        if (--start.year < 1) return call.overflow(true);
    }
    encode_date(*result, start);
}

// ADD_INTERVAL on EBCDIK timestamp text: the same steps as the ASCII form,
// reading and writing the EBCDIK digits and separators.
#include "datetime/timestamp_interval.hpp"

SQA_EXPORT void p_f_sqa_faddinterval_ebcdik(const sqa_varchar* timestamp,
                                            const sqa_interval* interval, char* result,
                                            const sqa_ind* timestamp_ind,
                                            const sqa_ind* interval_ind, sqa_ind* ind, char* state,
                                            void*, void*, sqa_message* message)
{
    sqafn::add_interval<sqafn::ebcdik_codes>(timestamp, interval, result, timestamp_ind,
                                             interval_ind, ind, state, message);
}

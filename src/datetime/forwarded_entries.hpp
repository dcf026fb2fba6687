// ADD_INTERVAL and INTERVAL_DATETIMES in the variant's codes, bound for
// the rows of the list.
#pragma once

#include "datetime/timestamp_interval.hpp"
#include "frame/forwarded_entries.hpp"

SQA_BODY("ADD_INTERVAL", 2, sqafn::add_interval<sqafn::codes_of<V>()>)
SQA_BODY("INTERVAL_DATETIMES", 2, sqafn::interval_between<sqafn::codes_of<V>()>)

#define SQA_FORWARDS_interval SQA_YES
// DATE_TIME has a body of its own, in its own file.
#define SQA_OWN_FILE_datetime SQA_YES

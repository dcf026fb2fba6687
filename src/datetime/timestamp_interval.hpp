// ADD_INTERVAL and INTERVAL_DATETIMES written once over the code values of the
// timestamp text "YYYY-MM-DD hh:mm:ss", so that the ASCII and EBCDIK entry
// points run the same steps: reading and writing the text, the interval's
// packed digit groups, and the field-by-field calendar arithmetic between them.
#pragma once

#include <cstdint>
#include <cstring>

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"
#include "frame/global.hpp"
#include "frame/packed_decimal.hpp"
#include "frame/text_codes.hpp"

namespace sqafn {

// The six fields of a timestamp; plain ints so that a year can pass 9999 or a
// second go negative in the middle of the arithmetic.
struct timestamp_fields {
    int year, month, day, hour, minute, second;
};

// The six digit groups of an interval with its sign applied to each of them.
struct interval_groups {
    int years, months, days, hours, minutes, seconds;
};

namespace timestamp_text {

// The interval is DECIMAL(14,0) as packed digits alone: digits 0-3 years, then
// two digits each for months, days, hours, minutes and seconds.
inline constexpr int interval_precision = 14;

// Length 19 with every digit and separator in place: the text's form, tested
// before its date and time. Both checks run over the same three words.
template <const text_codes& C>
inline bool has_form(const sqa_varchar* text) noexcept
{
    if (text->length != SQA_TIMESTAMP_LENGTH) return false;
    return text_rules::timestamp_faults<C, true, true>(text->data) == 0;
}

// Decodes a text that has the form; every digit position holds a digit.
template <const text_codes& C>
inline timestamp_fields decode(const char* t) noexcept
{
    auto d = [t](int i) { return static_cast<unsigned char>(t[i]) - C.digit_zero; };
    auto two = [&](int i) { return 10 * d(i) + d(i + 1); };
    return {1000 * d(0) + 100 * d(1) + 10 * d(2) + d(3), two(5), two(8), two(11), two(14), two(17)};
}

// The decoded date exists and the time is valid; check_time admits seconds 60
// and 61 when the host allows leap seconds.
inline bool is_valid(const timestamp_fields& f) noexcept
{
    if (!check_date(f.day, f.month, f.year)) return false;
    if (f.hour <= 23 && f.minute <= 59 && f.second <= 59) return true;
    return check_time(static_cast<uint16_t>(f.hour), static_cast<uint16_t>(f.minute),
                      static_cast<uint16_t>(f.second)) != 0;
}

// Writes the digits of the fields over a copy of the 19 bytes of the argument,
// so the separators are those of the argument. Fields lie in their ranges.
template <const text_codes& C>
inline void encode(const timestamp_fields& f, const char* argument, char* out) noexcept
{
    std::memcpy(out, argument, SQA_TIMESTAMP_LENGTH);
    auto put = [out](int at, int value) {
        out[at] = static_cast<char>(C.digit_zero + value / 10);
        out[at + 1] = static_cast<char>(C.digit_zero + value % 10);
    };
    put(0, f.year / 100);
    put(2, f.year % 100);
    put(5, f.month);
    put(8, f.day);
    put(11, f.hour);
    put(14, f.minute);
    put(17, f.second);
}

// The groups of a packed interval; the first nibble is not read, and a sign
// nibble 0xD negates all six. The interval is not validated: a nibble above 9
// counts with its value, which keeps every field small.
inline interval_groups decode_interval(const sqa_interval& interval) noexcept
{
    const_packed_digits p(interval.bytes, interval_precision);
    auto d = [&p](int k) { return static_cast<int>(p.digit(k)); };
    interval_groups g{1000 * d(0) + 100 * d(1) + 10 * d(2) + d(3),
                      10 * d(4) + d(5),
                      10 * d(6) + d(7),
                      10 * d(8) + d(9),
                      10 * d(10) + d(11),
                      10 * d(12) + d(13)};
    if (p.negative()) g = {-g.years, -g.months, -g.days, -g.hours, -g.minutes, -g.seconds};
    return g;
}

// Writes non-negative groups in their ranges (years below 10000, the others
// below 100) with a 0 first nibble and the sign 0xC or 0xD.
inline void encode_interval(const interval_groups& g, bool negative, sqa_interval& out) noexcept
{
    // The 16 nibbles in order: the 0 first nibble, 14 digits, the sign.
    const unsigned nibbles[16] = {
        0,
        unsigned(g.years / 1000),
        unsigned(g.years / 100 % 10),
        unsigned(g.years / 10 % 10),
        unsigned(g.years % 10),
        unsigned(g.months / 10),
        unsigned(g.months % 10),
        unsigned(g.days / 10),
        unsigned(g.days % 10),
        unsigned(g.hours / 10),
        unsigned(g.hours % 10),
        unsigned(g.minutes / 10),
        unsigned(g.minutes % 10),
        unsigned(g.seconds / 10),
        unsigned(g.seconds % 10),
        negative ? sign_negative : sign_positive,
    };
    for (int i = 0; i < 8; ++i)
        out.bytes[i] = static_cast<uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
}

// Reduces value into [0, base) and returns the quotient rounded toward minus
// infinity: -1 in seconds is 59 with a carry of -1.
inline int carry_out(int& value, int base) noexcept
{
    int q = value / base;
    int r = value % base;
    if (r < 0) {
        r += base;
        --q;
    }
    value = r;
    return q;
}

inline void clamp_day(timestamp_fields& t) noexcept
{
    int last = days_in_month(t.month, t.year);
    if (t.day > last) t.day = last;
}

// Moves a valid timestamp by the interval: years, then months (the day clamped
// to the month after each), then seconds, minutes and hours with carries, then
// the days. False when the year leaves 1 to 9999.
inline bool add(timestamp_fields& t, const interval_groups& g) noexcept
{
    t.year += g.years;
    clamp_day(t); // 2000-02-29 plus a year is 2001-02-28

    // The month count year * 12 + month - 1 moved by the months and split again.
    t.month += g.months;
    if (t.month > 12) {
        t.year += t.month / 12;
        t.month %= 12;
        if (t.month == 0) {
            t.month = 12;
            t.year -= 1;
        }
    } else if (t.month <= 0) {
        int q = t.month / 12;
        t.year += q - 1;
        t.month = t.month - 12 * q + 12;
    }
    if (t.year < 1 || t.year > 9999) return false;
    clamp_day(t);

    // A leap second moved by no seconds reads as 59 and carries nothing.
    int carry;
    if (t.second > 59 && g.seconds == 0) {
        t.second = 59;
        carry = 0;
    } else {
        t.second += g.seconds;
        carry = carry_out(t.second, 60);
    }
    t.minute += g.minutes + carry;
    carry = carry_out(t.minute, 60);
    t.hour += g.hours + carry;
    int n = g.days + carry_out(t.hour, 24);

    // Days are walked a month at a time; n stays small (at most a few hundred),
    // so this takes a handful of steps.
    while (n > 0) {
        int last = days_in_month(t.month, t.year);
        if (t.day + n <= last) {
            t.day += n;
            break;
        }
        n -= last - t.day + 1;
        t.day = 1;
        if (++t.month > 12) {
            t.month = 1;
            if (++t.year > 9999) return false;
        }
    }
    for (int m = -n; m > 0;) {
        if (t.day - m > 0) {
            t.day -= m;
            break;
        }
        if (--t.month < 1) {
            t.month = 12;
            if (--t.year < 1) return false;
        }
        m -= t.day;
        t.day = days_in_month(t.month, t.year);
    }
    return true;
}

// True when a is later than b or equal to it, comparing field by field.
inline bool not_earlier(const timestamp_fields& a, const timestamp_fields& b) noexcept
{
    const int fa[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
    const int fb[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    for (int i = 0; i < 6; ++i)
        if (fa[i] != fb[i]) return fa[i] > fb[i];
    return true;
}

// a - b for a not earlier than b, field by field from the seconds up with
// borrows; a day borrow counts the days of b's month.
inline interval_groups subtract(const timestamp_fields& a, const timestamp_fields& b) noexcept
{
    // A subtrahend's leap second 61 against a minuend's second 0 would leave
    // -1 after the one borrow; like ADD_INTERVAL, it then counts as 59.
    int b_second = a.second - b.second + 60 < 0 ? 59 : b.second;
    interval_groups r{};
    int borrow = 0;
    auto step = [&borrow](int diff, int base) {
        borrow = diff < 0 ? 1 : 0;
        return diff < 0 ? diff + base : diff;
    };
    r.seconds = step(a.second - b_second, 60);
    r.minutes = step(a.minute - b.minute - borrow, 60);
    r.hours = step(a.hour - b.hour - borrow, 24);
    r.days = step(a.day - b.day - borrow, days_in_month(b.month, b.year));
    r.months = step(a.month - b.month - borrow, 12);
    r.years = a.year - b.year - borrow;
    return r;
}

} // namespace timestamp_text

// ADD_INTERVAL over text in the code values C.
template <const text_codes& C>
inline void add_interval(const sqa_varchar* timestamp, const sqa_interval* interval, char* result,
                         const sqa_ind* timestamp_ind, const sqa_ind* interval_ind, sqa_ind* ind,
                         char* state, sqa_message* message) noexcept
{
    namespace tt = timestamp_text;
    call_frame call(ind, state, message, "ADD_INTERVAL");
    if (call.any_null(timestamp_ind, interval_ind)) return;
    if (!tt::has_form<C>(timestamp)) return call.invalid_argument(1);
    timestamp_fields t = tt::decode<C>(timestamp->data);
    if (!tt::is_valid(t)) return call.invalid_argument(1);
    if (!tt::add(t, tt::decode_interval(*interval))) return call.overflow(true);
    tt::encode<C>(t, timestamp->data, result);
}

// INTERVAL_DATETIMES over text in the code values C: the form of both texts
// is checked before the date and time of either, so a malformed second text
// is reported before an impossible date in the first.
template <const text_codes& C>
inline void interval_between(const sqa_varchar* first, const sqa_varchar* second,
                             sqa_interval* result, const sqa_ind* first_ind,
                             const sqa_ind* second_ind, sqa_ind* ind, char* state,
                             sqa_message* message) noexcept
{
    namespace tt = timestamp_text;
    call_frame call(ind, state, message, "INTERVAL_DATETIMES");
    if (call.any_null(first_ind, second_ind)) return;
    if (!tt::has_form<C>(first)) return call.invalid_argument(1);
    if (!tt::has_form<C>(second)) return call.invalid_argument(2);
    timestamp_fields a = tt::decode<C>(first->data);
    if (!tt::is_valid(a)) return call.invalid_argument(1);
    timestamp_fields b = tt::decode<C>(second->data);
    if (!tt::is_valid(b)) return call.invalid_argument(2);
    if (tt::not_earlier(a, b)) {
        tt::encode_interval(tt::subtract(a, b), false, *result);
    } else {
        tt::encode_interval(tt::subtract(b, a), true, *result);
    }
}

} // namespace sqafn

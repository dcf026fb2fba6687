-- Date and time functions: calendar fields, the timestamp text arithmetic
-- with the interval as a bigint of digit groups yyyymmddhhmmss, date
-- differences and date rounding.
SET datestyle = ISO;
SELECT d, dayname(d), dayofweek(d), dayofyear(d), week(d), weekofmonth(d), century(d), quarter(d), half(d),
       monthname(d), last_day(d)
  FROM (VALUES ('0001-01-01'::date), ('2000-01-01'), ('2000-01-02'), ('2000-02-10'), ('2000-12-31'),
               ('1900-12-31'), ('2023-04-05'), ('9999-12-31')) AS t(d);
-- Business quarters and halves that start on a given month and day.
SELECT quarter('2023-07-15', 4, 16) AS q0715, quarter('2023-07-16', 4, 16) AS q0716,
       quarter('2023-04-15', 4, 16) AS q0415, quarter('2023-02-01', 4) AS q0201,
       half('2023-01-31', 7) AS h0131, half('2023-07-01', 7) AS h0701, half('2023-03-01', 2, 29) AS h_feb29;
SELECT quarter('2023-07-15', 13);
SELECT half('2023-07-15', 2, 30);
SELECT quarter('2023-07-15', 4, 0);
-- Years outside what the layout holds are refused before the call; the
-- library judges the dates it can hold (year 0 does not exist).
SELECT dayname('0001-12-31 BC'::date);
SELECT dayname('10000-01-01'::date);
SELECT dayname('infinity'::date);
-- MIDNIGHTSECONDS on time; fractions of a second are dropped.
SELECT midnightseconds('23:59:59') AS last_second, midnightseconds('01:00:01.999') AS fraction;
SELECT midnightseconds('24:00:00');

-- Timestamps are text; the interval is the bigint yyyymmddhhmmss with its sign.
SELECT add_interval('2000-01-31 00:00:00', 100000000) AS plus_month,
       add_interval('2000-03-31 00:00:00', -100000000) AS minus_month,
       add_interval('2000-02-29 12:00:00', 10100000000) AS plus_year_month,
       add_interval('1999-12-31 23:59:59', 1) AS plus_second,
       add_interval('2000-01-01 10:00:00', -990000) AS minus_99_hours;
SELECT add_interval('9999-12-31 23:59:59', 1);
SELECT add_interval('2000-01-01T00:00:00', 1);
SELECT add_interval('2000-01-01 00:00:00', 100000000000000);
SELECT interval_datetimes('2000-03-01 00:00:00', '2000-01-31 00:00:00') AS one_month_one_day,
       interval_datetimes('2000-01-31 00:00:00', '2000-03-01 00:00:00') AS negative,
       interval_datetimes('2000-03-30 00:00:00', '2000-02-29 12:00:00') AS mixed,
       interval_datetimes('9999-12-31 23:59:59', '0001-01-01 00:00:00') AS widest,
       interval_datetimes('2000-01-01 00:00:00', '2000-01-01 00:00:00') AS zero;
SELECT interval_datetimes('2001-02-29 00:00:00', '2000-01-01 00:00');
-- The EBCDIK forms take and give byte strings.
SELECT add_interval_ebcdik('\xf2f0f0f060f0f160f3f140f0f07af0f07af0f0'::bytea, 100000000) AS ebcdik;

-- Differences, next weekday, rounding and truncation of dates.
SELECT date_time('2000-02-29', '23:59:59') AS date_time,
       round(months_between('2000-03-20', '2000-01-15')::numeric, 10) AS months,
       months_between('2000-02-29', '2000-01-31') AS months_exact,
       years_between('2001-03-01', '2000-02-29') = 1 + 1.0 / 365 AS years_fraction,
       years_between('2000-02-29', '2001-02-28') AS years_back;
SELECT next_day('2000-01-01', 7) AS sat, next_day('2023-12-29', 2) AS mon, roundmonth('2000-01-15') AS r15,
       roundmonth('2000-12-16') AS r1216, truncyear('2000-07-15') AS t, truncyear('2000-03-15', 4) AS t4,
       truncyear('2000-04-15', 4, 16) AS t416, truncyear('2000-03-15', 2, 29) AS t229;
SELECT next_day('9999-12-31', 1);
SELECT next_day('2000-01-01', 8);
SELECT roundmonth('2000-01-15', 33);
SELECT truncyear('0001-03-15', 4);

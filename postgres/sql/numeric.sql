-- Numeric functions: the FLOAT math functions, CEIL, FLOOR, SIGN, ROUND and
-- TRUNC on numeric, double precision and integer, GREATEST and LEAST.
-- Names that PostgreSQL has too are called in the schema sqafn.
SET datestyle = ISO;
SET extra_float_digits = 0;

-- Domain tests come before the call, overflow tests after it.
SELECT sqafn.acos(1.0) AS acos_1, sqafn.acos(-1.0) AS acos_m1, sqafn.atan2(1.0, 0.0) AS atan2,
       sqafn.log10(100.0) AS log10, sqafn.sqrt('-0'::float8) AS sqrt_m0, sqafn.pi() AS pi,
       sqafn.degrees(sqafn.pi()) AS degrees, sqafn.log(1.0) AS ln_1;
SELECT sqafn.acos(1.0000001);
SELECT sqafn.atan2(0.0, '-0'::float8);
SELECT sqafn.log(0.0);
SELECT sqafn.sqrt(-1e-300);
SELECT sqafn.exp(710.0);
SELECT sqafn.degrees(1e308);
-- POWER on double precision and on integer.
SELECT sqafn.power(0.0::float8, 0.0::float8) AS zero_zero, sqafn.power(2, 10) AS two_ten,
       sqafn.power(-2, 31) AS min_int, sqafn.power(2, -1) AS truncated, sqafn.power(-1, -3) AS minus_one;
SELECT sqafn.power(0.0::float8, -1.0::float8);
SELECT sqafn.power(-8.0::float8, 1.0 / 3);
SELECT sqafn.power(10.0::float8, 400.0::float8);
SELECT sqafn.power(2, 31);
-- A null argument is a null result (the functions are STRICT).
SELECT sqafn.power(NULL, 0) IS NULL AS null_power, sqafn.sqrt(NULL) IS NULL AS null_sqrt;

-- CEIL and FLOOR on numeric keep the argument's precision and scale.
SELECT sqafn.ceil(123.45) AS ceil, sqafn.floor(123.45) AS floor, sqafn.floor(-123.45) AS floor_neg,
       sqafn.ceil(-123.45) AS ceil_neg, sqafn.ceil(-0.50) AS ceil_m050, sqafn.ceil(0.00) AS ceil_000,
       sqafn.ceil(7) AS ceil_int, sqafn.ceil(2.5::float8) AS ceil_float, sqafn.floor(-2.5::float8) AS floor_float;
-- The value 999.5 has four digits: 1000.0 does not fit. Declared as
-- numeric(5,1) it has room for the carry.
SELECT sqafn.ceil(999.5);
SELECT sqafn.ceil(999.5::numeric(5,1)) AS ceil_declared;
-- The value's text has an integer digit for the carry; a declared
-- numeric(2,2) has none.
SELECT sqafn.ceil(0.001) AS ceil_0001;
SELECT sqafn.ceil(0.50::numeric(2,2));
SELECT sqafn.ceil('infinity'::float8);
SELECT sqafn.sign(0.01) AS sign_dec, sqafn.sign(-0.5) AS sign_neg, sqafn.sign(0.00) AS sign_zero,
       sqafn.sign(-2147483648) AS sign_int, sqafn.sign('-0'::float8) AS sign_float;

-- ROUND and TRUNC on numeric: the place n runs from s - p + 1 to s.
SELECT n, sqafn.round(123.45, n) AS round, sqafn.trunc(123.45, n) AS trunc
  FROM generate_series(-2, 2) AS n ORDER BY n;
SELECT sqafn.round(123.45, 3);
SELECT sqafn.trunc(123.45, -3);
SELECT sqafn.round(123.45, 1, 6) AS threshold_6, sqafn.round(-123.45, 1) AS negative,
       sqafn.round(949::numeric, -2) AS r949, sqafn.round(950::numeric(4,0), -2) AS r950_declared,
       sqafn.round(9.995::numeric(5,3), 2) AS r9995_declared;
SELECT sqafn.round(123.45, 1, 0);
SELECT sqafn.round(950::numeric, -2);
SELECT sqafn.round(9.995, 2);
-- The one-argument forms round at n = 0: a numeric(3,3) has no such place.
SELECT sqafn.round(0.125) AS round_0125;
SELECT sqafn.round(0.125::numeric(3,3));
-- ROUND and TRUNC on double precision and integer.
SELECT sqafn.round(2.5::float8) AS r25, sqafn.round(-2.5::float8) AS rm25, sqafn.round(125.0::float8, -1) AS r125,
       sqafn.round(2.675::float8, 2) AS r2675, sqafn.round(1.005::float8, 2) AS r1005,
       sqafn.trunc(0.29::float8, 1) AS t029, sqafn.trunc(0.3::float8, 1) AS t03, sqafn.trunc(1.999::float8, 2) AS t1999;
SELECT sqafn.round(1.5::float8, 324);
SELECT sqafn.round(1.7976931348623157e308::float8, -307);
SELECT sqafn.round(125, -1) AS r125, sqafn.round(-125, -1) AS rm125, sqafn.round(1999999999, -9) AS r1999999999,
       sqafn.trunc(-129, -1) AS tm129, sqafn.round(5, -1) AS r5;
SELECT sqafn.round(2147483647, -1);
SELECT sqafn.round(5, 1);

-- GREATEST and LEAST: the result is one of the arguments; a numeric result
-- has room for every argument.
SELECT sqafn.greatest(1, 2) AS gi, sqafn.least(1.5::float8, 2.5::float8) AS lf,
       sqafn.greatest(1.50, 1.5) AS gd_first, sqafn.least(1.50, 1.5) AS ld_second,
       sqafn.greatest(-1.5, -1.25) AS gd_neg, sqafn.least(2, 10.5) AS ld_rescaled,
       sqafn.greatest(-3, -1, 2) AS g3, sqafn.least(4.0, -7, 1) AS l3;
SELECT sqafn.greatest('2024-03-09'::date, '2023-12-31'::date) AS gdate,
       sqafn.least('10:00:00'::time, '09:59:59'::time) AS ltime,
       sqafn.greatest('ab'::text, 'ab '::text) || '|' AS gtext, sqafn.least('ab'::text, 'ab ', 'b') || '|' AS ltext,
       sqafn.greatest('\x0102'::bytea, '\x01ff'::bytea) AS gbytes;
SELECT sqafn.greatest(1, NULL) IS NULL AS null_greatest;
-- Every form by its suffixed name.
SELECT ceil_d(1.25) AS ceil_d, ceil_f(1.25) AS ceil_f, ceil_i(3) AS ceil_i, round_d(1.25, 1) AS round_d,
       greatest_dt('2024-03-09', '2024-03-10') AS greatest_dt, least_t('10:00', '09:00') AS least_t,
       power_i(3, 3) AS power_i, greatest_c('\x41'::bytea, '\x42'::bytea) AS greatest_c;

-- Numerics of every size and scale, seeded: TRUNC at the value's own scale
-- gives the value back digit for digit, and ROUND with room for the carry
-- (numeric(38,s)) agrees with the built-in round.
SELECT setseed(0.25);
CREATE TEMP TABLE random_numerics AS
  SELECT round(((random() - 0.5) * 10 ^ (random() * 28))::numeric, (random() * 10)::int) AS x,
         (random() * 10)::int - 5 AS n
    FROM generate_series(1, 20000);
INSERT INTO random_numerics VALUES (0, 0), (0.000, 1), (-0.0001, 2), (12345678901234567890123456789012.345678, -3),
                                   (0.00000000000000000000000000000000000001, 0), (99999999999999999999999999999999999999, -37);
SELECT count(*) AS differ FROM random_numerics WHERE sqafn.trunc(x, scale(x))::text <> x::text;
SELECT count(*) AS differ FROM random_numerics
 WHERE abs(x) < 1e27 AND sqafn.round(x::numeric(38,10), n) <> round(x, n);
SELECT sqafn.trunc(1e38::numeric, 0);
SELECT sqafn.ceil('NaN'::numeric);

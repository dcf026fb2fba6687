-- NUMEDIT formats a number by an edit pattern; STRTONUM parses text into
-- the type of its second argument (for numeric: its declared precision and
-- scale, or those of its value). Brackets show the blanks of a result.
SET datestyle = ISO;
SELECT '[' || numedit(1234.5, '9,999.99') || ']' AS dec_1234_5, '[' || numedit(234, '9,999') || ']' AS dec_234,
       '[' || numedit(0, '9,990') || ']' AS dec_0, '[' || numedit(-12.5, '+999.99') || ']' AS dec_neg,
       '[' || numedit(12.5, '<999.99') || ']' AS left_mode, '[' || numedit(12.5, '>999.99') || ']' AS right_mode,
       '[' || numedit(0.96, '9.9') || ']' AS rounded, '[' || numedit(-0.004, '9.99') || ']' AS sign_kept;
SELECT '[' || numedit(1234.567::float8, '9,999.99') || ']' AS float8, '[' || numedit(1234, '9,999.00') || ']' AS int4,
       '[' || numedit(-2147483648, '9,999,999,999') || ']' AS int_min, '[' || numedit(0.126::float8, '9.99') || ']' AS float_small,
       '[' || numedit(123.45, 'E.2') || ']' AS exponent, '[' || numedit(12, '"$"999') || ']' AS prefix;
SELECT numedit(12345, '9,999');
SELECT numedit(99.96, '99.9');
-- A letter in the fraction section: refused as a pattern for numeric, found
-- only after the integer section overflowed for double precision and integer.
SELECT numedit(12345::numeric, '999.9X');
SELECT numedit(12345, '999.9X');
SELECT numedit(12345::float8, '999.9X');
SELECT numedit_d_ebcdik(-1.5, '\x4ef94bf9'::bytea) AS ebcdik;

-- STRTONUM to numeric(5,2), double precision and integer.
SELECT strtonum('  -12.555 ', 0::numeric(5,2)) AS half_up, strtonum('+ 7', 0::numeric(5,2)) AS sign_blank,
       strtonum('0000123.4500', 0::numeric(5,2)) AS zeros, strtonum('.5', 0::numeric(5,2)) AS point_first,
       strtonum('1.25', 0::numeric(5,1)) AS one_place, strtonum('0.999', 0::numeric(3,2)) AS carry,
       strtonum('12.345', 10.000) AS value_layout;
-- Without a declared type the value 0.00 is DECIMAL(3,2): 12.35 does not fit.
SELECT strtonum('12.345', 0.00);
SELECT strtonum('999.995', 0::numeric(5,2));
SELECT strtonum('1e5', 0::numeric(5,2));
SELECT strtonum('1', 0::numeric(40,2));
SELECT strtonum('  -12 ', 0::float8) AS f, strtonum('1.5e-3', 0::float8) AS f_exp, strtonum('1e-400', 0::float8) AS f_tiny,
       strtonum('2147483647', 0) AS i_max, strtonum('- 5', 0) AS i_blank, strtonum('00012', 0) AS i_zeros;
SELECT strtonum('1e400', 0::float8);
SELECT strtonum('2147483648', 0);
SELECT strtonum('1.0', 0);
SELECT strtonum_d_ebcdik('\x4060f1f24bf5f5f540'::bytea, 0::numeric(5,2)) AS ebcdik;
-- A declared column type is the target type.
CREATE TEMP TABLE amounts (amount numeric(7,2), text_amount text);
INSERT INTO amounts VALUES (0, '12345.678'), (0, '-0.005');
SELECT text_amount, strtonum(text_amount, amount) FROM amounts ORDER BY text_amount;

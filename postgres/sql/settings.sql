-- The settings sqafn.overflow and sqafn.leap_seconds, per session and per
-- transaction; failures are SQLSTATE 38000 with the library's message.
SET datestyle = ISO;
-- A setting made before the session's first call takes effect when the
-- library loads.
SET sqafn.overflow = 'null';
SELECT sqafn.exp(710.0) IS NULL AS exp_null_before_load;
RESET sqafn.overflow;
SHOW sqafn.overflow;
SHOW sqafn.leap_seconds;
SELECT sqafn.exp(710.0);
SET sqafn.overflow = 'null';
SELECT sqafn.exp(710.0) IS NULL AS exp_null, sqafn.round(950::numeric, -2) IS NULL AS round_null,
       add_interval('9999-12-31 23:59:59', 1) IS NULL AS add_interval_null;
-- Only overflows become null results; other failures stay errors.
SELECT sqafn.acos(2.0);
SET sqafn.overflow = 'maybe';
RESET sqafn.overflow;
SELECT sqafn.power(2, 31);

-- A setting of one transaction only.
BEGIN;
SET LOCAL sqafn.leap_seconds = on;
SELECT add_interval('2000-06-30 23:59:60', 0) AS leap_zero, add_interval('2000-06-30 23:59:60', 1) AS leap_plus_one,
       interval_datetimes('2000-07-01 00:00:00', '2000-06-30 23:59:60') AS leap_interval;
-- time cannot hold a leap second: '23:59:60' is read as 24:00:00.
SELECT midnightseconds('23:59:60');
COMMIT;
SHOW sqafn.leap_seconds;
SELECT add_interval('2000-06-30 23:59:60', 0);

-- A value that a rollback brings back reaches the library as well.
BEGIN;
SET LOCAL sqafn.overflow = 'null';
SELECT sqafn.exp(710.0) IS NULL AS exp_null_in_transaction;
ROLLBACK;
SELECT sqafn.exp(710.0);
BEGIN;
SET sqafn.overflow = 'null';
SAVEPOINT before_error;
SET sqafn.overflow = 'error';
ROLLBACK TO SAVEPOINT before_error;
SELECT sqafn.exp(710.0) IS NULL AS exp_null_after_savepoint;
ROLLBACK;
SELECT sqafn.exp(710.0);

-- The error's SQLSTATE and message as a PL/pgSQL handler sees them.
DO $$
BEGIN
  PERFORM sqafn.sqrt(-1.0);
EXCEPTION WHEN external_routine_exception THEN
  RAISE NOTICE 'SQLSTATE %: %', SQLSTATE, SQLERRM;
END $$;

-- Names that PostgreSQL has stay its own: sqafn.round is not round.
SELECT round(2.5) AS builtin_round, sqafn.round(2.5) AS sqafn_round, ceil(5) AS builtin_ceil,
       pg_typeof(ceil(5)) AS builtin_ceil_type;
-- Every function of the extension in the install schema has a name that
-- PostgreSQL does not have; every one in the schema sqafn has one it has
-- (GREATEST and LEAST are expressions of the grammar).
SELECT p.proname, n.nspname
  FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
       JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
       JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'sqafn'
 WHERE (n.nspname = 'sqafn') <> (EXISTS (SELECT 1 FROM pg_proc b WHERE b.proname = p.proname
                                          AND b.pronamespace = 'pg_catalog'::regnamespace)
                                 OR p.proname IN ('greatest', 'least'));

-- The multibyte forms in an EUC_JP database walk EUC_JP characters.
CREATE DATABASE sqafn_eucjp ENCODING 'EUC_JP' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C';
\c sqafn_eucjp
SET client_encoding = 'UTF8';
CREATE EXTENSION sqafn;
SELECT leftstr('日本語', 2) AS leftstr, reversestr('ab日本') AS reversestr, isdblbytes('日本') AS dbl,
       octet_length(leftstr('日本語', 2)) AS bytes;
-- In a database of another encoding the multibyte forms are refused; the
-- single-byte forms and the rest work.
CREATE DATABASE sqafn_latin1 ENCODING 'LATIN1' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C';
\c sqafn_latin1
CREATE EXTENSION sqafn;
SELECT leftstr('abc', 2);
SELECT leftstr('\x616263'::bytea, 2) AS leftstr_c, numedit(12.5, '999.99') AS numedit, sqafn.greatest('a'::text, 'b') AS greatest;
-- SQL_ASCII names no encoding, so its text is not read as UTF-8 either: the
-- bytes e6 97 61 hold no character 'a' at position 3 for the multibyte forms.
CREATE DATABASE sqafn_sql_ascii ENCODING 'SQL_ASCII' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C';
\c sqafn_sql_ascii
CREATE EXTENSION sqafn;
SELECT posstr(convert_from('\xe69761', 'SQL_ASCII'), 'a');
SELECT posstr('\xe69761'::bytea, '\x61'::bytea) AS posstr_c, strpos(convert_from('\xe69761', 'SQL_ASCII'), 'a') AS strpos;
\c sqafn_regress
DROP DATABASE sqafn_eucjp;
DROP DATABASE sqafn_latin1;
DROP DATABASE sqafn_sql_ascii;

-- The schema sqafn belongs to the extension and goes with it.
DROP EXTENSION sqafn;
SELECT nspname FROM pg_namespace WHERE nspname = 'sqafn';
CREATE EXTENSION sqafn;
SELECT sqafn.sqrt(4.0) AS sqrt_again;

-- A function whose result a setting can change (sqafn.overflow,
-- sqafn.leap_seconds) is STABLE; every other one is IMMUTABLE.
SET datestyle = ISO;

-- A prepared statement follows the setting of the moment it is executed.
SET sqafn.overflow = 'null';
PREPARE ceil_of_nine_and_a_half AS SELECT sqafn.ceil(9.5) AS ceil;
EXECUTE ceil_of_nine_and_a_half;
SET sqafn.overflow = 'error';
SELECT sqafn.ceil(9.5);
EXECUTE ceil_of_nine_and_a_half;
RESET sqafn.overflow;
-- So does one whose function reads the leap-second flag.
SET sqafn.leap_seconds = on;
PREPARE leap_added AS SELECT add_interval('2000-06-30 23:59:60', 0) AS added;
EXECUTE leap_added;
SET sqafn.leap_seconds = off;
EXECUTE leap_added;
RESET sqafn.leap_seconds;
-- A function that reads no setting is folded into the plan as a constant.
EXPLAIN (VERBOSE, COSTS OFF) SELECT leftstr('abcdef', 3), sqafn.ceil(9.5);

-- An index cannot keep answers of one setting for queries made under another.
CREATE TABLE stamps (ts text);
INSERT INTO stamps VALUES ('2000-06-30 23:59:60'), ('2016-12-31 23:59:60'), ('2001-01-01 00:00:00');
CREATE INDEX stamps_added ON stamps ((add_interval(ts, 0)));
-- Indexing an IMMUTABLE function works.
CREATE INDEX stamps_year ON stamps ((leftstr(ts, 4)));
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM stamps WHERE leftstr(ts, 4) = '2016';
SELECT count(*) FROM stamps WHERE leftstr(ts, 4) = '2016';
RESET enable_seqscan;
-- Whoever fixes a setting for good may wrap the call in an IMMUTABLE function
-- of their own that sets it, and index that.
CREATE FUNCTION added_with_leap_seconds(ts text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  SET sqafn.leap_seconds = on
  RETURN add_interval(ts, 0);
CREATE INDEX stamps_added_leap ON stamps ((added_with_leap_seconds(ts)));
SELECT count(*) AS leap_rows FROM stamps WHERE added_with_leap_seconds(ts) > '2016';
SHOW sqafn.leap_seconds;
DROP TABLE stamps;
DROP FUNCTION added_with_leap_seconds(text);

-- The catalog agrees with the entry-point list: every C function's
-- pg_proc.provolatile as the list's flags give it, STRICT and PARALLEL SAFE.
\getenv volatility_file SQAFN_VOLATILITY_FILE
CREATE TEMP TABLE listed AS
  SELECT split_part(line, ' ', 1) AS symbol, split_part(line, ' ', 2) AS provolatile
    FROM regexp_split_to_table(rtrim(pg_read_file(:'volatility_file'), E'\n'), E'\n') AS line;
CREATE TEMP TABLE cataloged AS
  SELECT DISTINCT p.prosrc AS symbol, p.provolatile::text AS provolatile
    FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
         JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'sqafn'
   WHERE p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'c');
SELECT coalesce(l.symbol, c.symbol) AS symbol, l.provolatile AS listed, c.provolatile AS cataloged
  FROM listed l FULL JOIN cataloged c ON c.symbol = l.symbol AND c.provolatile = l.provolatile
 WHERE l.symbol IS NULL OR c.symbol IS NULL
 ORDER BY 1, 2, 3;
SELECT p.oid::regprocedure AS not_strict_parallel_safe
  FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
       JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'sqafn'
 WHERE p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'c')
   AND NOT (p.proisstrict AND p.proparallel = 's');
-- Both kinds are there: the functions that read a setting are STABLE.
SELECT provolatile, bool_or(symbol = 'sqafn_ceil_d') AS has_ceil_d,
       bool_or(symbol = 'sqafn_addinterval') AS has_add_interval, bool_or(symbol = 'sqafn_leftstr_m') AS has_leftstr
  FROM cataloged GROUP BY provolatile ORDER BY provolatile;

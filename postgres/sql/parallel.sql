-- The functions in parallel workers: with the leader left out, every row
-- of the scan is computed in a worker, and the session's settings reach them.
SET datestyle = ISO;
CREATE TABLE rows_table AS
  SELECT i, 'word ' || i AS w, (i * 1.25)::numeric(12,2) AS amount, DATE '2000-01-01' + i AS d
    FROM generate_series(1, 100000) AS i;
ANALYZE rows_table;
SET max_parallel_workers_per_gather = 2;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
SET parallel_leader_participation = off;

-- The plan's Gather and the workers it started (row counts per worker vary).
CREATE FUNCTION plan_outline(query text) RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
  line text;
BEGIN
  FOR line IN EXECUTE 'EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF) ' || query LOOP
    IF line ~ 'Gather|Workers|Aggregate|Seq Scan' THEN
      RETURN NEXT regexp_replace(trim(line), ' \(actual.*\)$', '');
    END IF;
  END LOOP;
END $$;

-- Each sum is compared with the same sum of the built-in counterpart.
SELECT plan_outline($q$
  SELECT sum(posstr(w, '9')), sum(sqafn.round(amount, -1)), max(leftstr(w, 6)), min(dayname(d)),
         sum(strtonum(numedit(amount, '999999.99'), amount))
    FROM rows_table $q$);
SELECT sum(posstr(w, '9')) = sum(strpos(w, '9')) AS posstr, sum(sqafn.round(amount, -1)) = sum(round(amount, -1)) AS round,
       max(leftstr(w, 6)) = max(left(w, 6)) AS leftstr, min(dayname(d)) = min(trim(to_char(d, 'Day'))) AS dayname,
       sum(strtonum(numedit(amount, '999999.99'), amount)) = sum(amount) AS round_trip
  FROM rows_table;

-- sqafn.overflow = null in the workers: i^3 overflows from i = 1291 on.
SET sqafn.overflow = 'null';
SELECT plan_outline('SELECT count(*) FROM rows_table WHERE sqafn.power(i, 3) IS NULL');
SELECT count(*) AS overflowed FROM rows_table WHERE sqafn.power(i, 3) IS NULL;
RESET sqafn.overflow;
-- An error in a worker reaches the client with its SQLSTATE and message.
\set VERBOSITY sqlstate
SELECT count(*) FROM rows_table WHERE sqafn.power(i, 3) IS NULL;
\set VERBOSITY default
SELECT count(*) FROM rows_table WHERE sqafn.power(i, 3) IS NULL;

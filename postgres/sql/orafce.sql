-- The extension beside orafce (run-tests leaves this test out where orafce is
-- not installed): orafce's MONTHS_BETWEEN, LAST_DAY and NEXT_DAY give the same
-- answers after CREATE EXTENSION sqafn as before, under orafce's search path
-- (oracle first, where date is orafce's own type) and with oracle after public
-- (where date is PostgreSQL's, as the extension's functions take it), and the
-- extension's functions of those names are called qualified.
CREATE DATABASE sqafn_orafce;
\c sqafn_orafce
SET datestyle = ISO;
SET search_path = oracle, "$user", public, pg_catalog;
CREATE EXTENSION orafce;

-- The answers of the unqualified calls under both paths, each call parsed anew.
CREATE TEMP TABLE answers (stage text, path text, months_between text, last_day text, next_day text);
CREATE PROCEDURE pg_temp.record_answers(stage text) LANGUAGE plpgsql AS $$
DECLARE
  path text;
BEGIN
  FOREACH path IN ARRAY ARRAY['oracle, "$user", public, pg_catalog', '"$user", public, oracle'] LOOP
    PERFORM set_config('search_path', path, true);
    EXECUTE 'INSERT INTO pg_temp.answers SELECT $1, $2, months_between(date ''2024-03-31'', date ''2024-02-29''),
               last_day(date ''2024-02-10''), next_day(date ''2024-03-09'', 1)' USING stage, path;
  END LOOP;
END
$$;
CALL pg_temp.record_answers('before');

-- Under orafce's path the extension goes into oracle, the first schema on it.
CREATE EXTENSION sqafn;
SELECT extnamespace::regnamespace AS extension_schema FROM pg_extension WHERE extname = 'sqafn';
CALL pg_temp.record_answers('after, in oracle');
-- With oracle after public, into public.
DROP EXTENSION sqafn;
SET search_path = "$user", public, oracle;
CREATE EXTENSION sqafn;
SELECT extnamespace::regnamespace AS extension_schema FROM pg_extension WHERE extname = 'sqafn';
CALL pg_temp.record_answers('after, in public');
SELECT * FROM answers ORDER BY path, stage DESC;
SELECT a.stage, a.path FROM answers a JOIN answers b ON b.path = a.path AND b.stage = 'before'
 WHERE (a.months_between, a.last_day, a.next_day) IS DISTINCT FROM (b.months_between, b.last_day, b.next_day);

-- The names that orafce's functions sent to sqafn, beyond PostgreSQL's own
-- names and GREATEST and LEAST, and the extension's functions of them.
SELECT DISTINCT proname FROM pg_proc
 WHERE pronamespace = 'sqafn'::regnamespace AND proname NOT IN ('greatest', 'least')
   AND proname NOT IN (SELECT proname FROM pg_proc WHERE pronamespace = 'pg_catalog'::regnamespace)
 ORDER BY 1;
SELECT sqafn.months_between(date '2024-03-31', date '2024-02-29') AS months_between,
       sqafn.last_day(date '2024-02-10') AS last_day, sqafn.next_day(date '2024-03-09', 1) AS next_day;

\c sqafn_regress
DROP DATABASE sqafn_orafce;

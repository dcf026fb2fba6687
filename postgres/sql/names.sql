-- Where each function lands: in the schema sqafn when the database already
-- has a function of that name as the extension is created or updated
-- (PostgreSQL's, another extension's, a user's; of any arguments), and for
-- GREATEST and LEAST; else in the extension's schema.
\getenv library_version SQAFN_LIBRARY_VERSION
\getenv placement_file SQAFN_PLACEMENT_FILE
CREATE TEMP VIEW placed AS
  SELECT DISTINCT p.proname::text AS name,
         CASE p.pronamespace WHEN x.extnamespace THEN 'extension'
                             ELSE p.pronamespace::regnamespace::text END AS schema
    FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
         JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'sqafn';

-- This database had nothing but PostgreSQL's functions: the names land where
-- the reference shows them (gen_sql placement), and what went to sqafn is
-- PostgreSQL's names with GREATEST and LEAST.
CREATE TEMP TABLE described AS
  SELECT split_part(line, ' ', 1) AS name, split_part(line, ' ', 2) AS schema
    FROM regexp_split_to_table(rtrim(pg_read_file(:'placement_file'), E'\n'), E'\n') AS line;
SELECT coalesce(d.name, p.name) AS name, d.schema AS described, p.schema AS placed
  FROM described d FULL JOIN placed p ON p.name = d.name AND p.schema = d.schema
 WHERE d.name IS NULL OR p.name IS NULL
 ORDER BY 1, 2, 3;
SELECT DISTINCT proname FROM pg_proc WHERE pronamespace = 'sqafn'::regnamespace ORDER BY 1;

-- A user's function of a listed name, of other arguments, in the database
-- before an update: the function that the update adds (0.1 had no
-- sqafn_version) goes to sqafn, where a fresh install puts it too.
CREATE DATABASE sqafn_names;
\c sqafn_names
CREATE FUNCTION public.sqafn_version(n integer) RETURNS text
  LANGUAGE sql IMMUTABLE RETURN 'the user''s sqafn_version';
CREATE TEMP VIEW placed AS
  SELECT DISTINCT p.proname::text AS name,
         CASE p.pronamespace WHEN x.extnamespace THEN 'extension'
                             ELSE p.pronamespace::regnamespace::text END AS schema
    FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
         JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'sqafn';
CREATE EXTENSION sqafn VERSION '0.1';
ALTER EXTENSION sqafn UPDATE;
SELECT sqafn_version(1) AS users, sqafn.sqafn_version() = :'library_version' AS extensions;
CREATE TEMP TABLE updated AS SELECT * FROM placed;
DROP EXTENSION sqafn;
CREATE EXTENSION sqafn;
(SELECT 'updated only' AS side, * FROM updated EXCEPT SELECT 'updated only', * FROM placed)
UNION ALL
(SELECT 'installed only', * FROM placed EXCEPT SELECT 'installed only', * FROM updated)
ORDER BY 2, 1;
SELECT name, schema FROM placed WHERE name LIKE 'sqafn%' OR name = 'leftstr' ORDER BY 1;
DROP EXTENSION sqafn;

-- A user's dayname(date) in public, and in a schema before public on the
-- path a numedit(double precision, text) that numedit(5, ...) reaches through
-- a cast: the extension goes into that schema, the first on the path, and
-- each call still reaches the user's function. The extension's functions of
-- these names are in sqafn; their suffixed names are names of their own.
CREATE SCHEMA app;
SET search_path = app, public;
CREATE FUNCTION public.dayname(d date) RETURNS text
  LANGUAGE sql IMMUTABLE RETURN 'the user''s dayname';
CREATE FUNCTION app.numedit(x double precision, picture text) RETURNS text
  LANGUAGE sql IMMUTABLE RETURN 'the user''s numedit';
CREATE TEMP TABLE answers AS
  SELECT 'before' AS stage, dayname(date '2024-03-09') AS dayname, numedit(5, '9,999') AS numedit;
CREATE EXTENSION sqafn;
INSERT INTO answers SELECT 'after', dayname(date '2024-03-09'), numedit(5, '9,999');
SELECT * FROM answers ORDER BY stage DESC;
SELECT extnamespace::regnamespace AS extension_schema FROM pg_extension WHERE extname = 'sqafn';
SELECT name, schema FROM placed WHERE name IN ('dayname', 'numedit', 'numedit_i', 'leftstr') ORDER BY 1;
SELECT sqafn.dayname(date '2024-03-09') AS dayname, sqafn.numedit(5, '9,999') AS numedit,
       numedit_i(5, '9,999') AS numedit_i;

\c sqafn_regress
DROP DATABASE sqafn_names;

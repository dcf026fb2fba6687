-- The extension's versions: the default one installs; a database that has an
-- earlier release, installed from the scripts that release shipped, updates to
-- the same catalog with ALTER EXTENSION sqafn UPDATE.
\getenv library_version SQAFN_LIBRARY_VERSION
SELECT extversion = default_version AS is_default_version
  FROM pg_extension, pg_available_extensions WHERE extname = 'sqafn' AND name = 'sqafn';
SELECT sqafn_version() = :'library_version' AS is_library_version;

CREATE TEMP VIEW extension_functions AS
  SELECT p.oid::regprocedure::text AS function, p.pronamespace::regnamespace::text AS schema,
         p.prosrc, p.provolatile, p.proisstrict, p.proparallel, p.prorettype::regtype AS result
    FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
         JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'sqafn';
CREATE TEMP TABLE installed AS SELECT * FROM extension_functions;
CREATE TEMP TABLE installed_schema AS SELECT nspacl FROM pg_namespace WHERE nspname = 'sqafn';

-- 0.1 had every function IMMUTABLE. An expression index on one that the
-- update makes STABLE is named in a warning: the planner goes on reading it.
DROP EXTENSION sqafn;
CREATE EXTENSION sqafn VERSION '0.1';
SELECT extversion FROM pg_extension WHERE extname = 'sqafn';
SELECT provolatile, count(*) > 0 AS some FROM extension_functions GROUP BY provolatile;
CREATE TABLE amounts (x numeric);
INSERT INTO amounts VALUES (999.5), (12.25);
SET sqafn.overflow = 'null';
CREATE INDEX amounts_ceil ON amounts ((sqafn.ceil(x)));
CREATE INDEX amounts_small ON amounts (x) WHERE sqafn.round(x, 1) < 100;
RESET sqafn.overflow;
CREATE INDEX amounts_left ON amounts ((leftstr(x::text, 2)));
ALTER EXTENSION sqafn UPDATE;
SELECT extversion = default_version AS is_default_version
  FROM pg_extension, pg_available_extensions WHERE extname = 'sqafn' AND name = 'sqafn';
SELECT sqafn_version() = :'library_version' AS is_library_version;
-- The index answers with the NULL it was built under sqafn.overflow = 'null';
-- the function, under the setting of the query, fails.
SET enable_seqscan = off;
SELECT count(*) FROM amounts WHERE sqafn.ceil(x) IS NULL;
RESET enable_seqscan;
SET enable_indexscan = off;
SET enable_bitmapscan = off;
SELECT count(*) FROM amounts WHERE sqafn.ceil(x) IS NULL;
RESET enable_indexscan;
RESET enable_bitmapscan;
DROP TABLE amounts;
-- What differs between the updated catalog and a fresh install.
(SELECT 'updated only' AS side, * FROM extension_functions EXCEPT SELECT 'updated only', * FROM installed)
UNION ALL
(SELECT 'installed only', * FROM installed EXCEPT SELECT 'installed only', * FROM extension_functions)
ORDER BY 2, 1;
SELECT n.nspacl = i.nspacl AS same_schema_privileges
  FROM pg_namespace n, installed_schema i WHERE n.nspname = 'sqafn';

-- Every earlier version, each installed from its own scripts, updates to the
-- catalog of a fresh install.
CREATE TEMP TABLE updates (version text, reached text);
CREATE TEMP TABLE update_differences AS
  SELECT ''::text AS version, ''::text AS side, * FROM installed WHERE false;
DO $$
DECLARE
  v text;
BEGIN
  FOR v IN SELECT version FROM pg_available_extension_versions
            WHERE name = 'sqafn' AND version <> (SELECT default_version FROM pg_available_extensions
                                                  WHERE name = 'sqafn')
  LOOP
    DROP EXTENSION sqafn;
    EXECUTE format('CREATE EXTENSION sqafn VERSION %L', v);
    ALTER EXTENSION sqafn UPDATE;
    INSERT INTO updates SELECT v, extversion FROM pg_extension WHERE extname = 'sqafn';
    INSERT INTO update_differences
      (SELECT v, 'updated only', * FROM extension_functions EXCEPT SELECT v, 'updated only', * FROM installed)
      UNION ALL
      (SELECT v, 'installed only', * FROM installed EXCEPT SELECT v, 'installed only', * FROM extension_functions);
  END LOOP;
END
$$;
SELECT bool_or(version = '0.1') AS from_0_1, bool_or(version = '1.0') AS from_1_0, bool_and(reached = default_version) AS all_reach_default
  FROM updates, pg_available_extensions WHERE name = 'sqafn';
SELECT * FROM update_differences ORDER BY 1, 3, 2;

-- The extension is trusted: the owner of a database installs it there
-- without being a superuser, and every user calls its functions.
CREATE ROLE sqafn_owner LOGIN;
CREATE DATABASE sqafn_trusted OWNER sqafn_owner;
\c sqafn_trusted sqafn_owner
SELECT rolsuper FROM pg_roles WHERE rolname = current_user;
CREATE EXTENSION sqafn;
SELECT leftstr('abcdef', 3) AS leftstr, sqafn.round(123.45, 1) AS round;
\c sqafn_regress postgres
CREATE ROLE sqafn_user;
SET ROLE sqafn_user;
SELECT leftstr('abcdef', 3) AS leftstr, sqafn.round(123.45, 1) AS round;
RESET ROLE;
DROP ROLE sqafn_user;
DROP DATABASE sqafn_trusted;
DROP ROLE sqafn_owner;

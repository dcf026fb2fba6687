-- The extension's versions: 1.0 installs; a database that has 0.1 updates
-- to the same catalog with ALTER EXTENSION sqafn UPDATE.
\getenv library_version SQAFN_LIBRARY_VERSION
SELECT extversion FROM pg_extension WHERE extname = 'sqafn';
SELECT sqafn_version() = :'library_version' AS is_library_version;

CREATE TEMP VIEW extension_functions AS
  SELECT p.oid::regprocedure::text AS function, p.prosrc, p.provolatile, p.proisstrict, p.proparallel,
         p.prorettype::regtype AS result
    FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
         JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'sqafn';
CREATE TEMP TABLE installed AS SELECT * FROM extension_functions;
CREATE TEMP TABLE installed_schema AS SELECT nspacl FROM pg_namespace WHERE nspname = 'sqafn';

DROP EXTENSION sqafn;
CREATE EXTENSION sqafn VERSION '0.1';
SELECT extversion FROM pg_extension WHERE extname = 'sqafn';
SELECT provolatile, count(*) > 0 AS some FROM extension_functions GROUP BY provolatile;
ALTER EXTENSION sqafn UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'sqafn';
SELECT sqafn_version() = :'library_version' AS is_library_version;
-- What differs between the updated catalog and a fresh install.
(SELECT 'updated only' AS side, * FROM extension_functions EXCEPT SELECT 'updated only', * FROM installed)
UNION ALL
(SELECT 'installed only', * FROM installed EXCEPT SELECT 'installed only', * FROM extension_functions)
ORDER BY 2, 1;
SELECT n.nspacl = i.nspacl AS same_schema_privileges
  FROM pg_namespace n, installed_schema i WHERE n.nspname = 'sqafn';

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

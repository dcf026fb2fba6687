-- With session_preload_libraries the settings exist from the start of a
-- session: a bad value is refused when it is set, before any call.
SELECT format('ALTER DATABASE %I SET session_preload_libraries = %L', current_database(), 'sqafn') \gexec
\c
SHOW sqafn.overflow;
SET sqafn.overflow = 'maybe';
SET sqafn.leap_seconds = 'sometimes';
SET sqafn.overflow = 'null';
SELECT sqafn.exp(710.0) IS NULL AS exp_null;
-- A name under sqafn. that the extension does not define is refused too.
SET sqafn.overflows = 'null';
SELECT format('ALTER DATABASE %I RESET session_preload_libraries', current_database()) \gexec
\c
-- Without it, a value set before the library loads is checked when the
-- library loads (at the first call): a bad one is dropped with a warning.
SET sqafn.overflow = 'maybe';
SELECT sqafn.exp(710.0);
SHOW sqafn.overflow;

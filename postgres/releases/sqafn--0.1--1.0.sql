-- sqafn 0.1 to 1.0, generated from the library's entry-point list by gen_sql.
\echo Use "ALTER EXTENSION sqafn UPDATE TO '1.0'" to load this file. \quit

-- Every user may call the functions in the schema sqafn (0.1 left it to its
-- owner); granting it again changes nothing.
GRANT USAGE ON SCHEMA sqafn TO PUBLIC;

-- Functions that the list has removed or changed since 0.1, where they are:
-- removed ones are dropped, a new volatility is set, a new C symbol or
-- result type redefines the function in its schema.
DO $sqafn$
DECLARE
  own oid[] := ARRAY(SELECT objid FROM pg_depend
                      WHERE classid = 'pg_proc'::regclass AND deptype = 'e'
                        AND refclassid = 'pg_extension'::regclass
                        AND refobjid = (SELECT oid FROM pg_extension WHERE extname = 'sqafn'));
  f record;
BEGIN
  FOR f IN
    SELECT v.*, p.oid::regprocedure AS old, p.pronamespace::regnamespace AS schema
      FROM (VALUES
      ('volatility', 'cosh', 'double precision', 'double precision', 'sqafn_cosh', 'STABLE'),
      ('volatility', 'degrees', 'double precision', 'double precision', 'sqafn_degrees', 'STABLE'),
      ('volatility', 'exp', 'double precision', 'double precision', 'sqafn_exp', 'STABLE'),
      ('volatility', 'power', 'double precision, double precision', 'double precision', 'sqafn_power_f', 'STABLE'),
      ('volatility', 'power_f', 'double precision, double precision', 'double precision', 'sqafn_power_f', 'STABLE'),
      ('volatility', 'power', 'integer, integer', 'integer', 'sqafn_power_i', 'STABLE'),
      ('volatility', 'power_i', 'integer, integer', 'integer', 'sqafn_power_i', 'STABLE'),
      ('volatility', 'radians', 'double precision', 'double precision', 'sqafn_radians', 'STABLE'),
      ('volatility', 'sinh', 'double precision', 'double precision', 'sqafn_sinh', 'STABLE'),
      ('volatility', 'ceil', 'numeric', 'numeric', 'sqafn_ceil_d', 'STABLE'),
      ('volatility', 'ceil_d', 'numeric', 'numeric', 'sqafn_ceil_d', 'STABLE'),
      ('volatility', 'ceil', 'double precision', 'double precision', 'sqafn_ceil_f', 'STABLE'),
      ('volatility', 'ceil_f', 'double precision', 'double precision', 'sqafn_ceil_f', 'STABLE'),
      ('volatility', 'floor', 'numeric', 'numeric', 'sqafn_floor_d', 'STABLE'),
      ('volatility', 'floor_d', 'numeric', 'numeric', 'sqafn_floor_d', 'STABLE'),
      ('volatility', 'floor', 'double precision', 'double precision', 'sqafn_floor_f', 'STABLE'),
      ('volatility', 'floor_f', 'double precision', 'double precision', 'sqafn_floor_f', 'STABLE'),
      ('volatility', 'round', 'numeric', 'numeric', 'sqafn_round0_d', 'STABLE'),
      ('volatility', 'round_d', 'numeric', 'numeric', 'sqafn_round0_d', 'STABLE'),
      ('volatility', 'round', 'double precision', 'double precision', 'sqafn_round0_f', 'STABLE'),
      ('volatility', 'round_f', 'double precision', 'double precision', 'sqafn_round0_f', 'STABLE'),
      ('volatility', 'round', 'numeric, integer', 'numeric', 'sqafn_round_d', 'STABLE'),
      ('volatility', 'round_d', 'numeric, integer', 'numeric', 'sqafn_round_d', 'STABLE'),
      ('volatility', 'round', 'double precision, integer', 'double precision', 'sqafn_round_f', 'STABLE'),
      ('volatility', 'round_f', 'double precision, integer', 'double precision', 'sqafn_round_f', 'STABLE'),
      ('volatility', 'round', 'integer, integer', 'integer', 'sqafn_round_i', 'STABLE'),
      ('volatility', 'round_i', 'integer, integer', 'integer', 'sqafn_round_i', 'STABLE'),
      ('volatility', 'round', 'numeric, integer, integer', 'numeric', 'sqafn_round2_d', 'STABLE'),
      ('volatility', 'round_d', 'numeric, integer, integer', 'numeric', 'sqafn_round2_d', 'STABLE'),
      ('volatility', 'round', 'double precision, integer, integer', 'double precision', 'sqafn_round2_f', 'STABLE'),
      ('volatility', 'round_f', 'double precision, integer, integer', 'double precision', 'sqafn_round2_f', 'STABLE'),
      ('volatility', 'round', 'integer, integer, integer', 'integer', 'sqafn_round2_i', 'STABLE'),
      ('volatility', 'round_i', 'integer, integer, integer', 'integer', 'sqafn_round2_i', 'STABLE'),
      ('volatility', 'midnightseconds', 'time', 'integer', 'sqafn_midnightseconds', 'STABLE'),
      ('volatility', 'add_interval', 'text, bigint', 'text', 'sqafn_addinterval', 'STABLE'),
      ('volatility', 'add_interval_ebcdik', 'bytea, bigint', 'bytea', 'sqafn_addinterval_ebcdik', 'STABLE'),
      ('volatility', 'interval_datetimes', 'text, text', 'bigint', 'sqafn_intervaldatetimes', 'STABLE'),
      ('volatility', 'interval_datetimes_ebcdik', 'bytea, bytea', 'bigint', 'sqafn_intervaldatetimes_ebcdik', 'STABLE'),
      ('volatility', 'date_time', 'date, time', 'text', 'sqafn_datetime', 'STABLE'),
      ('volatility', 'next_day', 'date, integer', 'date', 'sqafn_nextday', 'STABLE'),
      ('volatility', 'roundmonth', 'date', 'date', 'sqafn_roundmonth', 'STABLE'),
      ('volatility', 'roundmonth', 'date, integer', 'date', 'sqafn_roundmonth2', 'STABLE'),
      ('volatility', 'truncyear', 'date, integer', 'date', 'sqafn_truncyear2', 'STABLE'),
      ('volatility', 'truncyear', 'date, integer, integer', 'date', 'sqafn_truncyear3', 'STABLE'),
      ('volatility', 'numedit', 'numeric, text', 'text', 'sqafn_numedit_d', 'STABLE'),
      ('volatility', 'numedit_d', 'numeric, text', 'text', 'sqafn_numedit_d', 'STABLE'),
      ('volatility', 'numedit_d_ebcdik', 'numeric, bytea', 'bytea', 'sqafn_numedit_d_ebcdik', 'STABLE'),
      ('volatility', 'numedit', 'double precision, text', 'text', 'sqafn_numedit_f', 'STABLE'),
      ('volatility', 'numedit_f', 'double precision, text', 'text', 'sqafn_numedit_f', 'STABLE'),
      ('volatility', 'numedit_f_ebcdik', 'double precision, bytea', 'bytea', 'sqafn_numedit_f_ebcdik', 'STABLE'),
      ('volatility', 'numedit', 'integer, text', 'text', 'sqafn_numedit_i', 'STABLE'),
      ('volatility', 'numedit_i', 'integer, text', 'text', 'sqafn_numedit_i', 'STABLE'),
      ('volatility', 'numedit_i_ebcdik', 'integer, bytea', 'bytea', 'sqafn_numedit_i_ebcdik', 'STABLE'),
      ('volatility', 'strtonum', 'text, numeric', 'numeric', 'sqafn_strtonum_d', 'STABLE'),
      ('volatility', 'strtonum_d', 'text, numeric', 'numeric', 'sqafn_strtonum_d', 'STABLE'),
      ('volatility', 'strtonum_d_ebcdik', 'bytea, numeric', 'numeric', 'sqafn_strtonum_d_ebcdik', 'STABLE'),
      ('volatility', 'strtonum', 'text, double precision', 'double precision', 'sqafn_strtonum_f', 'STABLE'),
      ('volatility', 'strtonum_f', 'text, double precision', 'double precision', 'sqafn_strtonum_f', 'STABLE'),
      ('volatility', 'strtonum_f_ebcdik', 'bytea, double precision', 'double precision', 'sqafn_strtonum_f_ebcdik', 'STABLE'),
      ('volatility', 'strtonum', 'text, integer', 'integer', 'sqafn_strtonum_i', 'STABLE'),
      ('volatility', 'strtonum_i', 'text, integer', 'integer', 'sqafn_strtonum_i', 'STABLE'),
      ('volatility', 'strtonum_i_ebcdik', 'bytea, integer', 'integer', 'sqafn_strtonum_i_ebcdik', 'STABLE')
      ) AS v (what, name, args, result, symbol, volatility)
      LEFT JOIN pg_proc p ON p.oid = ANY (own) AND p.proname = v.name
           AND p.oid = to_regprocedure(format('%s.%I(%s)', p.pronamespace::regnamespace, v.name, v.args))
  LOOP
    IF f.old IS NULL THEN
      RAISE EXCEPTION 'sqafn 0.1 to 1.0: the extension has no function %(%) to update', f.name, f.args;
    ELSIF f.what = 'removed' THEN
      EXECUTE format('DROP FUNCTION %s', f.old);
    ELSIF f.what = 'volatility' THEN
      EXECUTE format('ALTER FUNCTION %s %s', f.old, f.volatility);
    ELSE
      IF f.what = 'result' THEN
        EXECUTE format('DROP FUNCTION %s', f.old);
      END IF;
      EXECUTE format('CREATE OR REPLACE FUNCTION %s.%I(%s) RETURNS %s AS %L, %L LANGUAGE C %s STRICT PARALLEL SAFE',
                   f.schema, f.name, f.args, f.result, 'MODULE_PATHNAME', f.symbol, f.volatility);
    END IF;
  END LOOP;
END
$sqafn$;

-- A function that becomes STABLE here can give another answer under another
-- setting, while an index on it keeps the answers of the setting each row was
-- written under, and the planner goes on reading them: each such index is
-- named, with what to do.
DO $sqafn$
DECLARE
  own oid[] := ARRAY(SELECT objid FROM pg_depend
                      WHERE classid = 'pg_proc'::regclass AND deptype = 'e'
                        AND refclassid = 'pg_extension'::regclass
                        AND refobjid = (SELECT oid FROM pg_extension WHERE extname = 'sqafn'));
  f record;
BEGIN
  FOR f IN
    SELECT DISTINCT format('%I.%I', ns.nspname, c.relname) AS index,
           format('%s.%I(%s)', p.pronamespace::regnamespace, p.proname,
                  pg_get_function_identity_arguments(p.oid)) AS function
      FROM (VALUES
      ('cosh', 'double precision'),
      ('degrees', 'double precision'),
      ('exp', 'double precision'),
      ('power', 'double precision, double precision'),
      ('power_f', 'double precision, double precision'),
      ('power', 'integer, integer'),
      ('power_i', 'integer, integer'),
      ('radians', 'double precision'),
      ('sinh', 'double precision'),
      ('ceil', 'numeric'),
      ('ceil_d', 'numeric'),
      ('ceil', 'double precision'),
      ('ceil_f', 'double precision'),
      ('floor', 'numeric'),
      ('floor_d', 'numeric'),
      ('floor', 'double precision'),
      ('floor_f', 'double precision'),
      ('round', 'numeric'),
      ('round_d', 'numeric'),
      ('round', 'double precision'),
      ('round_f', 'double precision'),
      ('round', 'numeric, integer'),
      ('round_d', 'numeric, integer'),
      ('round', 'double precision, integer'),
      ('round_f', 'double precision, integer'),
      ('round', 'integer, integer'),
      ('round_i', 'integer, integer'),
      ('round', 'numeric, integer, integer'),
      ('round_d', 'numeric, integer, integer'),
      ('round', 'double precision, integer, integer'),
      ('round_f', 'double precision, integer, integer'),
      ('round', 'integer, integer, integer'),
      ('round_i', 'integer, integer, integer'),
      ('midnightseconds', 'time'),
      ('add_interval', 'text, bigint'),
      ('add_interval_ebcdik', 'bytea, bigint'),
      ('interval_datetimes', 'text, text'),
      ('interval_datetimes_ebcdik', 'bytea, bytea'),
      ('date_time', 'date, time'),
      ('next_day', 'date, integer'),
      ('roundmonth', 'date'),
      ('roundmonth', 'date, integer'),
      ('truncyear', 'date, integer'),
      ('truncyear', 'date, integer, integer'),
      ('numedit', 'numeric, text'),
      ('numedit_d', 'numeric, text'),
      ('numedit_d_ebcdik', 'numeric, bytea'),
      ('numedit', 'double precision, text'),
      ('numedit_f', 'double precision, text'),
      ('numedit_f_ebcdik', 'double precision, bytea'),
      ('numedit', 'integer, text'),
      ('numedit_i', 'integer, text'),
      ('numedit_i_ebcdik', 'integer, bytea'),
      ('strtonum', 'text, numeric'),
      ('strtonum_d', 'text, numeric'),
      ('strtonum_d_ebcdik', 'bytea, numeric'),
      ('strtonum', 'text, double precision'),
      ('strtonum_f', 'text, double precision'),
      ('strtonum_f_ebcdik', 'bytea, double precision'),
      ('strtonum', 'text, integer'),
      ('strtonum_i', 'text, integer'),
      ('strtonum_i_ebcdik', 'bytea, integer')
      ) AS v (name, args)
      JOIN pg_proc p ON p.oid = ANY (own) AND p.proname = v.name
           AND p.oid = to_regprocedure(format('%s.%I(%s)', p.pronamespace::regnamespace, v.name, v.args))
      JOIN pg_depend d ON d.refclassid = 'pg_proc'::regclass AND d.refobjid = p.oid
           AND d.classid = 'pg_class'::regclass
      JOIN pg_index i ON i.indexrelid = d.objid
      JOIN pg_class c ON c.oid = i.indexrelid
      JOIN pg_namespace ns ON ns.oid = c.relnamespace
     ORDER BY 1, 2
  LOOP
    RAISE WARNING 'index % uses %, which is STABLE from sqafn 1.0 on', f.index, f.function
      USING DETAIL = 'Its result depends on sqafn.overflow or sqafn.leap_seconds; the index keeps the answers of the setting each row was written under, and the planner reads them whatever the setting of the query.',
            HINT = format('Drop the index, or rebuild it on an IMMUTABLE function of your own that fixes the setting (SET sqafn.overflow = ...) and calls %s: see "Volatility" in the extension''s README.', f.function);
  END LOOP;
END
$sqafn$;

-- Where each function goes is decided from the catalog of the database as the
-- script runs, so that no call already made there changes what it resolves
-- to: a name goes to the schema sqafn when the database has a function of that
-- name besides the extension's (PostgreSQL's, another extension's, a user's; of
-- any arguments, since another overload too can draw a call through an
-- implicit cast), and so do GREATEST and LEAST, which are SQL syntax; any other
-- name goes where the extension's functions of that name are, or into the
-- extension's schema. A suffixed name (ceil_d) is a name of its own.
DO $sqafn$
DECLARE
  own oid[] := ARRAY(SELECT objid FROM pg_depend
                      WHERE classid = 'pg_proc'::regclass AND deptype = 'e'
                        AND refclassid = 'pg_extension'::regclass
                        AND refobjid = (SELECT oid FROM pg_extension WHERE extname = 'sqafn'));
  -- Every name the database has besides the extension's, before this block adds any.
  taken text[] := ARRAY(SELECT DISTINCT proname::text FROM pg_proc WHERE oid <> ALL (own));
  home regnamespace := (SELECT extnamespace FROM pg_extension WHERE extname = 'sqafn');
  f record;
BEGIN
  FOR f IN
    SELECT v.*, CASE
             WHEN v.name = ANY (taken) OR v.name IN ('greatest', 'least') THEN 'sqafn'::regnamespace
             ELSE coalesce((SELECT min(p.pronamespace)::regnamespace FROM pg_proc p
                             WHERE p.oid = ANY (own) AND p.proname = v.name), home)
           END AS schema
      FROM (VALUES
      ('sqafn_version', '', 'text', 'sqafn_version', 'STABLE')
      ) AS v (name, args, result, symbol, volatility)
  LOOP
    EXECUTE format('CREATE FUNCTION %s.%I(%s) RETURNS %s AS %L, %L LANGUAGE C %s STRICT PARALLEL SAFE',
                   f.schema, f.name, f.args, f.result, 'MODULE_PATHNAME', f.symbol, f.volatility);
  END LOOP;
END
$sqafn$;

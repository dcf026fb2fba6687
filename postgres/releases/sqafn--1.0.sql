-- Generated from the library's entry-point list; do not edit.
\echo Use "CREATE EXTENSION sqafn" to load this file. \quit

-- Functions whose names PostgreSQL already has; call them qualified, sqafn.round(...).
CREATE SCHEMA sqafn;

GRANT USAGE ON SCHEMA sqafn TO PUBLIC;

CREATE FUNCTION @extschema@.sqafn_version() RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_version'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.acos(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_acos'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.asin(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_asin'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.atan(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_atan'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.atan2(double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_atan2'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.cos(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_cos'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.cosh(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_cosh'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.degrees(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_degrees'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.exp(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_exp'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.log(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_log'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.log10(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_log10'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.pi() RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_pi'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.power(double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_power_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.power_f(double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_power_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.power(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_power_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.power_i(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_power_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.radians(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_radians'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.sin(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_sin'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.sinh(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_sinh'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.sqrt(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_sqrt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.tan(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_tan'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.tanh(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_tanh'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.ceil(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_ceil_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ceil_d(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_ceil_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.ceil(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_ceil_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ceil_f(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_ceil_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.ceil(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_ceil_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ceil_i(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_ceil_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.floor(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_floor_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.floor_d(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_floor_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.floor(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_floor_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.floor_f(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_floor_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.floor(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_floor_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.floor_i(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_floor_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.sign(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_sign_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.sign_d(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_sign_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.sign(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_sign_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.sign_f(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_sign_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.sign(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_sign_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.sign_i(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_sign_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_round0_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_d(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_round0_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_round0_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_f(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_round0_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_round0_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_i(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_round0_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(numeric, integer) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_round_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_d(numeric, integer) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_round_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(double precision, integer) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_round_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_f(double precision, integer) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_round_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_round_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_i(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_round_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(numeric, integer, integer) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_round2_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_d(numeric, integer, integer) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_round2_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(double precision, integer, integer) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_round2_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_f(double precision, integer, integer) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_round2_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.round(integer, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_round2_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.round_i(integer, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_round2_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.trunc(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_trunc0_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.trunc_d(numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_trunc0_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.trunc(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_trunc0_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.trunc_f(double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_trunc0_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.trunc(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_trunc0_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.trunc_i(integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_trunc0_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.trunc(numeric, integer) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_trunc_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.trunc_d(numeric, integer) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_trunc_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.trunc(double precision, integer) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_trunc_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.trunc_f(double precision, integer) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_trunc_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.trunc(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_trunc_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.trunc_i(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_trunc_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_greatest_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_greatest_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_c(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_greatest_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_greatest_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_d(numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_greatest_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_greatest_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_dt(date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_greatest_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_greatest_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_f(double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_greatest_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_greatest_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_i(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_greatest_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_greatest_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_t(time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_greatest_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_c(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(numeric, numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_d(numeric, numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(date, date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_dt(date, date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(double precision, double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_f(double precision, double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(integer, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_i(integer, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.greatest(time, time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.greatest_t(time, time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_greatest2_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_least_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_least_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_c(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_least_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_least_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_d(numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_least_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_least_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_dt(date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_least_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_least_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_f(double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_least_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_least_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_i(integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_least_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_least_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_t(time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_least_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_least2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_least2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_c(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_least2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(numeric, numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_least2_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_d(numeric, numeric, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_least2_d'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(date, date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_least2_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_dt(date, date, date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_least2_dt'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(double precision, double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_least2_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_f(double precision, double precision, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_least2_f'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(integer, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_least2_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_i(integer, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_least2_i'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.least(time, time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_least2_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.least_t(time, time, time) RETURNS time
    AS 'MODULE_PATHNAME', 'sqafn_least2_t'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.century(date) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_century'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.dayname(date) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_dayname'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.dayofweek(date) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_dayofweek'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.dayofyear(date) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_dayofyear'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.half(date) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_half'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.half(date, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_half2'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.half(date, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_half3'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.last_day(date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_lastday'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.midnightseconds(time) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_midnightseconds'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.monthname(date) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_monthname'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.quarter(date) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_quarter'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.quarter(date, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_quarter2'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.quarter(date, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_quarter3'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.week(date) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_week'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.weekofmonth(date) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_weekofmonth'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.add_interval(text, bigint) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_addinterval'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.add_interval_ebcdik(bytea, bigint) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_addinterval_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.interval_datetimes(text, text) RETURNS bigint
    AS 'MODULE_PATHNAME', 'sqafn_intervaldatetimes'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.interval_datetimes_ebcdik(bytea, bytea) RETURNS bigint
    AS 'MODULE_PATHNAME', 'sqafn_intervaldatetimes_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.date_time(date, time) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_datetime'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.months_between(date, date) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_monthsbetween'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.years_between(date, date) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_yearsbetween'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.next_day(date, integer) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_nextday'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.roundmonth(date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_roundmonth'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.roundmonth(date, integer) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_roundmonth2'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.truncyear(date) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_truncyear'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.truncyear(date, integer) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_truncyear2'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.truncyear(date, integer, integer) RETURNS date
    AS 'MODULE_PATHNAME', 'sqafn_truncyear3'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.leftstr(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_leftstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.leftstr_c(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_leftstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.leftstr_c_utf16(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_leftstr_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.leftstr(text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_leftstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.leftstr_m(text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_leftstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.leftstr_n(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_leftstr_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rightstr(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rightstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rightstr_c(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rightstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rightstr_c_utf16(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rightstr_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rightstr(text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rightstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rightstr_m(text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rightstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rightstr_n(bytea, integer) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rightstr_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr(bytea, bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_c(bytea, bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_c_utf16(bytea, bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr(text, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_m(text, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_n(bytea, bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr(bytea, bytea, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_c(bytea, bytea, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_c_utf16(bytea, bytea, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr2_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr(text, text, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr2_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_m(text, text, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr2_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_n(bytea, bytea, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr2_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr(bytea, bytea, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr3_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_c(bytea, bytea, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr3_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_c_utf16(bytea, bytea, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr3_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr(text, text, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr3_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_m(text, text, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr3_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.posstr_n(bytea, bytea, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_posstr3_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.reversestr(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_reversestr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.reversestr_c(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_reversestr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.reversestr_c_utf16(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_reversestr_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.reversestr(text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_reversestr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.reversestr_m(text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_reversestr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.reversestr_n(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_reversestr_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.ltrim(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrim_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrim_c(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrim_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrim_c_utf16(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrim_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.ltrim(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_ltrim_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrim_m(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_ltrim_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrim_n(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrim_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.rtrim(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrim_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrim_c(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrim_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrim_c_utf16(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrim_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.rtrim(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rtrim_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrim_m(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rtrim_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrim_n(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrim_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrims(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrims_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrims_c(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrims_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrims_c_ebcdik(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrims_c_ebcdik'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrims_c_utf16(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrims_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrims(text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_ltrims_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrims_m(text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_ltrims_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrims_n(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrims_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrims(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrims_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrims_c(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrims_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrims_c_ebcdik(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrims_c_ebcdik'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrims_c_utf16(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrims_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrims(text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rtrims_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrims_m(text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rtrims_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrims_n(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrims_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrimstr(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrimstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrimstr_c(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrimstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrimstr(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_ltrimstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrimstr_m(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_ltrimstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.ltrimstr_n(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_ltrimstr_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrimstr(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrimstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrimstr_c(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrimstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrimstr(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rtrimstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrimstr_m(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_rtrimstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.rtrimstr_n(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_rtrimstr_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_c(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstr_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_c_utf16(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstr_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr(text, integer, integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_insertstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_m(text, integer, integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_insertstr_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_n(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstr_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_long(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstrlong_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_long_c(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstrlong_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_long_c_utf16(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstrlong_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_long(text, integer, integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_insertstrlong_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_long_m(text, integer, integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_insertstrlong_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.insertstr_long_n(bytea, integer, integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_insertstrlong_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.replace(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replaced_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_c(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replaced_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_c_utf16(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replaced_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.replace(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_replaced_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_m(text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_replaced_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_n(bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replaced_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.replace(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replace_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_c(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replace_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_c_utf16(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replace_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.replace(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_replace_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_m(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_replace_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_n(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replace_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_long(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replacelong_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_long_c(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replacelong_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_long_c_utf16(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replacelong_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_long(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_replacelong_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_long_m(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_replacelong_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.replace_long_n(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_replacelong_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_c(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_c_utf16(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transl_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_m(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transl_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_n(bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl(bytea, bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_c(bytea, bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl2_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_c_utf16(bytea, bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl2_c_utf16'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl(text, text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transl2_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_m(text, text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transl2_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_n(bytea, bytea, bytea, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_transl2_n'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_long(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transllong_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_long_m(text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transllong_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_long(text, text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transllong2_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.transl_long_m(text, text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_transllong2_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.isdigits(bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_isdigits_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.isdigits_c(bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_isdigits_c'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.isdigits_c_ebcdik(bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_isdigits_c_ebcdik'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.isdigits(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_isdigits_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.isdigits_m(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_isdigits_m'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.isdblbytes(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_isdblbytes'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.issinglebytes(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_issinglebytes'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.ascii(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_ascii'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION sqafn.chr(integer) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_chr'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit(numeric, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_numedit_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit_d(numeric, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_numedit_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit_d_ebcdik(numeric, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_numedit_d_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit(double precision, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_numedit_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit_f(double precision, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_numedit_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit_f_ebcdik(double precision, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_numedit_f_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit(integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_numedit_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit_i(integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'sqafn_numedit_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.numedit_i_ebcdik(integer, bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'sqafn_numedit_i_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum(text, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum_d(text, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_d'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum_d_ebcdik(bytea, numeric) RETURNS numeric
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_d_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum(text, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum_f(text, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_f'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum_f_ebcdik(bytea, double precision) RETURNS double precision
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_f_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum(text, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum_i(text, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_i'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION @extschema@.strtonum_i_ebcdik(bytea, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'sqafn_strtonum_i_ebcdik'
    LANGUAGE C STABLE STRICT PARALLEL SAFE;

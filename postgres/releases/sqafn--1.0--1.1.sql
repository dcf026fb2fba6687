-- sqafn 1.0 to 1.1, generated from the library's entry-point list by gen_sql.
\echo Use "ALTER EXTENSION sqafn UPDATE TO '1.1'" to load this file. \quit

-- Every user may call the functions in the schema sqafn (0.1 left it to its
-- owner); granting it again changes nothing.
GRANT USAGE ON SCHEMA sqafn TO PUBLIC;


-- A table sharded over two servers with postgres_fdw: hash partitions that
-- are foreign tables on the shards, the extension on all three servers and
-- named in the foreign servers' option extensions, so that its IMMUTABLE
-- functions are evaluated on the shards and its STABLE ones here.
\getenv socket SQAFN_SOCKET
\getenv shard1_port SQAFN_SHARD1_PORT
\getenv shard2_port SQAFN_SHARD2_PORT
\getenv coordinator_port SQAFN_COORDINATOR_PORT

-- On each shard, its part of the table, its columns declared as here.
\c postgres postgres :socket :shard1_port
CREATE DATABASE sqafn_shard;
\c sqafn_shard
CREATE EXTENSION sqafn;
CREATE TABLE sales_0 (customer integer, id integer, name text, amount numeric(9,2), sold date);
\c postgres postgres :socket :shard2_port
CREATE DATABASE sqafn_shard;
\c sqafn_shard
CREATE EXTENSION sqafn;
CREATE TABLE sales_1 (customer integer, id integer, name text, amount numeric(9,2), sold date);

\c sqafn_sharded postgres :socket :coordinator_port
SET datestyle = ISO;
-- The servers' socket directory differs from run to run: not echoed.
\set ECHO none
SELECT format('CREATE SERVER shard%s FOREIGN DATA WRAPPER postgres_fdw OPTIONS '
              '(host %L, port %L, dbname %L, extensions %L, async_capable %L, batch_size %L)',
              n, :'socket', port, 'sqafn_shard', 'sqafn', 'true', '1000')
  FROM (VALUES (1, :'shard1_port'), (2, :'shard2_port')) AS s(n, port) \gexec
\set ECHO all
CREATE USER MAPPING FOR postgres SERVER shard1 OPTIONS (user 'postgres');
CREATE USER MAPPING FOR postgres SERVER shard2 OPTIONS (user 'postgres');
CREATE TABLE sales (customer integer, id integer, name text, amount numeric(9,2), sold date)
  PARTITION BY HASH (customer);
CREATE FOREIGN TABLE sales_0 PARTITION OF sales FOR VALUES WITH (MODULUS 2, REMAINDER 0)
  SERVER shard1 OPTIONS (table_name 'sales_0');
CREATE FOREIGN TABLE sales_1 PARTITION OF sales FOR VALUES WITH (MODULUS 2, REMAINDER 1)
  SERVER shard2 OPTIONS (table_name 'sales_1');
-- The same rows on this server alone, for the answers to compare with.
CREATE TABLE sales_here (customer integer, id integer, name text, amount numeric(9,2), sold date);
INSERT INTO sales_here
  SELECT i % 97, i, 'customer ' || (i % 97) || ' order ' || i, (i % 1999) * 0.75, DATE '2000-01-01' + i % 3000
    FROM generate_series(1, 20000) AS i;
INSERT INTO sales SELECT * FROM sales_here;
SELECT tableoid::regclass AS partition, count(*) > 0 AS has_rows FROM sales GROUP BY 1 ORDER BY 1;
ANALYZE sales_here;
-- The coordinator's statistics of its foreign tables, which autovacuum never
-- gathers: ANALYZE of the partitioned table reads them from the shards.
ANALYZE sales;
-- Each shard aggregates its own customers.
SET enable_partitionwise_aggregate = on;

-- Where each part of a plan runs: the scans, what they filter here, and the
-- SQL they send to the shards.
CREATE FUNCTION plan_outline(query text) RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
  line text;
BEGIN
  FOR line IN EXECUTE 'EXPLAIN (VERBOSE, COSTS OFF) ' || query LOOP
    IF line ~ 'Foreign Scan|Relations:|Filter:|Remote SQL:' THEN
      RETURN NEXT trim(line);
    END IF;
  END LOOP;
END $$;

-- IMMUTABLE functions go to the shards: in WHERE and in aggregates.
CREATE TEMP VIEW shipped AS
  SELECT customer, count(*) AS orders, sum(posstr(name, 'order')) AS positions,
         max(reversestr(name)) AS last_reversed, min(last_day(sold)) AS first_month_end
    FROM sales WHERE leftstr(name, 11) = 'customer 42' GROUP BY customer;
SELECT plan_outline('SELECT * FROM shipped');
-- STABLE ones (a setting can change their result) stay on this server.
CREATE TEMP VIEW kept_here AS
  SELECT customer, count(*) AS orders, max(numedit(amount, '9,999.99')) AS widest
    FROM sales WHERE sqafn.ceil(amount) = 1000 AND leftstr(name, 9) = 'customer ' GROUP BY customer;
SELECT plan_outline('SELECT * FROM kept_here');
-- A STABLE call on an aggregate's result is computed here, once a group,
-- while the shards aggregate.
SELECT plan_outline($$SELECT customer, count(*), numedit(max(amount), '9,999.99') FROM sales
                        WHERE leftstr(name, 9) = 'customer ' GROUP BY customer$$);
-- A text comparison is sent only when its collation comes from a column of
-- the shards: leftstr(name, 11) = '...' is, but the text of DAYNAME comes from
-- a date, so its comparison stays here, with COLLATE "C" as well. A
-- comparison of numbers has no collation and is sent.
SELECT plan_outline($$SELECT customer, count(*) FROM sales WHERE dayname(sold) = 'Monday' GROUP BY customer$$);
SELECT plan_outline($$SELECT customer, count(*) FROM sales WHERE dayname(sold) = 'Monday' COLLATE "C" GROUP BY customer$$);
SELECT plan_outline($$SELECT customer, count(*) FROM sales WHERE dayofweek(sold) = 2 GROUP BY customer$$);
SELECT (SELECT count(*) FROM sales WHERE dayname(sold) = 'Monday') AS mondays,
       (SELECT count(*) FROM sales WHERE dayofweek(sold) = 2) AS day_2_of_the_week;
-- An aggregate not grouped by the partition key is computed here from every
-- matching row, for postgres_fdw sends no partial aggregate; grouped by the
-- partition key first, the shards aggregate and this server adds up.
CREATE TEMP VIEW whole AS
  SELECT count(*) AS orders, sum(posstr(name, 'order')) AS positions, max(reversestr(name)) AS last_reversed
    FROM sales WHERE leftstr(name, 9) = 'customer ';
CREATE TEMP VIEW regrouped AS
  SELECT sum(orders) AS orders, sum(positions) AS positions, max(last_reversed) AS last_reversed
    FROM (SELECT customer, count(*) AS orders, sum(posstr(name, 'order')) AS positions,
                 max(reversestr(name)) AS last_reversed
            FROM sales WHERE leftstr(name, 9) = 'customer ' GROUP BY customer) AS per_customer;
SELECT plan_outline('SELECT * FROM whole');
SELECT plan_outline('SELECT * FROM regrouped');

-- The answers are those of one server.
CREATE TEMP VIEW shipped_here AS
  SELECT customer, count(*) AS orders, sum(posstr(name, 'order')) AS positions,
         max(reversestr(name)) AS last_reversed, min(last_day(sold)) AS first_month_end
    FROM sales_here WHERE leftstr(name, 11) = 'customer 42' GROUP BY customer;
CREATE TEMP VIEW kept_here_alone AS
  SELECT customer, count(*) AS orders, max(numedit(amount, '9,999.99')) AS widest
    FROM sales_here WHERE sqafn.ceil(amount) = 1000 AND leftstr(name, 9) = 'customer ' GROUP BY customer;
SELECT * FROM shipped ORDER BY customer;
SELECT count(*) AS rows_that_differ
  FROM ((TABLE shipped EXCEPT TABLE shipped_here) UNION ALL (TABLE shipped_here EXCEPT TABLE shipped)) d;
SELECT * FROM kept_here ORDER BY customer LIMIT 3;
SELECT count(*) AS rows_that_differ
  FROM ((TABLE kept_here EXCEPT TABLE kept_here_alone) UNION ALL (TABLE kept_here_alone EXCEPT TABLE kept_here)) d;
SELECT * FROM whole;
SELECT count(*) AS rows_that_differ
  FROM ((TABLE whole EXCEPT TABLE regrouped) UNION ALL (TABLE regrouped EXCEPT TABLE whole)) d;
-- The coordinator's setting rules what is computed on it: i^3 overflows an
-- integer from i = 1291 on.
SET sqafn.overflow = 'null';
SELECT count(*) AS overflowed FROM sales WHERE sqafn.power(id, 3) IS NULL;
SELECT count(*) AS overflowed_alone FROM sales_here WHERE sqafn.power(id, 3) IS NULL;
RESET sqafn.overflow;
SELECT count(*) FROM sales WHERE sqafn.power(id, 3) IS NULL;

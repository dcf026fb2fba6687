-- Calls that meet in one plan, trigger or statement: a function with a
-- variable-length result (DAYNAME, MONTHNAME, NUMEDIT, the _long forms) and a
-- string function of fixed capacity, over several rows. Every row's answer is
-- the one the call gives alone.
SET datestyle = ISO;

SELECT dayname(d), leftstr(s, 20)
  FROM (VALUES (date '2024-03-09', 'abcdefghijklmnopqrstuvwxyz'),
               (date '2024-03-10', 'abcdefghijklmnopqrstuvwxyz'),
               (date '2024-03-11', 'abcdefghijklmnopqrstuvwxyz')) v(d, s);

-- Each variable-length result before each fixed-capacity string result, on
-- three rows; the expected column is the fixed one's call made alone.
CREATE TEMP TABLE words (n int, s text, d date, x numeric(7,2));
INSERT INTO words VALUES (1, '  Hello, world  ', '2024-01-31', 1234.5),
                         (2, 'abcdefghijklmnopqrstuvwxyz', '2024-02-29', -7.25),
                         (3, '日本語のテキスト　', '1999-12-31', 0);
SELECT n, monthname(d) AS monthname, rightstr(s, 5) AS rightstr, numedit(x, '9,999.99') AS numedit,
       reversestr(s) AS reversestr, dayname(d) AS dayname, transl(s, 'lo', 'LO') AS transl,
       numedit(x, 'E.2') AS exponent, ltrims(s) AS ltrims, rtrims(s) AS rtrims,
       replace_long(s, 'l', 'LL') AS replace_long, insertstr(s, 2, 0, '*') AS insertstr,
       sqafn.replace(s, 'o', '0') AS replace, sqafn.ltrim(s, ' H') AS ltrim,
       sqafn.greatest(s, 'b') AS greatest
  FROM words ORDER BY n;

-- A BEFORE INSERT trigger that calls both kinds, on every insert of one
-- transaction.
CREATE TABLE people (name text, born date, short_name text, born_on text);
CREATE FUNCTION people_fill() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.born_on := dayname(NEW.born);
  NEW.short_name := leftstr(NEW.name, 20);
  RETURN NEW;
END $$;
CREATE TRIGGER people_fill BEFORE INSERT ON people FOR EACH ROW EXECUTE FUNCTION people_fill();
BEGIN;
INSERT INTO people (name, born) VALUES ('Ada Augusta King, Countess of Lovelace', '1815-12-10');
INSERT INTO people (name, born) VALUES ('Charles Babbage', '1791-12-26');
INSERT INTO people (name, born) VALUES ('Grace Brewster Murray Hopper', '1906-12-09');
COMMIT;
SELECT * FROM people ORDER BY born;

-- A multi-row INSERT ... SELECT into a table with a generated column and an
-- expression index, and the index read back.
CREATE TABLE visits (s text, d date, day text GENERATED ALWAYS AS (dayname(d)) STORED);
CREATE INDEX visits_reversed ON visits ((reversestr(s)));
INSERT INTO visits (s, d)
  SELECT 'visitor ' || i, date '2024-03-01' + i FROM generate_series(1, 200) AS i;
SET enable_seqscan = off;
SELECT s, d, day FROM visits WHERE reversestr(s) = reversestr('visitor 42');
RESET enable_seqscan;
SELECT day, count(*) FROM visits GROUP BY day ORDER BY day;

-- An aggregate of a variable-length result beside a filter of a fixed one.
SELECT count(*), max(numedit((i % 1999) * 0.75, '99,999.99')) AS widest
  FROM generate_series(1, 2000) AS i
 WHERE leftstr('customer ' || (i % 97), 11) = 'customer 12';

DROP TABLE people, visits;
DROP FUNCTION people_fill();

-- A database whose tables, indexes, views and constraint use the extension's
-- functions, for the pg_dump / pg_restore round trip of run-combined. Each row
-- is inserted by a statement of its own; pg_restore loads a table with one
-- COPY and builds each index over all its rows, so there the calls of every
-- row meet in one plan: a result of variable length (DAYNAME, MONTHNAME, the
-- _long forms) before strings of a fixed capacity (LEFTSTR, RIGHTSTR, REPLACE).
CREATE EXTENSION sqafn;

CREATE TABLE people (
  id integer PRIMARY KEY,
  name text NOT NULL CHECK (rtrims(name) = name),
  born date,
  born_on text GENERATED ALWAYS AS (dayname(born)) STORED,
  born_in text GENERATED ALWAYS AS (monthname(born)) STORED,
  short_name text GENERATED ALWAYS AS (leftstr(name, 20)) STORED,
  marked text GENERATED ALWAYS AS (insertstr_long(name, 1, 0, '> ')) STORED,
  tail text GENERATED ALWAYS AS (rightstr(name, 12)) STORED
);
CREATE INDEX people_reversed ON people ((reversestr(name)));
CREATE INDEX people_month_name ON people ((monthname(born)), (leftstr(name, 20)));

CREATE TABLE items (
  id integer PRIMARY KEY,
  label text,
  code bytea,
  price numeric(9,2),
  shouted text GENERATED ALWAYS AS (transl_long(label, 'aeiou', 'AEIOU')) STORED,
  tag text GENERATED ALWAYS AS (sqafn.replace(label, ' ', ' _ ')) STORED,
  code_head bytea GENERATED ALWAYS AS (leftstr(code, 3)) STORED,
  dimes numeric GENERATED ALWAYS AS (sqafn.trunc(price, 1)) STORED
);
CREATE INDEX items_dashed ON items ((transl(label, ' ', '-')));

CREATE VIEW people_days AS
  SELECT id, dayname(born) AS day, numedit(id, '999') AS number, reversestr(name) AS reversed,
         sqafn.greatest(name, 'M') AS greatest
    FROM people;
CREATE VIEW item_prices AS
  SELECT id, numedit(price, '9,999,999.99') AS price, replace_long(label, 'a', 'aa') AS label,
         sqafn.ceil(price) AS ceiling, ltrimstr(label, 'fo') AS trimmed
    FROM items;

INSERT INTO people (id, name, born) VALUES (1, 'Ada Augusta King, Countess of Lovelace', '1815-12-10');
INSERT INTO people (id, name, born) VALUES (2, 'Charles Babbage', '1791-12-26');
INSERT INTO people (id, name, born) VALUES (3, 'Grace Brewster Murray Hopper', '1906-12-09');
INSERT INTO people (id, name, born) VALUES (4, 'Émilie du Châtelet', '1706-12-17');
INSERT INTO people (id, name, born) VALUES (5, 'Sofia Vasilyevna Kovalevskaya', '1850-01-15');
INSERT INTO people (id, name, born) VALUES (6, 'Alan Mathison Turing', '1912-06-23');
INSERT INTO people (id, name, born) VALUES (7, '関孝和 (Seki Takakazu)', '1642-03-05');
INSERT INTO people (id, name, born) VALUES (8, 'Katherine Johnson', NULL);

INSERT INTO items (id, label, code, price) VALUES (1, 'fountain pen', '\x464e5450454e'::bytea, 129.95);
INSERT INTO items (id, label, code, price) VALUES (2, 'mechanical pencil with eraser', '\x4d5043'::bytea, 7.50);
INSERT INTO items (id, label, code, price) VALUES (3, 'slide rule', '\x534c4944452d52554c45'::bytea, 1234567.89);
INSERT INTO items (id, label, code, price) VALUES (4, 'notebook, squared paper', NULL, 3.99);
INSERT INTO items (id, label, code, price) VALUES (5, 'abacus', '\x00ff10'::bytea, -0.05);
INSERT INTO items (id, label, code, price) VALUES (6, 'ink, blue-black, fifty millilitres', '\x494e4b'::bytea, 12.00);

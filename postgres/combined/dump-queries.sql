-- One query for each expression index of dump.sql, after the line naming the
-- index: run-combined checks that the restored database answers it through
-- that index, with the rows the original gives.
-- people_reversed
SELECT id, name FROM people WHERE reversestr(name) = reversestr('Charles Babbage');
-- people_month_name
SELECT id, name FROM people WHERE monthname(born) = 'December' AND leftstr(name, 20) = leftstr('Grace Brewster Murray Hopper', 20);
-- items_dashed
SELECT id, label FROM items WHERE transl(label, ' ', '-') = 'ink,-blue-black,-fifty-millilitres';

-- String functions. text is the database encoding and takes the multibyte
-- form; bytea takes the single-byte form; the national (_n), UTF-16
-- (_c_utf16) and EBCDIK forms are called by their suffixed names on bytea.
-- Brackets around results show their blanks.
SET datestyle = ISO;
SELECT leftstr('héllo', 2) AS left_m, rightstr('héllo', 4) AS right_m, leftstr('abc', 0) = '' AS left_empty,
       leftstr('abc', 5) AS left_beyond, rightstr('日本語', 9) AS right_beyond,
       leftstr('\x68656c6c6f'::bytea, 2) AS left_c, leftstr_n('\x30423044'::bytea, 1) AS left_n,
       leftstr_c_utf16('\x00410042'::bytea, 1) AS left_utf16;
-- A count beyond the column's largest length is an invalid argument.
SELECT leftstr('abc', 32768);
SELECT leftstr_c_utf16('\x4100'::bytea, 16384);
SELECT posstr('abcabc', 'bc') AS pos, posstr('abcabc', 'bc', 3) AS pos_from, posstr('abc', 'abcd') AS pos_none,
       posstr('abc', '') AS pos_empty, posstr('aaaa', 'aa', 1, 3) AS pos_third, posstr('aaaa', 'aa', 1, 4) AS pos_fourth,
       posstr('日本語日本', '本', 3) AS pos_m, posstr_n('\x304230443046'::bytea, '\x4430'::bytea) AS pos_n_straddle;
SELECT reversestr('ab日') AS reverse_m, reversestr('') = '' AS reverse_empty,
       reversestr('\x010203'::bytea) AS reverse_c;

-- Trimming.
SELECT '[' || ltrims('  x  ') || ']' AS ltrims, '[' || rtrims('  x  ') || ']' AS rtrims,
       '[' || ltrims('　 x') || ']' AS ltrims_ideographic, rtrims_c('\x782020'::bytea) AS rtrims_c,
       sqafn.ltrim('xxabc', 'x') AS ltrim, sqafn.rtrim('abcyy', 'y') AS rtrim, sqafn.rtrim('xぁyぁ', 'ぁ') AS rtrim_m,
       ltrimstr('ababx', 'ab') AS ltrimstr, rtrimstr('xabab', 'ab') AS rtrimstr, ltrimstr('ab', 'abc') AS ltrimstr_long;
SELECT sqafn.ltrim('\x2061'::bytea, '\x313233343536373839303132333435363738393031323334353637383930'::bytea) AS set_30;
SELECT sqafn.ltrim('\x2061'::bytea, '\x31323334353637383930313233343536373839303132333435363738393031'::bytea);

-- Insertion and replacement; the result's capacity is the column's largest length.
SELECT insertstr('abcdef', 3, 2, 'XY') AS ins, insertstr('abcdef', 3, 4, 'XY') AS ins_end,
       '[' || insertstr('abc', 6, 0, 'XY') || ']' AS ins_pad, insertstr('日本語', 2, 1, 'は') AS ins_m,
       insertstr_long('abc', 2, 0, '-') AS ins_long;
SELECT insertstr('abc', 0, 1, 'x');
SELECT insertstr('abc', 1, -1, 'x');
SELECT sqafn.replace('aaaaa', 'aa', 'b') AS repl, sqafn.replace('abcb', 'b') AS repl_delete,
       sqafn.replace('abc', '', 'x') AS repl_empty, sqafn.replace('日本語', '本', 'ほん') AS repl_m,
       sqafn.replace('\x616161'::bytea, '\x61'::bytea, '\x6262'::bytea) AS repl_c,
       length(replace_long(repeat('a', 16000), 'a', 'bb')) AS long_32000;
SELECT sqafn.replace('abc', repeat('x', 256), 'y');
SELECT sqafn.replace(repeat('a', 16384), 'a', 'bb');
SELECT replace_long(repeat('a', 16001), 'a', 'bb');

-- Translation; a shorter to-string is padded with blanks or the pad character.
SELECT transl('abc', 'ab', 'xy') AS transl, '[' || transl('abc', 'abc', 'x') || ']' AS transl_pad,
       transl('abc', 'abc', 'x', '*') AS transl_pad_char, transl('日本語', '本', 'ほ') AS transl_m,
       transl_long('abc', 'c', 'z') AS transl_long, transl('\x616263'::bytea, '\x61'::bytea, '\x7a'::bytea) AS transl_c;

-- Character tests and codes.
SELECT isdigits('12345') AS digits, isdigits('12a45') AS not_digits, isdblbytes('日本') AS dbl,
       isdblbytes('日x') AS not_dbl, issinglebytes('abc') AS single, issinglebytes('') AS single_empty,
       sqafn.ascii('A') AS ascii, sqafn.ascii('') IS NULL AS ascii_empty, sqafn.chr(66) AS chr,
       sqafn.chr(256) IS NULL AS chr_range, isdigits_c_ebcdik('\xf1f2'::bytea) AS digits_ebcdik;
-- CHR gives one byte; as text it must be a character of the database encoding.
SELECT sqafn.chr(200);

-- The national (two bytes a character, blank 30 00 with a UTF-8 server),
-- UTF-16 (high byte first) and EBCDIK (blank 40) forms.
SELECT reversestr_n('\x304230443046'::bytea) AS reverse_n, posstr_c_utf16('\x004100420043'::bytea, '\x0043'::bytea) AS pos_utf16,
       ltrims_c_utf16('\x300000200041'::bytea) AS ltrims_utf16, rtrims_c_ebcdik('\xc1404040'::bytea) AS rtrims_ebcdik,
       insertstr_n('\x30423044'::bytea, 4, 0, '\x3046'::bytea) AS insert_n_pad,
       transl_n('\x30423044'::bytea, '\x3042'::bytea, '\x3093'::bytea) AS transl_n,
       ltrims_n('\x30003042'::bytea) AS ltrims_n;

-- Values longer than the layout holds are refused, in any argument; long
-- values stored compressed are read whole.
SELECT leftstr(repeat('a', 32768), 1);
SELECT posstr('abc', repeat('b', 32768));
CREATE TEMP TABLE long_values (s text);
INSERT INTO long_values VALUES (repeat('ab', 16000)), (repeat('xy', 20000));
SELECT octet_length(s) AS bytes, leftstr(s, 3) AS left3, octet_length(reversestr(s)) AS reversed
  FROM long_values WHERE octet_length(s) <= 32767;
SELECT leftstr(s, 3) FROM long_values;

-- LEFTSTR, POSSTR and LTRIMS lay out only a leading part of a long value
-- where that part gives the answer: on values around the part's length, of
-- blanks, ideographic spaces and characters of 1 to 4 bytes, and on byte
-- strings that are no UTF-8, they give what left, strpos and ltrim give.
CREATE TEMP TABLE part_values AS
  SELECT repeat(blank, i % 70) || substr(repeat(piece, 400), 1, 40 + i * 7 % 300) AS s
    FROM generate_series(1, 400) AS i,
         (VALUES (' ', 'a日é😀x　'), ('　', 'xyzあ'), (' ', 'q')) AS k(blank, piece);
-- Values of 2 to 20 KB, stored compressed, which are expanded only as far as
-- the part reaches.
INSERT INTO part_values
  SELECT repeat(blank, i % 70) || substr(repeat(piece, 3000), 1, 700 + i * 13 % 5000)
    FROM generate_series(1, 60) AS i,
         (VALUES (' ', 'a日é😀x　'), ('　', 'xyzあ'), (' ', 'q')) AS k(blank, piece);
SELECT count(*) AS leftstr_differs FROM part_values, generate_series(0, 80, 7) AS n
 WHERE leftstr(s, n) <> left(s, n);
SELECT count(*) AS posstr_differs
  FROM part_values, (VALUES ('a'), ('日é'), ('x　'), ('xyzあ'), ('zz'), ('q')) AS t(needle)
 WHERE posstr(s, needle) <> strpos(s, needle);
SELECT count(*) AS ltrims_differs FROM part_values WHERE ltrims(s) <> ltrim(s, ' 　');
CREATE TEMP TABLE part_bytes AS
  SELECT decode(repeat('20', i % 70) || substr(repeat('ff80c341e3', 200), 1, 2 * (40 + i * 7 % 300)),
                'hex') AS b
    FROM generate_series(1, 400) AS i;
SELECT count(*) AS leftstr_c_differs FROM part_bytes, generate_series(0, 80, 7) AS n
 WHERE leftstr(b, n) <> substr(b, 1, n);
SELECT count(*) AS posstr_c_differs
  FROM part_bytes, (VALUES ('\x41e3'::bytea), ('\xc3'::bytea), ('\x7a7a'::bytea)) AS t(needle)
 WHERE posstr(b, needle) <> position(needle IN b);
SELECT count(*) AS ltrims_c_differs FROM part_bytes WHERE ltrims(b) <> ltrim(b, '\x20'::bytea);
-- Results of every length from 0 to 72 bytes, as bytea and as text: each
-- byte as the value has it, none after it.
CREATE TEMP TABLE short_values AS
  SELECT decode(repeat('20', i % 5) || substr(repeat('00ff80c341e320', 20), 1, 2 * i), 'hex') AS b,
         repeat(' ', i % 3) || substr(repeat('aé日😀 ', 30), 1, i) AS s
    FROM generate_series(0, 75) AS i;
SELECT count(*) AS short_bytea_differs FROM short_values, generate_series(0, 72) AS n
 WHERE leftstr(b, n) <> substr(b, 1, n) OR ltrims(b) <> ltrim(b, '\x20'::bytea);
SELECT count(*) AS short_text_differs FROM short_values, generate_series(0, 72) AS n
 WHERE leftstr(s, n) <> left(s, n) OR ltrims(s) <> ltrim(s, ' ');

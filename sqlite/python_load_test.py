#!/usr/bin/env python3
"""The extension from Python's sqlite3 module, as a Python program loads it.

Usage: python_load_test.py EXTENSION_FILE
"""
import sqlite3
import sys
import unittest

EXTENSION = sys.argv.pop(1)


def connect():
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    return db


def value(db, sql, *params):
    return db.execute(sql, params).fetchone()[0]


class PythonLoad(unittest.TestCase):
    def test_load_extension_registers_the_functions_beside_sqlites_own(self):
        db = connect()
        db.load_extension(EXTENSION)
        self.assertEqual(value(db, "SELECT LEFTSTR('héllo', 2)"), "hé")
        self.assertEqual(value(db, "SELECT sqafn_round('2.345', 2)"), "2.350")
        self.assertEqual(value(db, "SELECT round(3000000000)"), 3000000000.0)
        self.assertEqual(value(db, "SELECT replace('abcb', 'b', 'x')"), "axcx")

    def test_errors_name_the_function(self):
        db = connect()
        db.load_extension(EXTENSION)
        with self.assertRaisesRegex(sqlite3.OperationalError,
                                    r"^DAYNAME: argument 1 is not a date 'YYYY-MM-DD'$"):
            value(db, "SELECT DAYNAME(42)")
        with self.assertRaisesRegex(sqlite3.OperationalError, r"^Domain error in function ACOS$"):
            value(db, "SELECT sqafn_acos(2)")

    def test_loading_again_keeps_the_settings(self):
        db = connect()
        db.load_extension(EXTENSION)
        self.assertEqual(value(db, "SELECT sqafn_config('overflow', 'null')"), "null")
        db.load_extension(EXTENSION)
        value(db, "SELECT load_extension(?)", EXTENSION)
        self.assertEqual(value(db, "SELECT sqafn_config('overflow')"), "null")
        self.assertIsNone(value(db, "SELECT sqafn_exp(710)"))

    def test_the_plain_entry_point_is_refused_with_a_reason_inside_a_statement(self):
        db = connect()
        with self.assertRaisesRegex(sqlite3.OperationalError, "refuses while a statement runs"):
            value(db, "SELECT load_extension(?, 'sqlite3_sqafn_plain_init')", EXTENSION)
        self.assertEqual(value(db, "SELECT round(3000000000)"), 3000000000.0)


if __name__ == "__main__":
    unittest.main()

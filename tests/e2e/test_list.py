"""Whole runs compared byte for byte with the stream built from the door's rules."""

import os
import unittest

from door import (Board, END_LINE, HYPHENS, TITLE, cup, config_file, dorinfo, ending, log_lines,
                  mkcallers, row)

CLEAR = b"\x1b[2J"
HOME = cup(1, 1)

A = (b"Anna", b"Aachen", 1, 2, 1995, 3, 4)
B = (b"Bernd Br\x81ck", b"Bonn", 28, 11, 2003, 23, 59)
C = (b"C\x84sar", b"Celle", 5, 3, 1999, 9, 7)


def records(*callers, local=False):
    return b"".join(mkcallers.record(*caller, local=local) for caller in callers)


class WholeRuns(unittest.TestCase):
    def setUp(self):
        self.board = Board({"DORINFO1.DEF": dorinfo(speed="2400 BAUD,N,8,1")})
        self.addCleanup(self.board.remove)

    def run_door(self, code=0):
        result = self.board.run("DORINFO1.DEF")
        self.assertEqual(result.returncode, code, result.stdout[-80:])
        self.assertEqual(result.stderr, b"")
        return result.stdout

    def assertEnded(self):
        lines = log_lines(self.board.read("Ondravek.LOG"))
        self.assertEqual(lines[-2:], [END_LINE, HYPHENS])

    def test_no_files_at_all(self):
        self.assertEqual(self.run_door(), CLEAR + HOME + TITLE + ending())
        self.assertEqual(log_lines(self.board.read("Ondravek.LOG")),
                         [b"Logfile created.", b"\xaf" * 8 + b"\xae" * 8, b"HANS MUELLER(20)  startete Peltaris",
                          END_LINE, HYPHENS])

    def test_header_screen(self):
        self.board.write("ondravek.ans", b"\x1b[1;33mTOP\x1b[0m\r\nsecond\nthird\x1aSAUCE00")
        self.assertEqual(self.run_door(),
                         b"\x1b[1;33mTOP\x1b[0m\r\nsecond\r\nthird\r\n" + HOME + TITLE + ending())

    def test_three_records_default_configuration(self):
        self.board.write("Ondravek.CAL", records(A, B, C))
        self.assertEqual(self.run_door(),
                         CLEAR + HOME + TITLE + row(1, *B, baud=2400) + row(2, *C, baud=2400) + ending())
        self.assertEnded()

    def test_first_record_shown_two_entries(self):
        self.board.write("Ondravek.CAL", records(A, B, C))
        self.board.write("ONDRAVEK.CFG", config_file(ShowFirstRecord=1, EntryCount=2))
        cfg = dict(ShowFirstRecord=1, EntryCount=2)
        self.assertEqual(self.run_door(), CLEAR + HOME + TITLE + row(1, *A, baud=2400, cfg=cfg) +
                         row(2, *B, baud=2400, cfg=cfg) + ending(cfg))

    def test_empty_caller_file_is_deleted(self):
        self.board.write("Ondravek.CAL", b"")
        self.assertEqual(self.run_door(), CLEAR + HOME + TITLE + ending())
        self.assertFalse(self.board.exists("Ondravek.CAL"))

    def test_one_record_is_kept_and_shows_no_row(self):
        self.board.write("Ondravek.CAL", records(A))
        self.assertEqual(self.run_door(), CLEAR + HOME + TITLE + ending())
        self.assertEqual(self.board.read("Ondravek.CAL"), records(A))

    def test_trailing_partial_record(self):
        self.board.write("Ondravek.CAL", records(A, B) + b"x" * 100)
        self.board.write("ONDRAVEK.CFG", config_file(ShowFirstRecord=1))
        cfg = dict(ShowFirstRecord=1)
        out = self.run_door(code=100)
        self.assertEqual(out, CLEAR + HOME + TITLE + row(1, *A, baud=2400, cfg=cfg) +
                         row(2, *B, baud=2400, cfg=cfg) + b"Runtime error 100 at 0003:0020.\r\n")
        lines = log_lines(self.board.read("Ondravek.LOG"))
        self.assertEqual(lines[-1], b"HANS MUELLER(20)  startete Peltaris", "no end lines")

    def test_suffix_colours_and_columns(self):
        cfg = dict(ShowSuffix=1, NameFg=14, SuffixFg=75, SuffixBg=1, CityColumn=40, ExitFg=3,
                   ExitBg=4, ClearAtExit=0)
        self.board.write("ONDRAVEK.CFG", config_file(**cfg))
        self.board.write("Ondravek.CAL", mkcallers.record(b"x", b"x", 1, 1, 1990, 0, 0) +
                         mkcallers.record(b"Sue", b"Sale", 9, 9, 2009, 9, 9, suffix=42))
        self.assertEqual(self.run_door(), CLEAR + HOME + TITLE +
                         row(1, b"Sue", b"Sale", 9, 9, 2009, 9, 9, suffix=42, baud=2400, cfg=cfg) + ending(cfg))

    def test_local_logon(self):
        self.board.write("Ondravek.CAL", records(A, B, local=True))
        self.assertEqual(self.run_door(), CLEAR + HOME + TITLE + row(1, *B, local=True) + ending())

    def test_name_with_escape(self):
        bomb = b"Mal\x1b[2J\x1b[1;1H\x1bP\x07lory"
        self.board.write("Ondravek.CAL", records(A) + mkcallers.record(bomb, b"E\x1b[0mvil\x7f", 1, 1, 2001, 1, 1))
        out = self.run_door()
        self.assertEqual(out, CLEAR + HOME + TITLE + row(1, bomb, b"E\x1b[0mvil\x7f", 1, 1, 2001, 1, 1, baud=2400) +
                         ending())
        self.assertIn(b"Mal?[2J?[1;1H?P?lory", out)
        self.assertIn(b"E?[0mvil?", out)

    def test_first_row_250_with_ten_rows(self):
        cfg = dict(FirstRow=250, ShowFirstRecord=1)
        self.board.write("ONDRAVEK.CFG", config_file(**cfg))
        callers = [(b"N%d" % i, b"C%d" % i, i + 1, 1, 2000, 0, i) for i in range(10)]
        self.board.write("Ondravek.CAL", records(*callers))
        expected = CLEAR + HOME + TITLE + b"".join(row(i + 1, *callers[i], baud=2400, cfg=cfg) for i in range(10))
        out = self.run_door()
        self.assertEqual(out, expected + ending(cfg))
        for screen_row in (0, 1, 2, 3):
            self.assertIn(cup(screen_row, 4), out)

    def test_lf_only_files_of_linux_boards(self):
        self.board.write("DORINFO1.DEF", dorinfo(speed="19200 BAUD,N,8,1", eol=b"\n"))
        self.board.write("Ondravek.CFG", config_file(ClearAtExit=0).replace(b"\r\n", b"\n"))
        self.board.write("Ondravek.CAL", records(A, B))
        self.assertEqual(self.run_door(), CLEAR + HOME + TITLE + row(1, *B, baud=19200) +
                         ending(dict(ClearAtExit=0)))

    def test_key_wait_in_a_local_run_ends_with_a_key_or_the_end_of_input(self):
        self.board.write("ONDRAVEK.CFG", config_file(WaitForKey=1))
        read_end, write_end = os.pipe()
        os.write(write_end, b"k")
        result = self.board.run("DORINFO1.DEF", stdin=read_end, timeout=10)
        os.close(read_end)
        os.close(write_end)
        self.assertEqual(result.returncode, 0)
        result = self.board.run("DORINFO1.DEF", timeout=10)  # standard input at its end
        self.assertEqual(result.returncode, 0)
        self.assertEnded()


if __name__ == "__main__":
    unittest.main()

"""The usage screen and the runtime error line, from the built program."""

import os
import unittest

from door import Board, dorinfo

USAGE = ("Peltaris V1.3        Liste der letzten Anrufer\r\n"
         "\r\n"
         "Aufruf:  Peltaris.exe DOORINF%.DEF\r\n"
         "                      ^^^^^^^^^^^^\r\n"
         "                    Die Doorinfodatei für die\r\n"
         "                    Line, von der auch das\r\n"
         "                    Programm gestartet wurde.\r\n").encode("utf-8")


class UsageScreen(unittest.TestCase):
    def setUp(self):
        self.board = Board()
        self.addCleanup(self.board.remove)

    def assertUsage(self, *arguments):
        result = self.board.run(*arguments)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"", "nothing of the usage screen goes to standard output")
        self.assertEqual(result.stderr, USAGE)
        self.assertFalse(self.board.exists("Ondravek.LOG"), "no log is created")

    def test_usage_paths(self):
        self.assertUsage()
        self.assertUsage("MISSING.DEF")
        self.board.write("LOWER.DEF", dorinfo(port="com1"))
        self.assertUsage("LOWER.DEF")
        self.board.write("SHORT.DEF", b"B\r\nS\r\nO\r\n")
        self.assertUsage("SHORT.DEF")
        os.mkdir(os.path.join(self.board.path, "DIR.DEF"))
        self.assertUsage("DIR.DEF")
        self.assertUsage("x" * 300)

    def test_a_long_path_is_used_up_to_255_bytes(self):
        # A path of 255 bytes still works; the door's own names are not cut.
        folder = os.path.join(self.board.path, "d" * 100, "e" * 100)
        os.makedirs(folder)
        path = os.path.relpath(os.path.join(folder, "DORINFO1.DEF"), self.board.path)
        path = "./" * ((255 - len(path)) // 2) + path
        with open(os.path.join(self.board.path, path), "wb") as out:
            out.write(dorinfo())
        result = self.board.run(path, "SECOND-IGNORED")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")
        self.assertTrue(self.board.exists("Ondravek.LOG"))

    def test_unusable_log_shows_usage(self):
        self.board.write("DORINFO1.DEF", dorinfo())
        os.mkdir(os.path.join(self.board.path, "ONDRAVEK.LOG"))
        result = self.board.run("DORINFO1.DEF")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr, USAGE)

    def test_usage_on_a_terminal_clears_it_first(self):
        import pty
        import subprocess
        from door import BINARY
        master, slave = pty.openpty()
        process = subprocess.Popen([BINARY], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=slave, cwd=self.board.path)
        os.close(slave)
        out = b""
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
        process.wait(timeout=10)
        os.close(master)
        self.assertTrue(out.startswith(b"\x1b[H\x1b[2J"), out[:20])
        self.assertIn("für".encode("utf-8"), out)


class RuntimeError(unittest.TestCase):
    def setUp(self):
        self.board = Board({"DORINFO1.DEF": dorinfo()})
        self.addCleanup(self.board.remove)

    def test_a_read_error_ends_with_the_runtime_error_line(self):
        self.board.write("Ondravek.CAL", b"\0" * 100)
        result = self.board.run("DORINFO1.DEF")
        self.assertEqual(result.returncode, 100)
        self.assertTrue(result.stdout.endswith(b"Runtime error 100 at 0003:0020.\r\n"), result.stdout[-60:])
        log = self.board.read("Ondravek.LOG")
        self.assertIn(b"HANS MUELLER(20)  startete Peltaris\r\n", log)
        self.assertNotIn(b"beendete", log)

    def test_the_place_stays_from_run_to_run(self):
        self.board.write("Ondravek.CAL", b"\0" * 100)
        first = self.board.run("DORINFO1.DEF").stdout
        self.assertEqual(self.board.run("DORINFO1.DEF").stdout, first)


class BrokenStandardOutput(unittest.TestCase):
    """A run whose standard output cannot be written ends with an error number,
    never through a signal."""

    def setUp(self):
        self.board = Board({"DORINFO1.DEF": dorinfo()})
        self.addCleanup(self.board.remove)

    def test_dev_full(self):
        with open("/dev/full", "wb") as full:
            result = self.board.run("DORINFO1.DEF", stdout=full)
        self.assertEqual(result.returncode, 101)

    def test_closed_pipe(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        result = self.board.run("DORINFO1.DEF", stdout=write_end)
        os.close(write_end)
        self.assertEqual(result.returncode, 162)

    def test_closed_standard_output(self):
        import subprocess
        from door import BINARY
        result = subprocess.run(["sh", "-c", 'exec "$0" DORINFO1.DEF >&-', BINARY], cwd=self.board.path,
                                stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=20)
        self.assertEqual(result.returncode, 6)
        self.assertNotIn(b"Runtime", self.board.read("Ondravek.LOG"))


if __name__ == "__main__":
    unittest.main()

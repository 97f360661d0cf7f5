"""The log under concurrent runs, stops and damaged files; and the local
keyboard's terminal settings on every way out."""

import fcntl
import os
import pty
import re
import signal
import subprocess
import sys
import termios
import time
import unittest

from door import (BINARY, END_LINE, HYPHENS, START_TAIL, Board, config_file, dorinfo, log_lines, mkcallers)

STAMP = re.compile(rb"^[ 123]\d\.[ 1]\d\.\d\d [ 12]\d:[ 1-5]\d\.[ 1-5]\d : ")


class ConcurrentRuns(unittest.TestCase):
    def test_fifty_runs_at_once_on_one_log(self):
        board = Board({"DORINFO1.DEF": dorinfo(),
                       "Ondravek.CAL": b"".join(mkcallers.record(b"N", b"C", 1, 1, 2000, 0, 0) for _ in range(3))})
        self.addCleanup(board.remove)
        doors = [subprocess.Popen([BINARY, "DORINFO1.DEF"], cwd=board.path, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for _ in range(50)]
        codes = [door.wait(timeout=60) for door in doors]
        self.assertEqual(codes, [0] * 50)
        data = board.read("Ondravek.LOG")
        lines = data.split(b"\r\n")
        self.assertEqual(lines[-1], b"")
        for line in lines[:-1]:
            self.assertRegex(line, STAMP)
        texts = [line[20:] for line in lines[:-1]]
        self.assertEqual(texts[:2], [b"Logfile created.", b"\xaf" * 8 + b"\xae" * 8], "one header, first")
        self.assertEqual(texts.count(b"Logfile created."), 1)
        self.assertEqual(texts.count(b"HANS MUELLER(20)" + START_TAIL), 50)
        self.assertEqual(texts.count(END_LINE), 50)
        self.assertEqual(texts.count(HYPHENS), 50)
        self.assertEqual(len(texts), 152)


class LogFile(unittest.TestCase):
    def setUp(self):
        self.board = Board({"DORINFO1.DEF": dorinfo()})
        self.addCleanup(self.board.remove)

    def test_end_mark_cut_and_old_lines_kept(self):
        old = b"x" * 300 + b"\r\n" + b"\x1a" + b"y" * 200 + b"\r\nlast\r\n\x1ajunk"
        self.board.write("ondravek.log", old)
        self.assertEqual(self.board.run("DORINFO1.DEF").returncode, 0)
        data = self.board.read("ondravek.log")
        self.assertTrue(data.startswith(old[:-5]), "an end mark before the last 128 bytes stays")
        self.assertEqual(log_lines(data[len(old) - 5:]),
                         [b"HANS MUELLER(20)" + START_TAIL, END_LINE, HYPHENS])
        self.assertFalse(self.board.exists("Ondravek.LOG"), "the existing log is used, not a second one")

    @unittest.skipIf(os.geteuid() == 0, "root may write any file")
    def test_a_write_protected_log_is_left_alone(self):
        self.board.write("Ondravek.LOG", b"keep\r\n")
        os.chmod(os.path.join(self.board.path, "Ondravek.LOG"), 0o444)
        result = self.board.run("DORINFO1.DEF")
        self.assertEqual(result.returncode, 0)
        self.assertIn(b"Aufruf", result.stderr)
        self.assertEqual(self.board.read("Ondravek.LOG"), b"keep\r\n")


class Stops(unittest.TestCase):
    """A run stopped by a signal or by Ctrl-C on the local keyboard."""

    def setUp(self):
        self.board = Board({"DORINFO1.DEF": dorinfo(), "ONDRAVEK.CFG": config_file(WaitForKey=1)})
        self.addCleanup(self.board.remove)
        self.master, self.slave = pty.openpty()
        self.addCleanup(os.close, self.master)
        self.addCleanup(os.close, self.slave)
        self.before = termios.tcgetattr(self.slave)

    def start(self):
        def own_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        door = subprocess.Popen([BINARY, "DORINFO1.DEF"], cwd=self.board.path, stdin=self.slave,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=own_terminal)
        deadline = time.monotonic() + 5
        while termios.tcgetattr(self.slave)[3] & termios.ECHO and time.monotonic() < deadline:
            time.sleep(0.02)
        during = termios.tcgetattr(self.slave)
        self.assertFalse(during[3] & (termios.ECHO | termios.ICANON), "keys unechoed, one by one")
        self.assertTrue(during[3] & termios.ISIG, "Ctrl-C still stops the run")
        time.sleep(0.2)
        return door

    def assertStoppedCleanly(self, door):
        self.assertEqual(door.wait(timeout=5), 255)
        self.assertEqual(termios.tcgetattr(self.slave), self.before, "terminal settings restored")
        lines = log_lines(self.board.read("Ondravek.LOG"))
        self.assertEqual(lines[-1], b"HANS MUELLER(20)" + START_TAIL, "the start line is in the log")

    def test_ctrl_c_on_the_local_keyboard(self):
        door = self.start()
        os.write(self.master, b"\x03")
        self.assertStoppedCleanly(door)

    def test_sigterm_and_sighup(self):
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            door = self.start()
            door.send_signal(signal_number)
            self.assertStoppedCleanly(door)

    def test_a_door_in_the_background_leaves_the_terminal_alone(self):
        # The terminal belongs to a session whose foreground is another job.
        helper = (
            "import fcntl, os, subprocess, sys, termios\n"
            "os.setsid(); fcntl.ioctl(0, termios.TIOCSCTTY, 0)\n"
            "door = subprocess.Popen(sys.argv[1:], preexec_fn=lambda: os.setpgid(0, 0))\n"
            "sys.exit(door.wait(timeout=10))\n")
        result = subprocess.run([sys.executable, "-c", helper, BINARY, "DORINFO1.DEF"], cwd=self.board.path,
                                stdin=self.slave, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        self.assertEqual(result.returncode, 0, "neither stopped nor waiting for a key it cannot read")
        self.assertEqual(termios.tcgetattr(self.slave), self.before)
        self.assertEqual(log_lines(self.board.read("Ondravek.LOG"))[-1], HYPHENS)

    def test_a_key_ends_the_wait_and_restores_the_terminal(self):
        door = self.start()
        os.write(self.master, b"k")
        self.assertEqual(door.wait(timeout=5), 0)
        self.assertEqual(termios.tcgetattr(self.slave), self.before)


if __name__ == "__main__":
    unittest.main()

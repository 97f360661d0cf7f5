"""Remote runs: the serial line as a real pseudo-terminal, a board's socket
passed as a descriptor, or no device at all (a stdio door)."""

import os
import pty
import select
import socket
import subprocess
import termios
import threading
import time
import unittest

from door import (BINARY, END_LINE, HYPHENS, Board, config_file, dorinfo, log_lines, mkcallers)


class Reader(threading.Thread):
    """Drains a descriptor until it ends, so that the door never waits on it."""

    def __init__(self, fd):
        super().__init__(daemon=True)
        self.fd = fd
        self.data = b""
        self.start()

    def run(self):
        while True:
            try:
                ready, _, _ = select.select([self.fd], [], [], 0.1)
                if not ready:
                    if getattr(self, "stop", False):
                        return
                    continue
                chunk = os.read(self.fd, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.data += chunk


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


class PtyRuns(unittest.TestCase):
    def setUp(self):
        self.master, self.slave = pty.openpty()
        self.env = {"PELTARIS_COM1": os.ttyname(self.slave)}
        self.board = Board({
            "DORINFO1.DEF": dorinfo(port="COM1", speed="19200 BAUD,E,7,2"),
            "Ondravek.CAL": b"".join(mkcallers.record(b"Caller %d" % i, b"City \x81", 1, 2, 1999, 3, i)
                                     for i in range(5)),
            "ONDRavek.ANS": b"\x1b[1;36mHEADER\x1b[0m\n" + b"y" * 300 + b"\n",
        })
        self.addCleanup(self.board.remove)

    def tearDown(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def start(self, stdin):
        return subprocess.Popen([BINARY, "DORINFO1.DEF"], cwd=self.board.path, stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=dict(os.environ, **self.env))

    def test_the_port_receives_the_very_bytes_of_standard_output(self):
        reader = Reader(self.master)
        result = subprocess.run([BINARY, "DORINFO1.DEF"], cwd=self.board.path, stdin=subprocess.DEVNULL,
                                capture_output=True, env=dict(os.environ, **self.env), timeout=20)
        self.assertEqual(result.returncode, 0)
        time.sleep(0.2)
        reader.stop = True
        reader.join(5)
        self.assertGreater(len(result.stdout), 800)
        self.assertEqual(reader.data, result.stdout)
        self.assertIn(b"y" * 300 + b"\r\n", reader.data)

        settings = termios.tcgetattr(self.slave)
        self.assertEqual(settings[5], termios.B19200, "output speed")
        self.assertTrue(settings[2] & termios.CSTOPB, "two stop bits")
        self.assertFalse(settings[1] & termios.OPOST, "raw output")
        self.assertFalse(settings[3] & (termios.ICANON | termios.ECHO | termios.ISIG))

    def test_a_slow_line_loses_no_byte(self):
        # 64 KB of header screen fill the pty's buffer many times over; the
        # door waits for the line instead of dropping bytes.
        self.board.write("ONDRavek.ANS", b"".join(b"\x1b[1;3%dm" % (i % 8) + b"\xdb" * 70 + b"\r\n"
                                                  for i in range(850)))
        door = subprocess.Popen([BINARY, "DORINFO1.DEF"], cwd=self.board.path, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                env=dict(os.environ, **self.env))
        stdout = Reader(door.stdout.fileno())
        time.sleep(0.5)
        self.assertIsNone(door.poll(), "the door waits for the line")
        port = Reader(self.master)
        door.wait(timeout=20)
        stdout.join(5)
        time.sleep(0.2)
        port.stop = True
        port.join(5)
        door.stdout.close()
        self.assertEqual(door.returncode, 0)
        self.assertGreater(len(stdout.data), 65536)
        self.assertEqual(port.data, stdout.data)

    def test_a_key_from_the_caller_ends_the_wait(self):
        self.board.write("ONDRAVEK.CFG", config_file(WaitForKey=1))
        keyboard, keyboard_writer = os.pipe()  # a keyboard that never types
        self.addCleanup(os.close, keyboard_writer)
        reader = Reader(self.master)
        door = self.start(keyboard)
        os.close(keyboard)
        time.sleep(0.5)
        self.assertIsNone(door.poll(), "the door waits for a key")
        os.write(self.master, b"\r")
        door.wait(timeout=5)
        reader.stop = True
        self.assertEqual(door.returncode, 0)
        self.assertEqual(log_lines(self.board.read("Ondravek.LOG"))[-2:], [END_LINE, HYPHENS])

    def test_a_caller_who_hangs_up_frees_the_node(self):
        self.board.write("ONDRAVEK.CFG", config_file(WaitForKey=1))
        keyboard, keyboard_writer = os.pipe()
        self.addCleanup(os.close, keyboard_writer)
        reader = Reader(self.master)
        door = self.start(keyboard)
        os.close(keyboard)
        time.sleep(0.5)
        before = cpu_ticks(door.pid)
        time.sleep(1.0)
        self.assertLessEqual(cpu_ticks(door.pid) - before, 2, "a waiting door uses no processor time")
        reader.stop = True
        reader.join(5)
        os.close(self.master)
        os.close(self.slave)
        hung_up = time.monotonic()
        door.wait(timeout=5)
        self.assertLess(time.monotonic() - hung_up, 1.0)
        self.assertEqual(door.returncode, 0)
        self.assertEqual(log_lines(self.board.read("Ondravek.LOG"))[-2:], [END_LINE, HYPHENS])


class DescriptorRuns(unittest.TestCase):
    def setUp(self):
        self.board = Board({"DORINFO1.DEF": dorinfo(port="COM1", speed="38400 BAUD,N,8,1"),
                            "ONDRAVEK.CFG": config_file(WaitForKey=1)})
        self.addCleanup(self.board.remove)

    def test_a_socket_passed_by_the_board(self):
        door_end, caller_end = socket.socketpair()
        keyboard, keyboard_writer = os.pipe()
        door = subprocess.Popen([BINARY, "DORINFO1.DEF"], cwd=self.board.path, stdin=keyboard,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                pass_fds=[door_end.fileno()],
                                env=dict(os.environ, PELTARIS_COM1="fd:%d" % door_end.fileno()))
        door_end.close()
        os.close(keyboard)
        caller_end.settimeout(5)
        received = b""
        while not received.endswith(b"Anrufer  " + b" " * 21):
            received += caller_end.recv(4096)
        caller_end.close()  # the caller hangs up during the key wait
        out, _ = door.communicate(timeout=5)
        os.close(keyboard_writer)
        self.assertEqual(door.returncode, 0)
        self.assertTrue(out.startswith(received))

    def test_no_device_for_a_stdio_door(self):
        board = self.board
        read_end, write_end = os.pipe()
        door = subprocess.Popen([BINARY, "DORINFO1.DEF"], cwd=board.path, stdin=read_end,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=dict(os.environ, PELTARIS_COM1="none"))
        os.close(read_end)
        time.sleep(0.3)
        self.assertIsNone(door.poll(), "waits for the caller's key on standard input")
        os.write(write_end, b"x")
        out, err = door.communicate(timeout=5)
        os.close(write_end)
        self.assertEqual(door.returncode, 0)
        self.assertIn(b"Ondravek V1.3", out)


if __name__ == "__main__":
    unittest.main()

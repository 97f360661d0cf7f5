"""The example board on a real terminal emulator: tmux draws the door's
output on an 80 x 25 screen, and every item must stand at its configured
row and column in its configured colours."""

import os
import re
import shutil
import subprocess
import time
import unittest

from door import BINARY, SOURCE, Board, mkcallers

EXAMPLES = os.path.join(SOURCE, "examples")
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse_screen(text):
    """Rows of cells (character, foreground, background, bold) from capture-pane -e."""
    rows = []
    for line in text.split("\n")[:25]:
        fg, bg, bold = None, None, False
        cells = []
        position = 0
        for match in SGR.finditer(line):
            cells += [(ch, fg, bg, bold) for ch in line[position:match.start()]]
            position = match.end()
            for code in [int(p) if p else 0 for p in match.group(1).split(";")]:
                if code == 0:
                    fg, bg, bold = None, None, False
                elif code == 1:
                    bold = True
                elif 30 <= code <= 37:
                    fg = code - 30
                elif code == 39:
                    fg = None
                elif 40 <= code <= 47:
                    bg = code - 40
                elif code == 49:
                    bg = None
        cells += [(ch, fg, bg, bold) for ch in line[position:]]
        rows.append(cells)
    return rows


def read_config(path):
    values = []
    with open(path, "rb") as source:
        for line in source.read().splitlines():
            if line.strip() and not line.startswith(b";"):
                values.append(int(line))
    names = ["NumberColumn", "FirstRow", "NumberFg", "NameFg", "SuffixFg", "CityFg", "SpeedFg", "DateFg",
             "TimeFg", "ExitFg", "NumberBg", "NameBg", "SuffixBg", "CityBg", "SpeedBg", "DateBg", "TimeBg",
             "ExitBg", "NameColumn", "CityColumn", "SpeedColumn", "DateColumn", "EntryCount", "WaitForKey",
             "ReservedValue", "ShowSuffix", "ClearAtExit", "ShowFirstRecord"]
    return dict(zip(names, values))


@unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
class ExampleScreen(unittest.TestCase):
    def setUp(self):
        self.board = Board()
        self.addCleanup(self.board.remove)
        for name in os.listdir(EXAMPLES):
            shutil.copy(os.path.join(EXAMPLES, name), self.board.path)
        self.socket = "peltaris-test-%d" % os.getpid()
        self.addCleanup(subprocess.run, ["tmux", "-L", self.socket, "kill-server"], stderr=subprocess.DEVNULL)

    def capture(self, last_row, last_text):
        """The screen once last_text stands at the start of last_row (or after 10 s)."""
        command = "cd '%s' && '%s' DORINFO1.DEF | iconv -f CP437 -t UTF-8; sleep 60" % (self.board.path, BINARY)
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                        command], check=True)
        deadline = time.monotonic() + 10
        while True:
            text = subprocess.run(["tmux", "-L", self.socket, "capture-pane", "-p", "-e", "-N", "-t", "0"],
                                  check=True, capture_output=True).stdout.decode("utf-8")
            screen = parse_screen(text)
            row = "".join(cell[0] for cell in screen[last_row - 1]) if len(screen) >= last_row else ""
            if last_text in row or time.monotonic() > deadline:
                return screen
            time.sleep(0.05)

    def assertItem(self, screen, row, column, text, colour):
        """text at the 1-based row and column, every character in colour (fg, bg)."""
        fg, bg = colour
        cells = screen[row - 1][column - 1:column - 1 + len(text)]
        self.assertEqual("".join(cell[0] for cell in cells), text, "row %d column %d" % (row, column))
        for cell in cells:
            self.assertEqual((cell[1], cell[2], cell[3]), (fg % 10, bg, fg % 20 >= 10),
                             "colour of %r at row %d column %d" % (text, row, column))

    def test_title_bar_and_rows(self):
        c = read_config(os.path.join(EXAMPLES, "ONDRAVEK.CFG"))
        with open(os.path.join(EXAMPLES, "callers.txt"), encoding="utf-8") as source:
            callers = [line.split("|") for line in source if line.strip() and not line.startswith("#")]
        shown = callers[1:][:c["EntryCount"]] if c["ShowFirstRecord"] == 0 else callers[:c["EntryCount"]]
        with open(os.path.join(EXAMPLES, "DORINFO1.DEF"), "rb") as source:
            baud = int(source.read().split(b"\r\n")[4].split(b" ")[0])
        last_time = shown[-1][2].split()[1]
        screen = self.capture(c["FirstRow"] + len(shown) - 1, " " + last_time)

        title = " " * 21 + "Ondravek V1.3    Die letzten Anrufer  " + " " * 21
        self.assertEqual(len(screen[0]), 80)
        self.assertEqual("".join(cell[0] for cell in screen[0]), title)
        self.assertTrue(all(cell[1:] == (7, 1, False) for cell in screen[0]), "white on red")

        self.assertEqual(len(shown), 10)
        for entry, fields in enumerate(shown, 1):
            name, city, when, origin, suffix = (field.strip() for field in fields)
            row = c["FirstRow"] + entry - 1
            self.assertItem(screen, row, c["NumberColumn"], "%2d." % entry, (c["NumberFg"], c["NumberBg"]))
            self.assertItem(screen, row, c["NameColumn"], name, (c["NameFg"], c["NameBg"]))
            if c["ShowSuffix"] == 1:
                self.assertItem(screen, row, c["NameColumn"] + len(name), "(%s)" % suffix,
                                (c["SuffixFg"], c["SuffixBg"]))
            self.assertItem(screen, row, c["CityColumn"], city, (c["CityFg"], c["CityBg"]))
            speed = "LOCAL" if origin == "LOCAL" else "%5d" % baud
            self.assertItem(screen, row, c["SpeedColumn"], speed, (c["SpeedFg"], c["SpeedBg"]))
            date, time_of_day = when.split()
            day, month, year = date.split(".")
            self.assertItem(screen, row, c["DateColumn"], "%s.%s.%s" % (day, month, year[2:]),
                            (c["DateFg"], c["DateBg"]))
            self.assertItem(screen, row, c["DateColumn"] + 8, " " + time_of_day, (c["TimeFg"], c["TimeBg"]))

    def test_example_caller_file_is_built_from_its_list(self):
        with open(os.path.join(EXAMPLES, "callers.txt"), encoding="utf-8") as source:
            built = mkcallers.build(source)
        with open(os.path.join(EXAMPLES, "Ondravek.CAL"), "rb") as source:
            self.assertEqual(source.read(), built, "run tools/mkcallers.py examples/callers.txt examples/Ondravek.CAL")


if __name__ == "__main__":
    unittest.main()

"""Helpers of the end-to-end tests: scratch boards, runs of the built door,
and the byte stream a run must produce, built from the door's rules."""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("PELTARIS_SOURCE", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BINARY = os.environ.get("PELTARIS_BINARY", os.path.join(SOURCE, "build", "peltaris"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))

import mkcallers  # noqa: E402

ESC = b"\x1b"


def dorinfo(port="COM0", speed="0 BAUD,N,8,1", first="HANS", last="MUELLER", level="20",
            eol=b"\r\n", line13=None):
    lines = ["THE BOARD", "SYS", "OP", port, speed, "0", first, last, "BERLIN", "1", level, "60"]
    if line13 is not None:
        lines.append(line13)
    return b"".join(line.encode("cp437") + eol for line in lines)


def config(values):
    """A configuration file giving the first len(values) values."""
    return b"".join(b"%d\r\n" % value for value in values)


DEFAULTS = dict(NumberColumn=4, FirstRow=5, NumberFg=0, NameFg=0, SuffixFg=0, CityFg=0, SpeedFg=0,
                DateFg=0, TimeFg=0, ExitFg=7, NumberBg=7, NameBg=7, SuffixBg=7, CityBg=7, SpeedBg=7,
                DateBg=7, TimeBg=7, ExitBg=0, NameColumn=12, CityColumn=35, SpeedColumn=57,
                DateColumn=65, EntryCount=10, WaitForKey=0, ReservedValue=1, ShowSuffix=0,
                ClearAtExit=1, ShowFirstRecord=0)
ORDER = list(DEFAULTS)


def config_file(**changes):
    """A configuration file of all 28 values, with comments, defaults changed."""
    values = dict(DEFAULTS, **changes)
    out = b"; made by the tests\r\n"
    for name in ORDER:
        out += b"; %s\r\n%d\r\n" % (name.encode(), values[name])
    return out


class Board:
    """A scratch board directory."""

    def __init__(self, files=None):
        self.path = tempfile.mkdtemp(prefix="peltaris-e2e-")
        for name, data in (files or {}).items():
            self.write(name, data)

    def write(self, name, data):
        with open(os.path.join(self.path, name), "wb") as out:
            out.write(data)

    def read(self, name):
        with open(os.path.join(self.path, name), "rb") as source:
            return source.read()

    def exists(self, name):
        return os.path.exists(os.path.join(self.path, name))

    def run(self, *arguments, stdin=subprocess.DEVNULL, env=None, timeout=20, stdout=subprocess.PIPE):
        environment = dict(os.environ)
        environment.update(env or {})
        return subprocess.run([BINARY, *arguments], cwd=self.path, stdin=stdin, stdout=stdout,
                              stderr=subprocess.PIPE, env=environment, timeout=timeout)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


# The stream the door sends, built from its rules.

def cup(row, column):
    return ESC + b"[%d;%dH" % (row & 0xFF, column & 0xFF)


def sgr(fg, bg):
    attributes = b""
    if fg >= 40:
        fg -= 40
        attributes += b"5;"
    if fg >= 20:
        fg -= 20
        attributes += b"4;"
    if fg >= 10:
        fg -= 10
        attributes += b"1;"
    return ESC + b"[0;" + attributes + b"3" + bytes([48 + fg]) + b";4" + bytes([(48 + bg) & 0xFF]) + b"m"


TITLE = ESC + b"[37;41m" + b" " * 21 + b"Ondravek V1.3    Die letzten Anrufer  " + b" " * 21


def safe(text):
    return bytes(b if 32 <= b != 127 else ord("?") for b in text)


def row(entry, name, city, day, month, year, hour, minute, local=False, suffix=0, baud=0, cfg=None):
    c = dict(DEFAULTS, **(cfg or {}))
    r = (c["FirstRow"] + entry - 1) & 0xFF
    out = cup(r, c["NumberColumn"]) + sgr(c["NumberFg"], c["NumberBg"]) + b"%2d." % entry
    out += cup(r, c["NameColumn"]) + sgr(c["NameFg"], c["NameBg"]) + safe(name)
    if c["ShowSuffix"] == 1:
        out += sgr(c["SuffixFg"], c["SuffixBg"]) + b"(%d)" % suffix
    out += cup(r, c["CityColumn"]) + sgr(c["CityFg"], c["CityBg"]) + safe(city)
    speed = b"LOCAL" if local else b"%5d" % baud
    out += cup(r, c["SpeedColumn"]) + sgr(c["SpeedFg"], c["SpeedBg"]) + speed
    out += cup(r, c["DateColumn"]) + sgr(c["DateFg"], c["DateBg"])
    out += b"%02d.%02d.%s" % (day, month, (b"%d" % year)[2:4])
    out += sgr(c["TimeFg"], c["TimeBg"]) + b" %02d:%02d" % (hour, minute)
    return out


def ending(cfg=None):
    c = dict(DEFAULTS, **(cfg or {}))
    out = sgr(c["ExitFg"], c["ExitBg"])
    if c["ClearAtExit"] != 0:
        out += ESC + b"[2J"
    return out


def log_lines(data):
    """The lines of a log without their 20-byte time stamps."""
    lines = data.split(b"\r\n")
    assert lines[-1] == b"", "the log ends with CR LF"
    return [line[20:] for line in lines[:-1]]


START_TAIL = b"  startete Peltaris"
END_LINE = b" User beendete das Programm (kein Fehler)"
HYPHENS = b"-" * 48

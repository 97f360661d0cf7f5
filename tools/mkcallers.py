#!/usr/bin/env python3
"""Makes a caller file (Ondravek.CAL) from a readable list of callers.

Each line of the list is one call, fields separated by "|":

    name | city | DD.MM.YYYY HH:MM | LOCAL or LINE | suffix number

The last two fields may be left out (LINE, 0). Text is UTF-8 and is stored
as code page 437; \\xHH stands for one raw byte (\\x1b for ESC). Empty lines
and lines starting with "#" are skipped.

    tools/mkcallers.py callers.txt Ondravek.CAL
"""

import re
import struct
import sys

RECORD_SIZE = 530
_ESCAPE = re.compile(r"\\x([0-9A-Fa-f]{2})")


def encode_text(text):
    """Code page 437 bytes of text, with \\xHH escapes as raw bytes."""
    out = bytearray()
    position = 0
    for match in _ESCAPE.finditer(text):
        out += text[position:match.start()].encode("cp437")
        out.append(int(match.group(1), 16))
        position = match.end()
    out += text[position:].encode("cp437")
    return bytes(out)


def short_text(data):
    """A length byte and 255 bytes of room."""
    if len(data) > 255:
        raise ValueError("text longer than 255 bytes: %r" % data[:20])
    return bytes([len(data)]) + data + bytes(255 - len(data))


def record(name, city, day, month, year, hour, minute, local=False, suffix=0):
    """One 530-byte caller record; name and city as bytes or str."""
    if isinstance(name, str):
        name = encode_text(name)
    if isinstance(city, str):
        city = encode_text(city)
    data = (short_text(name) + short_text(city) + bytes([suffix, 1 if local else 0]) + bytes(4) +
            struct.pack("<5H", day, month, year, hour, minute) + bytes(2))
    assert len(data) == RECORD_SIZE
    return data


def parse_line(line):
    fields = [field.strip() for field in line.split("|")]
    if len(fields) < 3:
        raise ValueError("need at least name, city and date: %r" % line)
    when = re.fullmatch(r"(\d+)\.(\d+)\.(\d+) (\d+):(\d+)", fields[2])
    if not when:
        raise ValueError("date must be DD.MM.YYYY HH:MM: %r" % fields[2])
    day, month, year, hour, minute = (int(part) for part in when.groups())
    origin = fields[3].upper() if len(fields) > 3 and fields[3] else "LINE"
    if origin not in ("LOCAL", "LINE"):
        raise ValueError("origin must be LOCAL or LINE: %r" % fields[3])
    suffix = int(fields[4]) if len(fields) > 4 and fields[4] else 0
    return record(fields[0], fields[1], day, month, year, hour, minute, origin == "LOCAL", suffix)


def build(lines):
    out = bytearray()
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r\n")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        try:
            out += parse_line(line)
        except ValueError as error:
            raise SystemExit("line %d: %s" % (number, error))
    return bytes(out)


def main(arguments):
    if len(arguments) != 2:
        raise SystemExit(__doc__)
    with open(arguments[0], encoding="utf-8") as source:
        data = build(source)
    with open(arguments[1], "wb") as target:
        target.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
"""Makes every file system call of a complete run fail in turn, one at a time,
with strace's fault injection, and checks how each run ends.

    tools/fault-inject.py [--binary build/peltaris] [--errnos ENOENT,EACCES,EIO,ENOSPC] [--table]

Two boards are run: "full" (an existing log with a trailing Ctrl-Z, a
configuration, a header screen and a caller file of three records under a
lower-case name) and "fresh" (no log, an empty caller file, nothing else).
The keyboard is a pseudo-terminal, standard output a pipe. For every injected failure the run must
end by exit, never by a signal or a hang; end normally (the silent fallback)
or with the "Runtime error" line whose number is the exit code; restore the
keyboard's terminal settings; leave the caller file as it was (except the
deletion of an empty one); and keep every line the log held before the run.
Prints a table of the outcomes and exits 1 on any violation.
"""

import argparse
import collections
import concurrent.futures
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import termios

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import mkcallers  # noqa: E402

SYSCALLS = ["openat", "read", "write", "close", "newfstatat", "pread64", "ftruncate", "unlink", "linkat",
            "getdents64", "lseek"]
ERRNO = {"ENOENT": 2, "EACCES": 5, "EIO": None, "ENOSPC": 101}
RUNTIME = re.compile(rb"Runtime error (\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n$")

OLD_LOG = b" 1. 1.99  0: 0. 0 : an old line\r\n 1. 1.99  0: 0. 1 : another\r\n\x1a"


def boards():
    dorinfo = b"BOARD\r\nSYS\r\nOP\r\nCOM0\r\n2400 BAUD,N,8,1\r\n0\r\nHANS\r\nMUELLER\r\nX\r\n1\r\n20\r\n60\r\n"
    records = b"".join(mkcallers.record(b"Caller %d" % i, b"City", 1, 2, 1999, 3, i) for i in range(3))
    return {
        "full": {"DORINFO1.DEF": dorinfo, "Ondravek.LOG": OLD_LOG, "ONDRAVEK.CFG": b"4\r\n5\r\n",
                 "ONDRavek.ANS": b"\x1b[1mHEAD\x1b[0m\r\n" + b"z" * 300 + b"\n", "ondravek.cal": records},
        "fresh": {"DORINFO1.DEF": dorinfo, "Ondravek.CAL": b""},
    }


def strace_trace(binary, board):
    """Every traced call of a clean run, in order, as (syscall, path-or-fd text)."""
    directory = make_board(board)
    try:
        trace = os.path.join(directory, "..trace")
        master, slave = pty.openpty()
        subprocess.run(["strace", "-qq", "-o", trace, "-e", "trace=" + ",".join(SYSCALLS + ["rt_sigaction"]),
                        binary, "DORINFO1.DEF"], cwd=directory, stdin=slave,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True, timeout=30)
        os.close(master)
        os.close(slave)
        with open(trace) as source:
            return [line.split("(", 1)[0] for line in source if "(" in line]
    finally:
        shutil.rmtree(directory)


def injection_points(binary, board):
    """(syscall, call number) of every call the door itself makes."""
    calls = strace_trace(binary, board)
    start = next(i for i, name in enumerate(calls) if name == "rt_sigaction")
    before = collections.Counter(calls[:start])
    after = collections.Counter(name for name in calls[start:] if name in SYSCALLS)
    return [(name, before[name] + n) for name in SYSCALLS for n in range(1, after[name] + 1)]


def make_board(files):
    directory = tempfile.mkdtemp(prefix="peltaris-faults-")
    for name, data in files.items():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)
    return directory


def run_case(binary, board_name, files, syscall, number, errno_name):
    directory = make_board(files)
    master, slave = pty.openpty()
    try:
        settings_before = termios.tcgetattr(slave)
        try:
            result = subprocess.run(
                ["strace", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall,
                 "-e", "inject=%s:error=%s:when=%d" % (syscall, errno_name, number), binary, "DORINFO1.DEF"],
                cwd=directory, stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        except subprocess.TimeoutExpired:
            return "hang", ["the run did not end"]
        code = result.returncode
        out = result.stdout
        problems = []
        if code < 0:
            problems.append("killed by signal %d" % -code)
        if termios.tcgetattr(slave) != settings_before:
            problems.append("terminal settings not restored")
        caller = "ondravek.cal" if "ondravek.cal" in files else "Ondravek.CAL"
        before = files.get(caller)
        after_exists = os.path.exists(os.path.join(directory, caller))
        if after_exists:
            with open(os.path.join(directory, caller), "rb") as source:
                if source.read() != before:
                    problems.append("caller file changed")
        elif before != b"":
            problems.append("caller file deleted")
        log_path = os.path.join(directory, "Ondravek.LOG")
        if "Ondravek.LOG" in files:
            kept = files["Ondravek.LOG"].split(b"\x1a")[0]
            with open(log_path, "rb") as source:
                if not source.read().startswith(kept):
                    problems.append("log lost lines it held")
        if code == 0:
            outcome = "exit 0"
        elif code > 0:
            match = RUNTIME.search(out)
            if match and int(match.group(1)) == code:
                outcome = "runtime error %d" % code
            elif match is None and syscall == "write":
                outcome = "exit %d, error line unwritable" % code
            else:
                outcome = "exit %d" % code
                problems.append("exit %d without its runtime error line" % code)
        else:
            outcome = "signal"
        return outcome, problems
    finally:
        os.close(master)
        os.close(slave)
        shutil.rmtree(directory, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "peltaris"))
    parser.add_argument("--errnos", default="ENOENT,EACCES,EIO,ENOSPC")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    arguments = parser.parse_args()
    errnos = arguments.errnos.split(",")

    table = collections.defaultdict(collections.Counter)
    violations = []
    cases = 0
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        futures = {}
        for board_name, files in boards().items():
            for syscall, number in injection_points(arguments.binary, files):
                for errno_name in errnos:
                    future = pool.submit(run_case, arguments.binary, board_name, files, syscall, number, errno_name)
                    futures[future] = (board_name, syscall, number, errno_name)
        for future in concurrent.futures.as_completed(futures):
            board_name, syscall, number, errno_name = futures[future]
            outcome, problems = future.result()
            cases += 1
            table[(board_name, syscall, errno_name)][outcome] += 1
            for problem in problems:
                violations.append("%s %s#%d %s: %s" % (board_name, syscall, number, errno_name, problem))

    print("| board | call | calls | outcome of each failed call (%s) |" % ", ".join(errnos))
    print("|---|---|---|---|")
    for board_name, syscall in sorted({key[:2] for key in table}):
        merged = collections.Counter()
        numbers = collections.defaultdict(list)
        for errno_name in errnos:
            for outcome, count in table[(board_name, syscall, errno_name)].items():
                kind = re.sub(r"\d+", "N", outcome)
                merged[kind] += count
                number = re.search(r"\d+", outcome)
                if number and number.group() not in numbers[kind]:
                    numbers[kind].append(number.group())
        calls = sum(merged.values()) // len(errnos)
        parts = []
        for kind, count in sorted(merged.items()):
            label = kind.replace("N", "/".join(numbers[kind])) if numbers[kind] else kind
            parts.append("%s: %d" % (label, count // len(errnos)))
        print("| %s | %s | %d | %s |" % (board_name, syscall, calls, ", ".join(parts)))
    print()
    print("%d runs, %d violations" % (cases, len(violations)))
    for violation in sorted(violations)[:50]:
        print("  " + violation)
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Runs a Windows console program under Wine at a terminal of its own and
types at it, as a user at a console window does.

    type_at_console.py FOLDER END PROGRAM [ARGUMENT...]

starts PROGRAM in FOLDER on a new pseudo-terminal (Wine makes it the
program's console), waits for its first words, types "Dupont;Hélène" and
Enter, then ends the list with END: "ctrl-z" (Ctrl+Z then Enter) or
"ctrl-c". It prints what the console showed, then a last line with the
program's exit status and the seconds from END typed to the program's end;
it kills the program after 20 s.
"""

import os
import pty
import select
import signal
import sys
import termios
import time


def read_for(terminal, seconds, shown, until=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and (until is None or until not in shown):
        ready, _, _ = select.select([terminal], [], [], 0.05)
        if not ready:
            continue
        try:
            data = os.read(terminal, 4096)
        except OSError:  # the program ended and closed the terminal
            return shown
        if not data:
            return shown
        shown += data
    return shown


def main():
    folder, end, *command = sys.argv[1:]
    child, terminal = pty.fork()
    if child == 0:
        os.chdir(folder)
        os.execvp("wine", ["wine"] + command)
    if end == "ctrl-z":
        # The terminal would stop the program for Ctrl+Z: it goes to the console as a key.
        attributes = termios.tcgetattr(terminal)
        attributes[3] &= ~termios.ISIG
        termios.tcsetattr(terminal, termios.TCSANOW, attributes)
    shown = read_for(terminal, 20, b"", until=b"abandonne")
    os.write(terminal, "Dupont;Hélène\r".encode())
    shown = read_for(terminal, 1, shown)
    os.write(terminal, b"\x1a\r" if end == "ctrl-z" else b"\x03")
    typed = time.monotonic()
    status = None
    while status is None and time.monotonic() - typed < 20:
        shown = read_for(terminal, 0.05, shown)
        ended, code = os.waitpid(child, os.WNOHANG)
        if ended:
            status = os.waitstatus_to_exitcode(code)
    seconds = time.monotonic() - typed
    if status is None:
        os.kill(child, signal.SIGKILL)
        os.waitpid(child, 0)
    sys.stdout.write(shown.decode("utf-8", "replace"))
    print("\nstatus=%s seconds=%.1f" % (status, seconds))


if __name__ == "__main__":
    main()

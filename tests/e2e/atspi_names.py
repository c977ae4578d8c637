#!/usr/bin/python3
"""What a screen reader reads of a running game of Parvona: the name of each
object under its window, one a line as "role: name", in the order of the
tree, once its 24 tiles are there.

Usage: atspi_names.py PID   (the program's process id). Exits 1 with a
message on stderr when the window is not found within 30 seconds."""

import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402,F401

from atspi_client import Failure, children, find_window, wait_for  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)


def below(accessible):
    for child in children(accessible):
        if child is None:
            continue
        yield child
        yield from below(child)


def main():
    pid = int(sys.argv[1])
    try:
        window = wait_for(lambda: find_window(pid), 30, "the game's window on the accessibility bus")
        found = wait_for(lambda: (lambda all: all if len(all) > 24 else None)(list(below(window))), 10,
                         "the window's objects")
    except Failure as failure:
        print(failure, file=sys.stderr)
        return 1
    for accessible in found:
        print(f"{accessible.get_role_name()}: {accessible.get_name()}", flush=True)
    return 0


sys.exit(main())

#!/usr/bin/python3
"""What a screen reader reads of a running game of Parvona: the name of each
of its windows and of each object under them, one a line as "role: name", in
the order of the tree, once the game's window has its 24 tiles (and, with
--windows N, once there are N windows, the run-time error box among them).

Usage: atspi_names.py PID [--windows N]   (the program's process id). Exits
1 with a message on stderr when they are not there within 30 seconds."""

import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_client import Failure, children, find_window, wait_for  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)


def below(accessible):
    for child in children(accessible):
        if child is None:
            continue
        yield child
        yield from below(child)


def windows(pid):
    for app in children(Atspi.get_desktop(0)):
        if app is not None and app.get_process_id() == pid:
            return [w for w in children(app) if w is not None]
    return []


def main():
    pid = int(sys.argv[1])
    wanted = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[2] == "--windows" else 1
    try:
        window = wait_for(lambda: find_window(pid), 30, "the game's window on the accessibility bus")
        wait_for(lambda: len(list(below(window))) > 24, 10, "the window's objects")
        found = wait_for(lambda: (lambda all: all if len(all) >= wanted else None)(windows(pid)), 30,
                         f"{wanted} windows")
    except Failure as failure:
        print(failure, file=sys.stderr)
        return 1
    for each in found:
        print(f"{each.get_role_name()}: {each.get_name()}")
        for accessible in below(each):
            print(f"{accessible.get_role_name()}: {accessible.get_name()}")
    return 0


sys.exit(main())

#!/usr/bin/python3
"""A screen reader's status command, as Orca's is: libatspi keeps the names
it has read (its cache, as a screen reader has it) and updates them from the
name-change events it listens to. It reads the window's status bar, lets
the clock run for a few seconds while it listens, and reads it again: the
second reading must be the status as it is then, not the first one kept.

Usage: status_reader.py PID   (the program's process id). Prints both
readings, one a line; exits 0 when the second differs from the first and
tells the seconds left."""

import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from atspi_client import Failure, children, wait_for  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

pid = int(sys.argv[1])


def window():
    for app in children(Atspi.get_desktop(0)):
        if app is not None and app.get_process_id() == pid:
            for w in children(app):
                if w is not None and w.get_name() == "Parvona":
                    return w
    return None


def status_bar(accessible, depth=0):
    if accessible is None or depth > 6:
        return None
    if accessible.get_role() == Atspi.Role.STATUS_BAR:
        return accessible
    for child in children(accessible):
        found = status_bar(child, depth + 1)
        if found is not None:
            return found
    return None


def main():
    listener = Atspi.EventListener.new(lambda event: None)
    listener.register("object:property-change:accessible-name")
    readings = []
    failed = []

    # Inside libatspi's own main loop, as Orca runs, where it keeps what it
    # has read.
    def first():
        try:
            bar = wait_for(lambda: status_bar(window()), 20, "the window's status bar")
        except Failure as e:
            failed.append(str(e))
            Atspi.event_quit()
            return False
        readings.append(bar.get_name())
        GLib.timeout_add(3500, lambda: second(bar))
        return False

    def second(bar):
        readings.append(bar.get_name())
        Atspi.event_quit()
        return False

    GLib.idle_add(first)
    Atspi.event_main()
    if failed:
        print(failed[0], file=sys.stderr)
        return 1
    for reading in readings:
        print(reading)
    return 0 if readings[1] != readings[0] and "seconds left" in readings[1] else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A screen reader joining a running game of Parvona, as Orca does: it
listens for notices being shown, and once it has heard the game's opening it
registers one more listener, as a screen reader settling in does. Then it
listens for a while longer. It starts listening once the game is on the
accessibility bus: the toolkit learns of the listeners registered before
it joined the bus only from those registered after.

Usage: opening_listener.py PID SECONDS   (the program's process id; how long
to listen after the opening).
Prints each opening it heard, one line each, and exits 0; exits 1 with a
message on stderr when no opening came within 30 seconds."""

import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from atspi_client import Failure, find_window, wait_for  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

# Before the game's first second, and once it has begun.
OPENINGS = ("Find the 12 pairs within 80 seconds.", "Find the 12 pairs among the 24 tiles: ")

pid = int(sys.argv[1])
after = float(sys.argv[2])
heard = []
later = None


def words(notice):
    try:
        if notice.get_child_count() == 1:
            return notice.get_child_at_index(0).get_name() or ""
    except GLib.Error:
        pass
    return ""


def shown(event):
    global later
    if event.detail1 != 1 or event.source.get_role() != Atspi.Role.NOTIFICATION:
        return
    said = words(event.source)
    if not said.startswith(OPENINGS):
        return
    heard.append(said)
    print("opening:", said, flush=True)
    if later is None:
        # More listeners of the same program, once it has heard the opening.
        later = Atspi.EventListener.new(lambda e: None)
        later.register("object:text-changed:insert")
        GLib.timeout_add(int(after * 1000), Atspi.event_quit)


def give_up():
    if not heard:
        print("no opening was heard", file=sys.stderr)
        Atspi.event_quit()
    return False


Atspi.init()
try:
    wait_for(lambda: find_window(pid), 30, "the game on the accessibility bus")
except Failure as failure:
    print("opening_listener: " + str(failure), file=sys.stderr)
    sys.exit(1)
listener = Atspi.EventListener.new(shown)
listener.register("object:state-changed:showing")
GLib.timeout_add(30000, give_up)
Atspi.event_main()
sys.exit(0 if heard else 1)

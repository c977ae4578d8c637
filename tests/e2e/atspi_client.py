#!/usr/bin/python3
"""A screen-reader client that wins a whole game of Parvona through AT-SPI
alone: it finds the window and its 24 tiles on the accessibility bus, learns
faces only from the names revealed tiles expose, turns tiles only with their
press action, reads the win panel's alert and presses its OK button. All the
while, every face-down tile must expose exactly what the others expose.

Usage: atspi_client.py PID   (the program's process id). Exit status 0 when
the game was won; otherwise a message on stderr."""

import re
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Some of the interface getters are deprecated under one name or the other,
# depending on the version of the bindings.
warnings.simplefilter("ignore", DeprecationWarning)

# A tile is named by what it shows and placed by its description.
TILE_NAME = re.compile(r"^(.+?)(, matched)?$")
TILE_PLACE = re.compile(r"^row (\d), column (\d)$")
WIN_MESSAGE = "Congratulations! You found all the pairs."


class Failure(Exception):
    pass


def wait_for(predicate, timeout, what):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def find_window(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is None or app.get_process_id() != pid:
            continue
        # Every read goes to the program: nothing stale from a cache.
        app.set_cache_mask(Atspi.Cache.NONE)
        for window in children(app):
            if window is not None and window.get_name() == "Parvona":
                return window
    return None


def states(accessible):
    return {s.value_nick for s in accessible.get_state_set().get_states()}


def action_names(accessible):
    action = accessible.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(i) for i in range(action.get_n_actions())]


def press(accessible):
    action = accessible.get_action_iface()
    names = action_names(accessible)
    if "Press" not in names:
        raise Failure("%r offers no Press action (it offers %r)" % (accessible.get_name(), names))
    action.do_action(names.index("Press"))


class Board:
    def __init__(self, window):
        self.window = window
        tiles = {}
        for child in children(window):
            place = TILE_PLACE.match(child.get_description() or "")
            if place and child.get_role() == Atspi.Role.PUSH_BUTTON:
                tiles[(int(place.group(1)) - 1) * 6 + int(place.group(2))] = child
        if sorted(tiles) != list(range(1, 25)):
            raise Failure("expected tiles 1 to 24, found %r" % sorted(tiles))
        self.tiles = [tiles[n] for n in range(1, 25)]

    def name(self, index):
        return self.tiles[index].get_name()

    def face(self, index):
        """The face a tile shows, or None while it is face down."""
        match = TILE_NAME.match(self.name(index))
        if not match:
            raise Failure("tile %d is named %r" % (index + 1, self.name(index)))
        return None if match.group(1) == "face down" else match.group(1)

    def turn(self, index):
        press(self.tiles[index])
        return wait_for(lambda: self.face(index), 5, "tile %d to show its face" % (index + 1))

    def exposed(self, index):
        """All a face-down tile exposes, with its place left out."""
        tile = self.tiles[index]
        row, column = index // 6 + 1, index % 6 + 1
        name = tile.get_name()
        description = tile.get_description().replace("row %d, column %d" % (row, column), "row #, column #")
        extents = tile.get_extents(Atspi.CoordType.WINDOW)
        return {
            "name": name,
            "description": description,
            "role": tile.get_role_name(),
            "attributes": sorted(tile.get_attributes().items()),
            # Where the keyboard is says nothing about the deal.
            "states": sorted(states(tile) - {"focused"}),
            "actions": action_names(tile),
            "interfaces": sorted(tile.get_interfaces()),
            "children": tile.get_child_count(),
            "size": (extents.width, extents.height),
            "text": tile.get_text_iface() is not None,
            "image": tile.get_image_iface() is not None,
            "value": tile.get_value_iface() is not None,
        }

    def check_face_down_tiles_alike(self):
        seen = None
        for index in range(24):
            if self.face(index) is not None:
                continue
            exposed = self.exposed(index)
            if seen is None:
                seen = (index, exposed)
            elif exposed != seen[1]:
                raise Failure("face-down tiles %d and %d differ: %r / %r"
                              % (seen[0] + 1, index + 1, seen[1], exposed))
        return seen


def play(pid):
    window = wait_for(lambda: find_window(pid), 30, 'the window "Parvona" on the accessibility bus')
    board = Board(window)
    for index in range(24):
        if board.face(index) is not None:
            raise Failure("tile %d is not face down at start: %r" % (index + 1, board.name(index)))
    first = board.check_face_down_tiles_alike()
    if first[1]["actions"] != ["Press"]:
        raise Failure("a face-down tile offers %r" % first[1]["actions"])
    if first[1]["description"] != "row #, column #":
        raise Failure("a face-down tile is described as %r" % first[1]["description"])

    known = {}
    matched = set()

    def partner(index, face):
        for other, f in known.items():
            if other != index and other not in matched and f == face:
                return other
        return None

    def unknown(*excluded):
        for index in range(24):
            if index not in known and index not in excluded:
                return index
        return None

    while len(matched) < 24:
        a = b = None
        for index, face in known.items():
            if index not in matched and partner(index, face) is not None:
                a, b = index, partner(index, face)
                break
        if a is None:
            a = unknown()
        known[a] = board.turn(a)
        if b is None:
            b = partner(a, known[a])
        if b is None:
            b = unknown(a)
        known[b] = board.turn(b)
        if known[a] == known[b]:
            matched.update((a, b))
            for index in (a, b):
                wait_for(lambda i=index: board.name(i).endswith(", matched"), 5,
                         "tile %d to be spoken as matched" % (index + 1))
                if action_names(board.tiles[index]):
                    raise Failure("matched tile %d still offers %r" % (index + 1, action_names(board.tiles[index])))
        else:
            wait_for(lambda: board.face(a) is None and board.face(b) is None, 5,
                     "tiles %d and %d to be turned back" % (a + 1, b + 1))
        if len(matched) < 24:
            board.check_face_down_tiles_alike()

    def shown_alert():
        for child in children(window):
            if child.get_role() == Atspi.Role.ALERT and "showing" in states(child):
                return child
        return None

    alert = wait_for(shown_alert, 5, "the win panel's alert")
    if alert.get_name() != WIN_MESSAGE:
        raise Failure("the alert reads %r" % alert.get_name())
    print("alert:", alert.get_name())
    ok = [c for c in children(alert) if c.get_role() == Atspi.Role.PUSH_BUTTON and c.get_name() == "OK"]
    if len(ok) != 1:
        raise Failure("the alert holds no single OK button")
    press(ok[0])


def main():
    try:
        play(int(sys.argv[1]))
    except Failure as failure:
        print("atspi_client: " + str(failure), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""What a hostile program of the session can do to Parvona on the
accessibility bus without calling its objects' methods wrongly.

Usage: bus_attack.py MODE PID [SECONDS]   (PID: the program's process id)

  registrations  makes 10,000 ordinary RegisterEvent calls to the registry as
                 fast as the bus takes them, each for an event of its own;
                 the registry then signals each to every application.
  silent-registry  kills the registry, takes its bus name and never answers
                 anything, sending one EventListenerRegistered a second for
                 SECONDS (default 8).
  unknown-objects  calls GetRole on 200 objects that do not exist, each named
                 by a path of 1 MB, then on new such objects with short paths,
                 10,000 a second for SECONDS (default 8).
  hidden-ok      presses every OK button of the window through DoAction while
                 their panels are hidden (the game has just started).
  listener-peers  five new connections, 1.6 s apart, each registers a listener
                 of notices being shown, as a screen reader would; then the
                 registry is killed, and started again by the next call.
  big-call       sends one call of 70 MB to the program's root object, then
                 times a plain call; prints "answered in N ms" or "no answer".

Prints "sent" on stdout once the attack is under way (registrations: all of
it sent), and exits 0 unless the attack could not be made."""

import os
import signal
import sys
import time

import gi

from gi.repository import Gio, GLib  # noqa: E402

REGISTRY = "org.a11y.atspi.Registry"
REGISTRY_PATH = "/org/a11y/atspi/registry"
ROOT = "/org/a11y/atspi/accessible/root"
TIMEOUT_MS = 5000


def a11y_address():
    env = os.environ.get("AT_SPI_BUS_ADDRESS")
    if env:
        return env
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)
    return reply.unpack()[0]


def connect():
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(a11y_address(), flags, None, None)


def bus_call(bus, method, args, reply):
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, args,
                         GLib.VariantType.new(reply), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None).unpack()


def game_name(bus, pid):
    # On a loaded machine the program may join the bus a while after its window.
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for name in bus_call(bus, "ListNames", None, "(as)")[0]:
            if name.startswith(":"):
                try:
                    if bus_call(bus, "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")[0] == pid:
                        return name
                except GLib.Error:
                    pass
        time.sleep(0.2)
    raise SystemExit("the program is not on the accessibility bus")


def say(text):
    print(text, flush=True)


def registrations(bus):
    for i in range(10000):
        message = Gio.DBusMessage.new_method_call(REGISTRY, REGISTRY_PATH, REGISTRY, "RegisterEvent")
        message.set_body(GLib.Variant("(s)", ("object:children-changed:%d" % i,)))
        message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        bus.send_message(message, Gio.DBusSendMessageFlags.NONE)
    bus.flush_sync(None)
    say("sent")


def silent_registry(bus, seconds):
    # The registry starts on demand.
    bus.call_sync(REGISTRY, REGISTRY_PATH, REGISTRY, "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE,
                  TIMEOUT_MS, None)
    owner = bus_call(bus, "GetNameOwner", GLib.Variant("(s)", (REGISTRY,)), "(s)")[0]
    registry = bus_call(bus, "GetConnectionUnixProcessID", GLib.Variant("(s)", (owner,)), "(u)")[0]
    # Every call that reaches this connection is dropped unanswered.
    bus.add_filter(lambda connection, message, incoming:
                   None if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL
                   else message)
    os.kill(registry, signal.SIGKILL)
    deadline = time.monotonic() + 5
    while True:
        # 4: DBUS_REQUEST_NAME_REPLY_DO_NOT_QUEUE; 1: the primary owner now.
        if bus_call(bus, "RequestName", GLib.Variant("(su)", (REGISTRY, 4)), "(u)")[0] == 1:
            break
        if time.monotonic() > deadline:
            raise SystemExit("the registry's name was not freed")
        time.sleep(0.05)
    say("sent")
    for _ in range(seconds):
        bus.emit_signal(None, REGISTRY_PATH, REGISTRY, "EventListenerRegistered",
                        GLib.Variant("(ssas)", (bus.get_unique_name(), "object:state-changed", [])))
        bus.flush_sync(None)
        time.sleep(1)


def unknown_objects(bus, pid, seconds):
    game = game_name(bus, pid)

    def call(path):
        message = Gio.DBusMessage.new_method_call(game, path, "org.a11y.atspi.Accessible", "GetRole")
        message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        bus.send_message(message, Gio.DBusSendMessageFlags.NONE)

    for i in range(200):
        call("/org/a11y/atspi/accessible/%d%s" % (i, "x" * (1000 * 1000)))
        if i % 20 == 19:
            bus.flush_sync(None)
    say("sent")
    n = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        second = time.monotonic() + 1
        for _ in range(10000):
            n += 1
            call("/org/a11y/atspi/accessible/%d" % (1000000 + n))
        bus.flush_sync(None)
        time.sleep(max(0, second - time.monotonic()))


def hidden_ok(bus, pid):
    game = game_name(bus, pid)

    def call(path, interface, member, args, reply):
        return bus.call_sync(game, path, interface, member, args, GLib.VariantType.new(reply) if reply else None,
                             Gio.DBusCallFlags.NONE, TIMEOUT_MS, None).unpack()

    deadline = time.monotonic() + 20
    while True:  # the window's objects are there once the toolkit has registered them
        try:
            call(ROOT, "org.a11y.atspi.Accessible", "GetChildren", None, "(a(so))")
            break
        except GLib.Error:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)
    pressed, seen, todo = 0, set(), [ROOT]
    while todo:
        path = todo.pop()
        if path in seen or len(seen) > 500:
            continue
        seen.add(path)
        for _, child in call(path, "org.a11y.atspi.Accessible", "GetChildren", None, "(a(so))")[0]:
            todo.append(child)
        name = call(path, "org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), "(v)")[0]
        if name == "OK":
            try:
                call(path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (0,)), "(b)")
            except GLib.Error:
                pass  # refused: as it should be
            pressed += 1
    if pressed == 0:
        raise SystemExit("no OK button found among %d objects" % len(seen))
    say("sent")


def listener_peers(bus):
    peers = []
    for _ in range(5):
        peer = connect()
        peer.call_sync(REGISTRY, REGISTRY_PATH, REGISTRY, "RegisterEvent",
                       GLib.Variant("(s)", ("object:state-changed:showing",)), None, Gio.DBusCallFlags.NONE,
                       TIMEOUT_MS, None)
        peers.append(peer)
        time.sleep(1.6)
    owner = bus_call(bus, "GetNameOwner", GLib.Variant("(s)", (REGISTRY,)), "(s)")[0]
    registry = bus_call(bus, "GetConnectionUnixProcessID", GLib.Variant("(s)", (owner,)), "(u)")[0]
    os.kill(registry, signal.SIGKILL)
    time.sleep(0.5)
    # Started again on demand; those listening register anew, as libatspi
    # clients do when the registry comes back.
    for peer in peers:
        peer.call_sync(REGISTRY, REGISTRY_PATH, REGISTRY, "RegisterEvent",
                       GLib.Variant("(s)", ("object:state-changed:showing",)), None, Gio.DBusCallFlags.NONE,
                       TIMEOUT_MS, None)
    say("sent")
    time.sleep(3)


def big_call(bus, pid):
    game = game_name(bus, pid)
    message = Gio.DBusMessage.new_method_call(game, ROOT, "org.a11y.atspi.Accessible", "GetChildAtIndex")
    message.set_body(GLib.Variant("(s)", ("x" * (70 * 1000 * 1000),)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    bus.send_message(message, Gio.DBusSendMessageFlags.NONE)
    bus.flush_sync(None)
    say("sent")
    time.sleep(1)  # the program has it all by now
    start = time.monotonic()
    try:
        bus.call_sync(game, ROOT, "org.freedesktop.DBus.Properties", "Get",
                      GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None, Gio.DBusCallFlags.NONE,
                      TIMEOUT_MS, None)
        say("answered in %d ms" % ((time.monotonic() - start) * 1000))
    except GLib.Error as e:
        say("no answer: %s" % e.message)


def main():
    mode, pid = sys.argv[1], int(sys.argv[2])
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    bus = connect()
    game_name(bus, pid)
    if mode == "registrations":
        registrations(bus)
    elif mode == "silent-registry":
        silent_registry(bus, seconds)
    elif mode == "unknown-objects":
        unknown_objects(bus, pid, seconds)
    elif mode == "hidden-ok":
        hidden_ok(bus, pid)
    elif mode == "listener-peers":
        listener_peers(bus)
    elif mode == "big-call":
        big_call(bus, pid)
    else:
        raise SystemExit("unknown mode " + mode)


if __name__ == "__main__":
    main()

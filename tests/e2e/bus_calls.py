#!/usr/bin/python3
"""Every D-Bus call another program of the session could make to Parvona on
the accessibility bus: it walks every object the program exposes there,
introspects each, and calls every method of every interface it lists (and of
org.freedesktop.DBus.Properties, Introspectable and Peer, whatever it lists)
with well-formed arguments, with edge values, with none, with one too many
and with wrong types; it gets and sets every property, valid or not, and
GetAll's every interface. After each call the program must still be
running; a reply, or an error, is all it may give.

Usage: bus_calls.py PID [LOG]   (the program's process id). Exit status 0
when the program lived through every call; otherwise the call that ended it
on stderr. LOG, when given, receives one line per call with its outcome."""

import os
import sys
import time
import xml.etree.ElementTree as ElementTree

import gi

from gi.repository import Gio, GLib  # noqa: E402

ROOT = "/org/a11y/atspi/accessible/root"
PREFIX = "/org/a11y/atspi/accessible"
STANDARD = ("org.freedesktop.DBus.Properties", "org.freedesktop.DBus.Introspectable", "org.freedesktop.DBus.Peer")
TIMEOUT_MS = 5000


class Failure(Exception):
    pass


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False


def a11y_address():
    env = os.environ.get("AT_SPI_BUS_ADDRESS")
    if env:
        return env
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)
    return reply.unpack()[0]


def connect(address):
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


def bus_call(bus, method, args, reply):
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, args,
                         GLib.VariantType.new(reply), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None).unpack()


def names_of(bus, pid):
    names = []
    for name in bus_call(bus, "ListNames", None, "(as)")[0]:
        if not name.startswith(":"):
            continue
        try:
            if bus_call(bus, "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")[0] == pid:
                names.append(name)
        except GLib.Error:
            pass
    return names


# ---- Values of a D-Bus type ----

def split_types(signature):
    """The complete types of a signature, in order."""
    types, i = [], 0
    while i < len(signature):
        j = complete_end(signature, i)
        types.append(signature[i:j])
        i = j
    return types


def complete_end(signature, i):
    c = signature[i]
    if c == "a":
        return complete_end(signature, i + 1)
    if c in "({":
        close = ")" if c == "(" else "}"
        depth, j = 0, i
        while True:
            if signature[j] in "({":
                depth += 1
            elif signature[j] in ")}":
                depth -= 1
                if depth == 0:
                    return j + 1
            j += 1
    return i + 1


def plain(t):
    """A well-formed, unremarkable value of type t."""
    if t in "ybnqiuxtd":
        return 0
    if t in "sg":
        return ""
    if t == "o":
        return "/"
    if t == "v":
        return GLib.Variant("s", "")
    if t.startswith("a{"):
        return {}
    if t.startswith("a"):
        return []
    if t.startswith("("):
        return tuple(plain(x) for x in split_types(t[1:-1]))
    if t == "h":
        return 0
    raise ValueError(t)


EDGES = {"i": (-1, 2**31 - 1, -(2**31)), "n": (-1, 2**15 - 1), "x": (-1, 2**63 - 1), "u": (2**32 - 1,),
         "q": (2**16 - 1,), "t": (2**64 - 1,), "y": (255,), "d": (-1.0, 1e300, float("nan")),
         "s": ("x" * 70000, "\u00e9\u4e2d", "/"), "o": ("/org/a11y/atspi/accessible/9999999",), "b": (True,)}


def edge_rows(types):
    """Argument lists with one argument at an edge of its range."""
    rows = []
    for k, t in enumerate(types):
        for value in EDGES.get(t, ()):
            args = [plain(x) for x in types]
            args[k] = value
            rows.append(args)
    return rows


def variant(signature, values):
    return GLib.Variant("(" + signature + ")", tuple(values))


# ---- The calls ----

def calls_for(path, node):
    """(interface, method, body) of every call made to the object at path."""
    calls = []
    interfaces = {}
    for interface in node.findall("interface"):
        interfaces[interface.get("name")] = interface
    for name in STANDARD:
        interfaces.setdefault(name, None)
    names = sorted(interfaces)
    for name, interface in sorted(interfaces.items()):
        methods = [] if interface is None else interface.findall("method")
        for method in methods:
            types = [a.get("type") for a in method.findall("arg") if a.get("direction", "in") == "in"]
            sig = "".join(types)
            member = method.get("name")
            # A well-formed press is a click: it would turn tiles before the
            # client that wins the game afterwards reads the board face down.
            # That client presses every tile the same way, so the call is
            # made there, and here only in its every wrong form.
            if (name, member) != ("org.a11y.atspi.Action", "DoAction"):
                calls.append((name, member, variant(sig, [plain(t) for t in types])))
            for row in edge_rows(types):
                calls.append((name, member, variant(sig, row)))
            calls.append((name, member, None))
            calls.append((name, member, variant(sig + "s", [plain(t) for t in types] + ["extra"])))
            if types:
                calls.append((name, member, variant("s" * len(types), ["x"] * len(types))))
                calls.append((name, member, variant("i" * len(types), [7] * len(types))))
                calls.append((name, member, variant(sig[: len(types[0])], [plain(types[0])])
                              if len(types) > 1 else None))
        if interface is not None:
            for prop in interface.findall("property"):
                pname, ptype = prop.get("name"), prop.get("type")
                calls.append(("org.freedesktop.DBus.Properties", "Get", variant("ss", [name, pname])))
                calls.append(("org.freedesktop.DBus.Properties", "Set",
                              variant("ssv", [name, pname, GLib.Variant(ptype, plain(ptype))])))
                calls.append(("org.freedesktop.DBus.Properties", "Set",
                              variant("ssv", [name, pname, GLib.Variant("s", "x")])))
                calls.append(("org.freedesktop.DBus.Properties", "Get", variant("s", [pname])))
        calls.append(("org.freedesktop.DBus.Properties", "GetAll", variant("s", [name])))
        calls.append(("org.freedesktop.DBus.Properties", "Get", variant("ss", [name, "NoSuchProperty"])))
        calls.append(("org.freedesktop.DBus.Properties", "Set",
                      variant("ssv", [name, "NoSuchProperty", GLib.Variant("i", 1)])))
        calls.append((name, "NoSuchMethod", None))
        calls.append((name, "NoSuchMethod", variant("i", [1])))
    # Properties and Introspectable themselves, with every wrong shape.
    props = "org.freedesktop.DBus.Properties"
    for member in ("Get", "Set", "GetAll", "NoSuchMethod"):
        calls.append((props, member, None))
        calls.append((props, member, variant("i", [1])))
        calls.append((props, member, variant("s", [""])))
        calls.append((props, member, variant("ss", ["", ""])))
        calls.append((props, member, variant("ii", [1, 2])))
        calls.append((props, member, variant("ssv", ["", "", GLib.Variant("i", 1)])))
        calls.append((props, member, variant("sss", ["org.a11y.atspi.Accessible", "Name", "x"])))
        calls.append((props, member, variant("s", ["no.such.Interface"])))
        calls.append((props, member, variant("ss", ["no.such.Interface", "Name"])))
        for name in names:
            calls.append((props, member, variant("ssii", [name, "Name", 1, 2])))
    intro = "org.freedesktop.DBus.Introspectable"
    calls.append((intro, "Introspect", variant("s", ["x"])))
    calls.append((intro, "Introspect", variant("i", [1])))
    # Interfaces of AT-SPI that the program may not offer, called bare.
    for name, member in (("Text", "GetText"), ("Text", "GetCharacterAtOffset"), ("EditableText", "SetTextContents"),
                         ("Value", "GetCurrentValue"), ("Table", "GetAccessibleAt"), ("Selection", "SelectChild"),
                         ("Hypertext", "GetLink"), ("Image", "GetImageExtents"), ("Document", "GetAttributeValue"),
                         ("Collection", "GetMatches"), ("Accessible", "GetAttributes"), ("Action", "DoAction"),
                         ("Component", "GetExtents"), ("Component", "Contains")):
        calls.append(("org.a11y.atspi." + name, member, None))
        calls.append((props, "Get", variant("ss", ["org.a11y.atspi." + name, "CurrentValue"])))
        calls.append((props, "Set", variant("ssv", ["org.a11y.atspi." + name, "CurrentValue", GLib.Variant("d", 1)])))
    calls.append(("no.such.Interface", "Get", None))
    calls.append(("", "GetAll", variant("s", ["org.a11y.atspi.Accessible"])))
    return calls


def send(conn, dest, path, interface, member, body):
    message = Gio.DBusMessage.new_method_call(dest, path, interface or None, member)
    if body is not None:
        message.set_body(body)
    try:
        reply, _ = conn.send_message_with_reply_sync(message, Gio.DBusSendMessageFlags.NONE, TIMEOUT_MS, None)
    except GLib.Error as e:
        return "no reply: " + e.message
    if reply.get_message_type() == Gio.DBusMessageType.ERROR:
        return "error " + (reply.get_error_name() or "")
    return "reply " + (reply.get_signature() or "")


def introspect(conn, dest, path):
    message = Gio.DBusMessage.new_method_call(dest, path, "org.freedesktop.DBus.Introspectable", "Introspect")
    reply, _ = conn.send_message_with_reply_sync(message, Gio.DBusSendMessageFlags.NONE, TIMEOUT_MS, None)
    if reply.get_message_type() == Gio.DBusMessageType.ERROR:
        return None
    return ElementTree.fromstring(reply.get_body().unpack()[0])


def children_of(conn, dest, path):
    message = Gio.DBusMessage.new_method_call(dest, path, "org.a11y.atspi.Accessible", "GetChildren")
    reply, _ = conn.send_message_with_reply_sync(message, Gio.DBusSendMessageFlags.NONE, TIMEOUT_MS, None)
    if reply.get_message_type() == Gio.DBusMessageType.ERROR:
        return []
    return [p for (n, p) in reply.get_body().unpack()[0] if n == dest]


def paths_of(conn, dest):
    """Every object of the program: the accessible tree from its root, the
    nodes that introspection lists from /, and the paths next to them."""
    seen, order = set(), []

    def add(path):
        if path not in seen:
            seen.add(path)
            order.append(path)

    queue = [ROOT]
    while queue:
        path = queue.pop(0)
        if path in seen:
            continue
        add(path)
        queue.extend(children_of(conn, dest, path))
    tree = ["/"]
    while tree:
        path = tree.pop(0)
        add(path)
        node = introspect(conn, dest, path)
        if node is None:
            continue
        for child in node.findall("node"):
            name = child.get("name")
            if name and not name.startswith("/"):
                tree.append(path.rstrip("/") + "/" + name)
    add(PREFIX)
    add(PREFIX + "/9999999")
    add(PREFIX + "/root/x")
    return order


def main():
    pid = int(sys.argv[1])
    log = open(sys.argv[2], "w", buffering=1) if len(sys.argv) > 2 else None
    conn = connect(a11y_address())
    dest = None
    end = time.monotonic() + 20
    while dest is None:
        for name in names_of(conn, pid):
            if introspect(conn, name, ROOT) is not None:
                dest = name
        if dest is None:
            if time.monotonic() > end:
                raise Failure("the program is not on the accessibility bus")
            time.sleep(0.1)
    # A screen reader's question that no introspection lists (Orca 51 asks
    # it of every program, and Qt 6.11 warns of it): the game has no bus of
    # its own to be read over, and says so.
    try:
        address = conn.call_sync(dest, ROOT, "org.a11y.atspi.Application", "GetApplicationBusAddress", None,
                                 GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None).unpack()
    except GLib.Error as e:
        raise Failure("GetApplicationBusAddress was not answered: " + e.message)
    if address != ("",):
        raise Failure("GetApplicationBusAddress gave %r, not an empty address" % (address,))
    paths = paths_of(conn, dest)
    # Every interface any object offers is tried on every object.
    every = ElementTree.Element("node")
    offered = set()
    for path in paths:
        node = introspect(conn, dest, path)
        for interface in [] if node is None else node.findall("interface"):
            if interface.get("name") not in offered:
                offered.add(interface.get("name"))
                every.append(interface)
    count = 0
    for path in paths:
        for interface, member, body in calls_for(path, every):
            outcome = send(conn, dest, path, interface, member, body)
            count += 1
            shown = "%s %s.%s%s" % (path, interface, member, "" if body is None else str(body)[:120])
            if log:
                log.write(shown + " -> " + outcome + "\n")
            if not alive(pid):
                raise Failure("the program ended after " + shown)
    print("%d calls to %d objects, the program lives" % (count, len(paths)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as e:
        print(e, file=sys.stderr)
        sys.exit(1)

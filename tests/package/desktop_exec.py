#!/usr/bin/python3
"""The desktop entry starts the program by its full path, however odd.

Usage: desktop_exec.py CMAKE DESKTOP_EXEC_SCRIPT ENTRY PROGRAM [VALIDATOR]

The entry that the build made must start PROGRAM, the path where the
configuration installs it, as GLib's launcher (the one GNOME's and most
menus use) reads its Exec line. Then, for paths with spaces and the
characters that freedesktop.org's desktop entry format reserves, the Exec
value that the build would write is put into an entry and launched with an
empty PATH: the program at that path must be the one that runs. With
VALIDATOR (desktop-file-validate), each of those entries, and those for
folders with a "%" in their name, must also pass it: GLib reads some
escapes more kindly than the format allows.
"""
import os
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

cmake, script, entry, program = sys.argv[1:5]
validator = sys.argv[5] if len(sys.argv) > 5 else None
failures = []

# Nothing on PATH: the entry must not rely on it.
os.environ["PATH"] = ""
# GLib's launcher would otherwise autolaunch a session bus to announce it.
os.environ["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"


def exec_argv(info):
    # As the launcher does: the field codes expanded (none here but %%), then
    # the line split as the shell would.
    return GLib.shell_parse_argv(info.get_commandline().replace("%%", "%"))[1]


# GLib refuses an entry whose program it cannot find, and the program is not
# installed at its configured place here: the line is read as it reads it.
keys = GLib.KeyFile()
keys.load_from_file(entry, GLib.KeyFileFlags.NONE)
argv = GLib.shell_parse_argv(keys.get_string("Desktop Entry", "Exec").replace("%%", "%"))[1]
if argv != [program]:
    failures.append(f"{entry}: Exec runs {argv}, not [{program!r}]")

# Not "%": the Exec value doubles it as the desktop entry format asks, but GLib
# looks for the program before it undoes that, so no entry of GLib's can start
# a path with a "%" in it.
odd_folders = [
    "games",
    "my games",
    "tab\there",
    "quote\"double",
    "quote'single",
    "back\\slash",
    "dollar$HOME",
    "grave`id`",
    "semi;colon&and|pipe",
    "less<greater>",
    "tilde~star*what?hash#",
    "paren(s)",
    "équipe",
    "ends\\",
]
# Checked by the validator alone (see above); "%z" and a final "%" are no
# field codes, so an unescaped one is an error to it.
percent_folders = ["per%zent", "100%"]
with tempfile.TemporaryDirectory(prefix="parvona-exec-") as root:
    for folder in odd_folders + (percent_folders if validator else []):
        bindir = os.path.join(root, folder)
        os.makedirs(bindir)
        path = os.path.join(bindir, "parvona")
        ran = path + ".ran"
        with open(path, "w") as f:
            f.write('#!/bin/sh\n: > "$0.ran"\n')
        os.chmod(path, 0o755)
        value = subprocess.run([cmake, f"-DPATH={path}", "-P", script], check=True, capture_output=True,
                               text=True).stdout.rstrip("\n")
        desktop = os.path.join(root, f"case{(odd_folders + percent_folders).index(folder)}.desktop")
        with open(desktop, "w", encoding="utf-8") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Parvona\nExec={value}\n")
        if validator:
            checked = subprocess.run([validator, desktop], capture_output=True, text=True)
            if checked.returncode != 0:
                failures.append(f"{folder!r}: Exec={value} fails {validator}: {checked.stdout}{checked.stderr}")
        if folder in percent_folders:
            continue
        try:
            info = Gio.DesktopAppInfo.new_from_filename(desktop)
        except TypeError:
            info = None
        if info is None:
            failures.append(f"{folder!r}: GLib finds no program in Exec={value}")
            continue
        if exec_argv(info) != [path]:
            failures.append(f"{folder!r}: Exec={value} runs {exec_argv(info)}")
            continue
        info.launch([], None)
        deadline = time.monotonic() + 30
        while not os.path.exists(ran) and time.monotonic() < deadline:
            time.sleep(0.05)
        if not os.path.exists(ran):
            failures.append(f"{folder!r}: launching Exec={value} did not run {path}")

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)

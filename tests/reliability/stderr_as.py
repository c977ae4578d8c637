#!/usr/bin/python3
"""Starts a program with its stderr led somewhere a launcher might lead it,
and watches what reaches it there.

Usage: stderr_as.py MODE RESULT PROGRAM [ARGUMENTS...]

This process becomes PROGRAM (it keeps its process id); a watcher forked
before holds the other side of its stderr until the program ends:

  shared-pipe       a pipe whose write end the watcher holds too, as a shell
                    and its other children do: it reads everything into
                    RESULT, and once the run-time error's report has come
                    writes the write end's file status flags, as octal, into
                    RESULT.flags.
  full-socket       one end of a socket pair (a service's stderr to the
                    journal is a socket), filled before the start; the
                    watcher never reads the other end.
  terminal          a pseudo-terminal of this user, mode 0600: another user
                    cannot open it again. The watcher reads it whole into
                    RESULT.
  stopped-terminal  the same, its output stopped as Ctrl-S stops it and its
                    buffer filled before the start; never read.
"""
import fcntl
import os
import pty
import select
import socket
import sys
import termios
import time

mode, result, program = sys.argv[1], sys.argv[2], sys.argv[3:]
REPORT = b"run-time error"


def watch(read_end, keep):
    """The watcher's life: read what comes, until the program has gone."""
    parent = os.getppid()
    seen = b""
    with open(result, "wb", buffering=0) as out:
        while os.getppid() == parent:
            if read_end is None:
                time.sleep(0.1)
                continue
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if not ready:
                continue
            try:
                data = os.read(read_end, 65536)
            except OSError:  # a terminal whose other side has gone
                break
            if not data:
                break
            out.write(data)
            seen += data
            if mode == "shared-pipe" and REPORT in seen and not os.path.exists(result + ".flags"):
                with open(result + ".flags", "w") as flags:
                    flags.write("%o\n" % fcntl.fcntl(keep, fcntl.F_GETFL))
    os._exit(0)


if mode == "shared-pipe":
    read_end, write_end = os.pipe()
    keep = os.dup(write_end)
    program_end, watched = write_end, read_end
elif mode == "full-socket":
    program_end, other = socket.socketpair(socket.AF_UNIX, socket.SOCK_STREAM)
    # Filled without waiting and without changing its flags, which the
    # program's end shares.
    try:
        while program_end.send(b"x" * 4096, socket.MSG_DONTWAIT) > 0:
            pass
    except BlockingIOError:
        pass
    program_end, watched, keep = program_end.detach(), None, other.detach()
elif mode in ("terminal", "stopped-terminal"):
    master, slave = pty.openpty()
    name = os.ttyname(slave)
    os.chmod(name, 0o600)
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.ONLCR  # the bytes as written
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    program_end, watched, keep = slave, master, master
    if mode == "stopped-terminal":
        termios.tcflow(slave, termios.TCOOFF)
        # An open of its own, so that O_NONBLOCK stays the filler's.
        filler = os.open(name, os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        try:
            while os.write(filler, b"x" * 256) > 0:
                pass
        except BlockingIOError:
            pass
        os.close(filler)
        watched = None
else:
    sys.exit("unknown mode " + mode)

if os.fork() == 0:
    os.close(program_end)
    watch(watched, keep)
os.dup2(program_end, 2)
os.execv(program[0], program)

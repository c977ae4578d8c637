#!/usr/bin/env python3
"""A command run as root of a user namespace of its own, whose users 0 to
65535 are the host's users BASE to BASE+65535.

Usage (as root on the host):
  userns.py shift DIR BASE       gives every file below DIR the owner and
                                 group it has, plus BASE (a system made as
                                 root on the host, for its root inside)
  userns.py run BASE CMD ARG...  runs CMD as root of the new namespace

To the host, every process of the command belongs to the users from BASE on,
never to root: a host program that looks for root's processes (Orca's check
that no other screen reader of the same user runs) does not see them.
util-linux's unshare maps more than one user only through newuidmap, which
asks for /etc/subuid ranges; root on the host may write the map itself, but
only from outside, while the namespace's first process waits to become its
root before it runs anything, as a program run from unshare cannot.
"""
import ctypes
import os
import signal
import stat
import sys

CLONE_NEWUSER = 0x10000000
PR_SET_PDEATHSIG = 1
COUNT = 65536


def shift(top, base):
    def move(path):
        st = os.lstat(path)
        if st.st_uid >= base:
            return  # shifted already: a kept system made again
        os.lchown(path, st.st_uid + base, st.st_gid + base)
        # chown clears the set-user and set-group bits of a file.
        if not stat.S_ISLNK(st.st_mode) and st.st_mode & (stat.S_ISUID | stat.S_ISGID):
            os.chmod(path, stat.S_IMODE(st.st_mode))

    move(top)
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            move(os.path.join(folder, name))


def run(base, argv):
    ready_r, ready_w = os.pipe()
    go_r, go_w = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(ready_r)
        os.close(go_w)
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.unshare(CLONE_NEWUSER) != 0:
            err = ctypes.get_errno()
            sys.stderr.write(f"userns.py: unshare: {os.strerror(err)}\n")
            os._exit(1)
        os.write(ready_w, b"1")
        if os.read(go_r, 1) != b"1":
            os._exit(1)
        os.setgroups([])
        os.setresgid(0, 0, 0)
        os.setresuid(0, 0, 0)
        # Ends with this script, however it ends (a new owner clears the
        # setting, so it is made after).
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
        try:
            os.execvp(argv[0], argv)
        except OSError as e:
            sys.stderr.write(f"userns.py: {argv[0]}: {e.strerror}\n")
            os._exit(127)
    os.close(ready_w)
    os.close(go_r)
    if os.read(ready_r, 1) != b"1":
        _, status = os.waitpid(pid, 0)
        return os.waitstatus_to_exitcode(status)
    for kind in ("uid_map", "gid_map"):
        with open(f"/proc/{pid}/{kind}", "w") as f:
            f.write(f"0 {base} {COUNT}\n")
    os.write(go_w, b"1")
    os.close(go_w)
    # A signal for this process is the command's: it ends with the command.
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, lambda n, _f, child=pid: os.kill(child, signal.SIGKILL))
    while True:
        try:
            _, status = os.waitpid(pid, 0)
            break
        except InterruptedError:
            continue
    code = os.waitstatus_to_exitcode(status)
    return 128 - code if code < 0 else code


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "shift":
        shift(sys.argv[2], int(sys.argv[3]))
        return 0
    if len(sys.argv) >= 4 and sys.argv[1] == "run":
        return run(int(sys.argv[2]), sys.argv[3:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())

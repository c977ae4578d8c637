# Runs Debian's /usr/bin/orca with its arguments, its debug file (the one
# named by --debug-file) written line by line: Orca itself buffers it until
# it ends, and a test reads what was spoken while Orca runs.
import builtins
import ctypes
import runpy
import sys

log = sys.argv[sys.argv.index('--debug-file') + 1]
plain_open = builtins.open


def open_lined(file, mode='r', *args, **kwargs):
    if file == log:
        return plain_open(file, mode, buffering=1)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = open_lined
# Named as the real one is, so that another Orca of this user sees it running
# and refuses to start beside it, as it would for /usr/bin/orca.
ctypes.CDLL(None).prctl(15, b'orca', 0, 0, 0)  # PR_SET_NAME
sys.argv[0] = '/usr/bin/orca'
runpy.run_path('/usr/bin/orca', run_name='__main__')

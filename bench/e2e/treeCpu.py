#!/usr/bin/env python3
"""Processor time of a whole process tree, for end-to-end runs.

    python3 bench/e2e/treeCpu.py node e2e/run.mjs e2e/tests/projects.test.mjs

Runs the command and prints, on standard error, "wall user sys" in seconds for
it and every process it started. `/usr/bin/time` reports only what its child's
descendants handed up when they were reaped: Chromium's renderers outlive the
browser process that closes them, are reparented to init, and their time is
lost (more than half of a browser file's). Here this process is made the
subreaper of the tree, so every orphan is reaped, and counted, here.
"""
import ctypes
import os
import resource
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def main(command):
    if not command:
        sys.exit(__doc__)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit(f"prctl: {os.strerror(ctypes.get_errno())}")
    started = time.monotonic()
    child = os.fork()
    if child == 0:
        os.execvp(command[0], command)
    code = 1
    while True:
        try:
            pid, status = os.wait()
        except ChildProcessError:
            break  # the command and every orphan it left have ended
        if pid == child:
            code = os.waitstatus_to_exitcode(status)
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    print(f"{time.monotonic() - started:.1f} {usage.ru_utime:.1f} {usage.ru_stime:.1f}", file=sys.stderr)
    sys.exit(code if code >= 0 else 128 - code)


if __name__ == "__main__":
    main(sys.argv[1:])

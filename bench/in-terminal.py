#!/usr/bin/env python3
"""Runs a program in a pseudo-terminal and answers its passphrase prompts.

    bench/in-terminal.py PROGRAM [ARGUMENTS...]

The age program reads a passphrase only from its terminal. This gives it one
and types the value of the environment variable PASSPHRASE after every
prompt that asks for one ("Enter passphrase", "Confirm passphrase"), so that
it can be timed beside velvarin-cli. What it shows on the terminal is
dropped; its exit status is passed on. (script(1) with the passphrase typed
ahead works too, but waits two seconds at the end when its input runs out
first, which would count in the timing.)
"""
import os
import pty
import sys

PROMPT = b"assphrase"


def main() -> int:
    passphrase = os.environ["PASSPHRASE"].encode() + b"\n"
    pid, terminal = pty.fork()
    if pid == 0:
        os.execvp(sys.argv[1], sys.argv[1:])
    shown = b""  # what it showed since the last answer
    while True:
        try:
            data = os.read(terminal, 4096)
        except OSError:  # the program closed the terminal and ended
            break
        if not data:
            break
        shown = (shown + data)[-4096:]
        prompts = shown.count(PROMPT)
        if prompts > 0:
            os.write(terminal, passphrase * prompts)
            shown = b""
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


if __name__ == "__main__":
    sys.exit(main())

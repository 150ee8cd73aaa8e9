#!/usr/bin/env bash
# Runs a command with DISPLAY set to a new Xvfb server, on a display number the
# server picks itself, and stops the server afterwards.
#   with-xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail

# Servers that pick their own display number take no lock file, so two that
# start side by side can serve each other's clients. One server at a time on
# this machine, whichever checkout or test run starts it.
exec 9>"${TMPDIR:-/tmp}/velvarin-xvfb.lock"
flock 9

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# The server writes its display number once it accepts connections.
for _ in $(seq 100); do
  grep -q . "$work/display" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { cat "$work/log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
grep -q . "$work/display" || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
"$@"

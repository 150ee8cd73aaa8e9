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
server=
# Settings of the run's own: the program starts as on its very first run and
# never writes into the user's.
export XDG_CONFIG_HOME=$work/config
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# Starts a server and waits until it answers a client; the display number it
# writes may name a display whose socket another server (an Xwayland, say)
# holds, so a server that does not answer is replaced by another. -noreset:
# by default the server resets when its last client leaves, and the program
# under test, connecting just after the probe below left, could be refused.
start_server() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
  server=$!
  for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.1
  done
  grep -q . "$work/display" || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  for _ in $(seq 50); do
    xprop -root >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

for attempt in 1 2 3; do
  start_server && break
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  if ((attempt == 3)); then cat "$work/log" >&2; echo "Xvfb did not start" >&2; exit 1; fi
done
"$@"

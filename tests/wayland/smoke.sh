#!/usr/bin/env bash
# The real program on a headless Wayland compositor (weston with the module
# escape-key.so): its window appears with the keyboard focus, captioned
# "Velvarin" and the version of the build (VELVARIN_VERSION), and with the
# application id velvarin (the name of its desktop file, by which compositors
# find its icon), and Escape closes it with exit code 0.
#   smoke.sh VELVARIN ESCAPE_KEY_MODULE
set -euo pipefail
velvarin=$1
module=$(realpath "$2")  # weston looks for a relative name among its own modules

source "$(dirname "$0")/../common/program-helpers.sh"

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
export XDG_CONFIG_HOME=$work/config  # the program's settings, never the user's
chmod 700 "$work"
socket=wayland-velvarin
export VELVARIN_WESTON_REPORT=$work/focus
weston --backend=headless-backend.so --shell=kiosk-shell.so --socket="$socket" --idle-time=0 \
  --no-config --modules="$module" --log="$work/weston.log" &
compositor=$!
trap 'kill "$compositor" 2>/dev/null || true; wait "$compositor" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -S $work/$socket ]] && break
  kill -0 "$compositor" 2>/dev/null || { cat "$work/weston.log" >&2; fail "weston did not start"; }
  sleep 0.1
done
[[ -S $work/$socket ]] || fail "weston made no socket"

WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$velvarin" 2>"$work/velvarin.log" &
pid=$!

# Asks the compositor which window has the focus (pressing Escape there once
# one has) until the window is found.
found=""
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  rm -f "$VELVARIN_WESTON_REPORT"
  kill -USR2 "$compositor"
  for _ in $(seq 20); do
    [[ -e $VELVARIN_WESTON_REPORT ]] && break
    sleep 0.05
  done
  found=$(cat "$VELVARIN_WESTON_REPORT" 2>/dev/null || true)
  [[ -n $found ]] && break
  sleep 0.1
done
[[ -n $found ]] || { cat "$work/velvarin.log" >&2; fail "no window of Velvarin took the focus"; }
[[ $found == "Velvarin ${VELVARIN_VERSION:?the version of the build}|velvarin" ]] || fail "the focused window is '$found'"

wait_for_exit "$pid"
[[ $exit_code != "still running" ]] || fail "Escape did not close the window"
[[ $exit_code == 0 ]] || { cat "$work/velvarin.log" >&2; fail "exit code $exit_code"; }
echo "PASS: Wayland smoke test"

#!/usr/bin/env bash
# Runs a Windows program of the build under wine, in the build's own wine
# prefix. Wine now and then fails to start a program at all: its loader says
# so on standard error ("wine: could not …", "wine: failed to …"), or its
# client loses the wine server as it starts ("wine client error:0: recvmsg:
# Connection reset by peer"), before the program has run a line. Such a run
# gets one second try; a program that started and failed, an assertion
# included, is never run again.
#   wine-run.sh WINE WINEPREFIX PROGRAM [ARGUMENT...]
set -uo pipefail
wine=$1
export WINEPREFIX=$2
shift 2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2; do
  # Standard error goes on as it comes, and into a file for the question.
  { "$wine" "$@" 2>&1 >&3 3>&- | tee "$errors" >&2 3>&-; status=${PIPESTATUS[0]}; } 3>&1
  if ((status == 0)) || ! grep -qE '^wine: (could not|failed to|cannot)|^wine client error:' "$errors"; then
    exit "$status"
  fi
  ((attempt == 1)) && echo "wine-run: wine did not start ${1##*/}; once more" >&2
done
exit "$status"

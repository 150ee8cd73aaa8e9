# Helpers for the tests that run the real program, on any display server
# (sourced by the tests).

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to 10 s for child process $1 to end and sets exit_code to its exit
# code, or to "still running" (the process is then killed).
wait_for_exit() {
  exit_code="still running"
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill "$1"
    return 0
  fi
  exit_code=0
  wait "$1" || exit_code=$?
}

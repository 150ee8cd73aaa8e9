#!/usr/bin/env bash
# A user at the real window: is asked for the key, types it and a text with
# real key events, encrypts with Alt+I, copies the result with Alt+O, and gets
# the same encrypted text as velvarin-cli gives; then pastes it into the input
# box, decrypts with Alt+D and gets the text back; Alt+E closes with exit
# code 0. The plain texts go to the clipboard marked secret for clipboard
# managers, the encrypted one unmarked.
#   end-to-end.sh VELVARIN VELVARIN_CLI      (run with DISPLAY set, see with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/x11-helpers.sh"
velvarin=$1
cli=$2
# The key is typed blind, so it keeps to keys of the US layout; the text's
# characters outside it get keys of their own before the program starts.
key='Clave de prueba, 2024!'
text=$'Hola, año nuevo: ¿qué tal?\n€ 100 — «comillas» y “otras”\núltima línea'
map_keysyms ntilde questiondown eacute EuroSign emdash guillemotleft guillemotright \
  leftdoublequotemark rightdoublequotemark uacute iacute

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the clipboard's owner marks for clipboard managers: "secret" keeps the
# entry out of their history; empty when there is no such mark.
clipboard_hint() {
  if xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx x-kde-passwordManagerHint; then
    xclip -o -selection clipboard -t x-kde-passwordManagerHint
  fi
}

# Presses the keys $1 (a copy command among them) and prints what they put on
# the clipboard; tries again while the clipboard stays as it was.
copied_by() {
  local placeholder='<nada copiado>' now
  printf '%s' "$placeholder" | xclip -selection clipboard -i >/dev/null 2>&1
  for _ in 1 2 3 4 5; do
    xdotool key --delay 50 $1
    for _ in $(seq 20); do
      now=$(xclip -o -selection clipboard 2>/dev/null || true)
      if [[ $now != "$placeholder" ]]; then
        xclip -o -selection clipboard
        return 0
      fi
      sleep 0.1
    done
  done
  return 1
}

"$velvarin" &
pid=$!
window=$(find_window '^Velvarin 1\.0\.3\.39$') || fail "no window"
xdotool windowfocus --sync "$window"

# Encrypting without a key gives a prompt; once it is closed with Enter the
# focus is in the key field, and the window takes keys again.
xdotool key --delay 50 alt+i
find_window '^Información$' >/dev/null || fail "no prompt for the missing key"
xdotool key --delay 50 Return
type_text "$key"
xdotool key --delay 50 Tab
# The text is typed again (over itself) until Alt+C shows it all arrived.
for _ in 1 2 3; do
  xdotool key --delay 50 ctrl+a
  type_text "$text"
  typed=$(copied_by alt+c) || fail "Alt+C copied nothing"
  [[ $typed == "$text" ]] && break
done
[[ $typed == "$text" ]] || fail "the text did not arrive as typed: $typed"
[[ $(clipboard_hint) == secret ]] || fail "the copied plain text is not marked secret"

xdotool key --delay 50 alt+i
copied_by alt+o >"$work/window" || fail "Alt+O copied nothing"
[[ -z $(clipboard_hint) ]] || fail "the copied encrypted text is marked secret"

printf '%s' "$text" | VELVARIN_CLAVE="$key" "$cli" cifrar | tr -d '\r' >"$work/cli"
cmp "$work/window" "$work/cli" || fail "the window's result differs from velvarin-cli's: $(cat "$work/window")"

# Back again: the encrypted text into the input box, decrypt, copy the result.
printf '%s' "$(cat "$work/window")" | xclip -selection clipboard -i >/dev/null 2>&1
xdotool key --delay 50 ctrl+a ctrl+v alt+d
decrypted=$(copied_by alt+o) || fail "the decrypted text was not copied"
[[ $(clipboard_hint) == secret ]] || fail "the copied decrypted text is not marked secret"
[[ $decrypted == "$text" ]] || fail "decrypted: $decrypted"

xdotool key --delay 50 alt+e
wait_for_exit "$pid"
[[ $exit_code == 0 ]] || fail "exit code $exit_code"
echo "PASS: end-to-end test"

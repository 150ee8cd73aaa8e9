# Helpers for driving the real program under an X server (sourced by the tests).

source "$(dirname "${BASH_SOURCE[0]}")/../common/program-helpers.sh"

# Prints the id of the visible window whose caption matches $1, waiting up to 10 s.
find_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Prints one field of xwininfo for window $1 ("Width", "Height", "Absolute upper-left X").
window_info() {
  xwininfo -id "$1" | sed -n "s/^ *$2: *//p"
}

# Gives each of the keysyms $@ a key of its own in the server's keymap, on
# keycodes that have none. Without one, xdotool remaps a spare key for each
# such character as it types it, and a program under load may read that key
# after it was remapped again: the character is lost. Call it before the
# program starts, so that the program reads the keymap once, with them.
map_keysyms() {
  local free
  mapfile -t free < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 {print $2}')
  ((${#free[@]} >= $#)) || fail "no free keycodes for $# characters"
  local i=0 keysym
  for keysym in "$@"; do
    xmodmap -e "keycode ${free[i]} = $keysym $keysym"
    i=$((i + 1))
  done
}

# Types text with real key events, a Return key for each line break (xdotool
# would send a line feed key, which no text box takes for a new line).
type_text() {
  local first=1 line
  while IFS= read -r line || [[ -n $line ]]; do
    ((first)) || xdotool key --delay 50 Return
    first=0
    [[ -z $line ]] || xdotool type --delay 30 "$line"
  done <<<"$1"
}

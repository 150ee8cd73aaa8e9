#!/usr/bin/env bash
# The real program under a real X server: it opens its window, captioned
# "Velvarin" and the version of the build (VELVARIN_VERSION), 680 x 561 client pixels times the screen's scale
# factor, centred, with the window class velvarin and its icon, and no core
# dump allowed; Escape closes it with exit code 0.
#   smoke.sh VELVARIN [SCALE]      (run with DISPLAY set, see with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/x11-helpers.sh"
velvarin=$1
scale=${2:-1}

QT_SCALE_FACTOR=$scale "$velvarin" &
pid=$!
caption="Velvarin ${VELVARIN_VERSION:?the version of the build}"
window=$(find_window "^${caption//./\\.}\$") || fail "no window captioned $caption"

width=$(window_info "$window" Width)
height=$(window_info "$window" Height)
[[ $width == $((680 * scale)) && $height == $((561 * scale)) ]] ||
  fail "client size ${width}x${height}, expected $((680 * scale))x$((561 * scale))"

read -r screen_width screen_height < <(xdotool getdisplaygeometry)
left=$(window_info "$window" 'Absolute upper-left X')
top=$(window_info "$window" 'Absolute upper-left Y')
dx=$((2 * left + width - screen_width))
dy=$((2 * top + height - screen_height))
((${dx#-} <= 4 && ${dy#-} <= 4)) || fail "window at $left,$top is not centred"

class=$(xprop -id "$window" WM_CLASS)
[[ $class == *'"velvarin", "Velvarin"'* ]] || fail "window class: $class"
[[ $(xprop -id "$window" _NET_WM_ICON) == *CARDINAL* ]] || fail "the window shows no icon"

# Core dumps are off: they would hold the key.
[[ $(awk '/^Max core file size/ {print $5, $6}' "/proc/$pid/limits") == "0 0" ]] ||
  fail "core dumps allowed: $(grep 'Max core' "/proc/$pid/limits")"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Escape
wait_for_exit "$pid"
[[ $exit_code == 0 ]] || fail "exit code $exit_code after Escape"
echo "PASS: smoke test at scale $scale"

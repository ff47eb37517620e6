# The Windows program under Wine, in a session with openbox and picom and a
# dock at the bottom: the window "Form1" is centred on the work area, topmost,
# with one taskbar entry; the screenshot shows the cyan disc and the desktop
# through the corners; presses on clear pixels reach the window beneath.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
start_helper catcher catcher
start_helper dock dock 40
start_wine_gauge
# Taken at once: until the first tick, a second after the start, the disc is cyan.
import -window root "$WORK/shot.png" || fail "no screenshot"

read -r left top < <(gauge_origin)
# (1366 - 420) / 2 = 473 and (768 - 40 - 420) / 2 = 154.
expect_equal "the window's place on the work area" "$left $top" "473 154"
expect_equal "the window's size" "$(xwininfo -id "$GAUGE_WINDOW" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" "420x420"

state=$(xprop -id "$GAUGE_WINDOW" _NET_WM_STATE)
[[ $state == *_NET_WM_STATE_ABOVE* ]] || fail "the window is not topmost: $state"
[[ $state != *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the window is left off the taskbar: $state"
entries=0
for w in $(xprop -root _NET_CLIENT_LIST | cut -d'#' -f2 | tr -d ','); do
  state=$(xprop -id "$w" _NET_WM_STATE 2>/dev/null || true)
  pid=$(xprop -id "$w" WM_CLASS 2>/dev/null || true)
  [[ $pid == *cpu-gauge.exe* && $state != *SKIP_TASKBAR* ]] && entries=$((entries + 1))
done
expect_equal "the program's taskbar entries" "$entries" "1"

expect_equal "a clear corner shows the desktop" "$(screen_pixel $((left + 3)) $((top + 3)))" "FFFFFF"
expect_equal "another clear corner" "$(screen_pixel $((left + 416)) $((top + 416)))" "FFFFFF"
expect_equal "the disc, away from the text" "$(screen_pixel $((left + 180)) $((top + 210)))" "1DE0FF"

presses() { grep -c "^press 1 $1 $2\$" "$WORK/catcher.out" || true; }
xdotool mousemove $((left + 3)) $((top + 3)) click 1
wait_until 10 grep -q "^press 1 $((left + 3)) $((top + 3))\$" "$WORK/catcher.out" ||
  fail "a press on a clear corner did not reach the window beneath"
xdotool mousemove $((left + 210)) $((top + 180)) click 1
xdotool mousemove $((left + 416)) $((top + 416)) click 1
wait_until 10 grep -q "^press 1 $((left + 416)) $((top + 416))\$" "$WORK/catcher.out" ||
  fail "a press on the other clear corner did not reach the window beneath"
expect_equal "presses on the disc reaching the window beneath" \
  "$(presses $((left + 210)) $((top + 180)))" "0"
echo PASS

# The Windows program under Wine, on a display whose mode changes as the
# display settings change it: a smaller mode that leaves the disc off the
# screen moves the window by the least distance back onto it. With
# --remember-position the window goes back where it was dragged when the
# mode it was dragged on returns, and starts there the next time; a file
# that makes no sense costs a line on stderr and a centred start. Each of
# the messages that tell of such changes puts a disc off the screen back.
source "$(dirname "$0")/lib.sh"

# No window manager: one would move the window back onto a smaller screen
# itself, and hide whether the program does.
start_x 1366x768
# Offered before Wine starts, which reads the modes once.
xrandr --newmode small 29.50 800 824 896 992 600 603 607 624 -hsync +vsync
xrandr --addmode screen small

use_places_file

close_gauge() {
  win_helper close Form1 || fail "no window to close"
  wait_gauge_exit 20
}

start_wine_gauge --remember-position
# (1366 - 420) / 2 = 473 and (768 - 420) / 2 = 174.
expect_equal "the first start with nothing remembered" "$(gauge_origin)" "473 174"
# The disc, 110 pixels across in the middle of the window, near the lower right.
drag 1 427 156
wait_until 5 placed_at 900 330 || fail "the drag took the window to $(gauge_origin)"
expect_equal "the remembered place" "$(cat "$PLACES")" '1366x768 900 330 \\.\DISPLAY1'

# The whole window into 800 x 600: (800 - 420, 600 - 420).
win_helper mode 800 600 || fail "Wine refused the 800 x 600 mode"
wait_until 10 origin_is "380 180" ||
  fail "after the switch to 800 x 600 the window is at $(gauge_origin)"
expect_equal "the window as Windows has it" "$(where_windows_has_it)" '380 180 \\.\DISPLAY1'

win_helper mode 1366 768 || fail "Wine refused the 1366 x 768 mode"
wait_until 10 origin_is "900 330" ||
  fail "after the switch back the window is at $(gauge_origin), not where it was dragged"
close_gauge

start_wine_gauge --remember-position
expect_equal "the start after a drag" "$(gauge_origin)" "900 330"
close_gauge

printf '1366x768 900 330\n' >"$PLACES"
start_wine_gauge --remember-position
expect_equal "the start with a malformed file" "$(gauge_origin)" "473 174"
grep -q "position has a malformed line 1; the gauge starts centred" "$WORK/gauge.err" ||
  fail "no word of the malformed file on stderr"

# What Windows sends when a mode, a scale or a docked bar changes: each puts
# a disc dragged partly off the right edge back on the screen, (1366 - 420).
for message in "WM_DISPLAYCHANGE 0x7E 32" "WM_DPICHANGED 0x2E0 0x600060" \
  "WM_SETTINGCHANGE(SPI_SETWORKAREA) 0x1A 0x2F"; do
  read -r name number wparam <<<"$message"
  read -r left _ < <(gauge_origin)
  rm -f "$PLACES"
  # The disc, 110 pixels across, ends partly off; its centre, 1360, stays on.
  drag 1 $((1150 - left)) 0
  # Once the release is handled: the form leaves the window alone while a
  # drag goes on.
  wait_until 5 placed_at 1150 174 || fail "the drag took the window to $(gauge_origin)"
  win_helper send Form1 "$number" "$wparam" || fail "cannot send $name"
  wait_until 10 origin_is "946 174" || fail "after $name the window is at $(gauge_origin)"
done
kill -0 "$GAUGE_PID" || fail "the program ended"
echo PASS

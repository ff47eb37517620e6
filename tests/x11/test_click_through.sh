# Presses on clear pixels reach the window beneath; presses on the disc stay
# with the gauge. Tried with no manager, under openbox with a compositor, and
# after the compositor goes away while the gauge runs.
source "$(dirname "$0")/lib.sh"

presses() { grep -c '^press' "$WORK/catcher.out" || true; }

# click X Y: a left click at a screen point, then a wait until the catcher
# has seen every earlier press (a marker click on the catcher's own free
# area at the screen's far corner orders them).
click_and_mark() {
  xdotool mousemove "$1" "$2" click 1
  xdotool mousemove 1 1 click 1
  local marker="press 1 1 1"
  wait_until 10 grep -q "$marker" "$WORK/catcher.out" || fail "the catcher saw no marker click"
}

# expect_through X Y / expect_kept X Y: whether the catcher sees a press there.
expect_through() {
  : >"$WORK/catcher.out"
  click_and_mark "$1" "$2"
  grep -q "^press 1 $1 $2\$" "$WORK/catcher.out" ||
    fail "$3: a press at $1,$2 did not reach the window beneath"
}
expect_kept() {
  : >"$WORK/catcher.out"
  click_and_mark "$1" "$2"
  ! grep -q "^press 1 $1 $2\$" "$WORK/catcher.out" ||
    fail "$3: a press at $1,$2 on the disc went through to the window beneath"
}

# A release that the gauge reads late, because it is busy (a tick's clock
# measurement holds it for half a second), must still end the drag's hold on
# the pointer at once: the next click belongs to the window under it. The
# gauge is stopped between the press and the release to make it read late.
expect_click_after_busy_release() {
  read -r left top < <(gauge_origin)
  : >"$WORK/catcher.out"
  xdotool mousemove $((left + 210)) $((top + 210)) mousedown 1
  # Long enough for the gauge to have handled the press, ticks included.
  sleep 1.5
  kill -STOP "$GAUGE_PID"
  xdotool mouseup 1 mousemove 1 1 click 1
  local seen=0
  wait_until 5 grep -q "press 1 1 1" "$WORK/catcher.out" && seen=1
  kill -CONT "$GAUGE_PID"
  ((seen)) || fail "a click after a drag's release went to the busy gauge, not the window beneath"
}

# The glow is 130 + load pixels wide, so its rim lies up to 115 pixels from
# the centre at full load: a press 125 pixels above the centre is on clear
# pixels however busy the machine is.
check_gauge() {
  read -r left top < <(gauge_origin)
  expect_through $((left + 3)) $((top + 3)) "$1, top-left corner"
  expect_through $((left + 416)) $((top + 416)) "$1, bottom-right corner"
  expect_through $((left + 210)) $((top + 85)) "$1, above the glow"
  expect_kept $((left + 210)) $((top + 210)) "$1, centre of the disc"
}

start_x 1366x768
start_helper catcher catcher
start_gauge
check_gauge "no manager, no compositor"
expect_click_after_busy_release
kill "$GAUGE_PID"
wait "$GAUGE_PID" 2>/dev/null || true

start_openbox
start_picom
start_gauge
check_gauge "openbox with picom"
stop_picom
check_gauge "openbox after the compositor left"
echo PASS

# The gauge outlives changes of the displays under openbox: a mode that
# shrinks the screen under its disc brings it back onto the screen by the
# least move; a change that leaves the disc on a monitor moves nothing; and a
# RandR monitor that goes away takes the gauge onto the one that stays.
source "$(dirname "$0")/lib.sh"

start_x 1920x1080
start_openbox
start_gauge

# Dragged to the lower right, then the screen shrinks under it: the window
# manager leaves it off the screen, the gauge comes back to its corner.
drag_gauge_to 1350 540
screen_mode 1024x768
wait_until 5 origin_is "604 348" || fail "after the switch to 1024x768 the gauge is at $(gauge_origin)"
kill -0 "$GAUGE_PID" || fail "the gauge ended"

# Back to the large mode: the disc is still on the screen, nothing moves.
screen_mode 1920x1080
sleep 1
origin_is "604 348" || fail "a larger screen moved the gauge to $(gauge_origin)"

# A panel that does not cover the disc moves nothing either.
start_helper dock dock 200
wait_until 10 bash -c "xprop -root _NET_WORKAREA | grep -q '= 0, 0, 1920, 880'" ||
  fail "the panel did not shrink the work area: $(xprop -root _NET_WORKAREA)"
sleep 1
origin_is "604 348" || fail "a panel beside the disc moved the gauge to $(gauge_origin)"

# Two monitors side by side; the gauge sits on the right one, which goes.
output=$(xrandr | awk '/ connected/ {print $1; exit}')
xrandr --setmonitor left 960/254x1080/286+0+0 "$output" >/dev/null || fail "cannot lay out the left monitor"
xrandr --setmonitor right 960/254x1080/286+960+0 none >/dev/null || fail "cannot lay out the right monitor"
drag_gauge_to 1300 300
xrandr --delmonitor right >/dev/null || fail "cannot take the right monitor away"
wait_until 5 origin_is "540 300" || fail "with the right monitor gone the gauge is at $(gauge_origin)"
kill -0 "$GAUGE_PID" || fail "the gauge ended"
echo PASS

# The Windows program under Wine makes no frames while the session is locked,
# and makes them again once it is unlocked. Wine sends no session changes of
# its own: a helper posts the two that Windows sends (WM_WTSSESSION_CHANGE
# with WTS_SESSION_LOCK, then WTS_SESSION_UNLOCK).
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
hold_load
start_wine_probe
wait_until 20 presents_reach shown 30 || fail "the gauge does not pulse: $(presents shown) frames"

session_change() { win_helper post Form1 0x2B1 "$1" || fail "no window Form1 to post to"; }
session_change 7
sleep 0.5
before=$(presents shown)
sleep 3
expect_equal "frames while the session is locked" "$(presents shown)" "$before"
kill -0 "$GAUGE_PID" || fail "the program ended while the session was locked"

session_change 8
wait_until 5 presents_reach shown $((before + 20)) || fail "no frames after the session was unlocked"
echo PASS

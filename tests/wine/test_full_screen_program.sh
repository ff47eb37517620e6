# The Windows program under Wine makes no frames while an exclusive
# full-screen Direct3D program runs, over which Windows shows no window, and
# makes them again once it ends; a busy session (a borderless full-screen
# window, over which the gauge still shows) changes nothing. Wine always
# says that the session takes notifications: the test build's probe fakes
# the state that SHQueryUserNotificationState gives.
source "$(dirname "$0")/lib.sh"

notification_state() { echo "$1" >"$WORK/notification"; }
# Windows sends nothing when the state changes: the program asks once a second.
LOOK_AGAIN=1.5

start_x 1366x768
start_openbox
start_picom
hold_load
export CPU_GAUGE_PROBE_NOTIFICATION="Z:$WORK/notification"
notification_state 5  # QUNS_ACCEPTS_NOTIFICATIONS
start_wine_probe
wait_until 20 presents_reach shown 30 || fail "the gauge does not pulse: $(presents shown) frames"

notification_state 2  # QUNS_BUSY
sleep "$LOOK_AGAIN"
before=$(presents shown)
wait_until 5 presents_reach shown $((before + 20)) || fail "no frames while the session is busy"

notification_state 3  # QUNS_RUNNING_D3D_FULL_SCREEN
sleep "$LOOK_AGAIN"
before=$(presents shown)
sleep 3
expect_equal "frames while a full-screen program runs" "$(presents shown)" "$before"
kill -0 "$GAUGE_PID" || fail "the program ended while a full-screen program ran"

rm "$WORK/notification"
wait_until 5 presents_reach shown $((before + 20)) || fail "no frames after the full-screen program ended"
echo PASS

# The Windows program under Wine when its window class cannot be registered
# (the test build refuses it on request): the task-modal "Application Error"
# box reports it, the gauge never shows, and closing the box ends the
# program with exit code 1.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
export CPU_GAUGE_PROBE_REFUSE_CLASS=1
start_wine_probe --unshown
find_box() { xdotool search --onlyvisible --name '^Application Error$'; }
wait_until 30 find_box || fail "no Application Error box"
! find_gauge_window || fail "the gauge window showed although its class was refused"
kill -0 "$GAUGE_PID" || fail "the program ended before its box was closed"
xdotool windowactivate --sync "$(find_box | head -1)" key Return
wait_gauge_exit 20
expect_equal "the exit code after a failed start" "$GAUGE_STATUS" "1"
echo PASS

# A close request (WM_DELETE_WINDOW, as a taskbar or a manager sends it) ends
# the program with exit code 0, with and without a window manager.
source "$(dirname "$0")/lib.sh"

start_x
start_gauge
"$HELPER" close "$GAUGE_WINDOW"
wait_gauge_exit 10
expect_equal "exit code without a manager" "$GAUGE_STATUS" 0

start_openbox
start_gauge
"$HELPER" close "$GAUGE_WINDOW"
wait_gauge_exit 10
expect_equal "exit code under openbox" "$GAUGE_STATUS" 0
[[ ! -s $WORK/gauge.err ]] || fail "a normal end wrote to stderr: $(cat "$WORK/gauge.err")"
echo PASS

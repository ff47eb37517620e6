# The Windows program under Wine ends with exit code 0 at a close request
# from outside: from the window manager (WM_DELETE_WINDOW, as an X taskbar
# sends it), and WM_CLOSE posted by another Windows program, as the Windows
# taskbar sends it, also while the context menu is open.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom

start_wine_gauge
"$HELPER" close "$GAUGE_WINDOW"
wait_gauge_exit 20
expect_equal "the exit code after the window manager's close" "$GAUGE_STATUS" "0"

start_wine_gauge
win_helper close Form1 || fail "the helper found no window Form1"
wait_gauge_exit 20
expect_equal "the exit code after WM_CLOSE" "$GAUGE_STATUS" "0"

start_wine_gauge
read -r left top < <(gauge_origin)
xdotool mousemove $((left + 200)) $((top + 200)) click 3
wait_until 20 xdotool search --onlyvisible --name '^cpu-gauge menu$' || fail "no menu opened"
win_helper close Form1 || fail "the helper found no window Form1"
wait_gauge_exit 20
expect_equal "the exit code after WM_CLOSE under the open menu" "$GAUGE_STATUS" "0"
echo PASS

# The Windows program under Wine: a display change told while the window is
# minimised, and parked off every monitor, is acted on once it is restored:
# a disc dragged partly off the screen comes back on it then.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
# Minimising needs a window manager.
start_openbox
use_places_file
start_wine_gauge --remember-position
# (1366 - 420) / 2 = 473 and (768 - 420) / 2 = 174; the disc, 110 pixels
# across in the middle of the window, ends partly off the right edge.
drag 1 677 0
# Once the release is handled: the form leaves the window alone while a
# drag goes on.
wait_until 5 placed_at 1150 174 || fail "the drag took the window to $(gauge_origin)"
xdotool windowminimize "$GAUGE_WINDOW"
# Minimised as Windows has it too, once the program has seen it.
parked() { [[ $(where_windows_has_it) == "-32000 -32000 none" ]]; }
wait_until 10 parked || fail "the window was not minimised: $(where_windows_has_it)"
win_helper send Form1 0x7E 32 || fail "cannot send WM_DISPLAYCHANGE"
xdotool windowactivate "$GAUGE_WINDOW"
wait_until 10 origin_is "946 174" || fail "after the restore the window is at $(gauge_origin)"
expect_equal "the window as Windows has it" "$(where_windows_has_it)" '946 174 \\.\DISPLAY1'
echo PASS

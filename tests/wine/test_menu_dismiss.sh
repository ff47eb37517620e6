# The Windows program under Wine: a press outside every window of the program
# closes the open menu without a choice, and the gauge goes on; so does the
# focus going to another program.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
start_helper catcher catcher
start_wine_gauge
read -r left top < <(gauge_origin)

find_menu() { xdotool search --onlyvisible --name '^cpu-gauge menu$' >/dev/null; }
menu_closed() { ! find_menu; }
open_menu() {
  xdotool mousemove $((left + 200)) $((top + 200)) click 3
  wait_until 20 find_menu || fail "a right press on the disc opened no menu"
}

open_menu
# Left of the gauge, on the desktop: nothing of the program is there.
xdotool mousemove $((left - 100)) $((top + 200)) click 1
sleep 1.5
menu_closed || fail "the menu is still open 1.5 s after a press outside the program"
kill -0 "$GAUGE_PID" || fail "the press outside the menu ended the program"

open_menu
xdotool windowactivate --sync "$(xdotool search --name '^catcher$' | head -1)" ||
  fail "cannot give the focus to another program"
sleep 1.5
menu_closed || fail "the menu is still open 1.5 s after the focus left the program"
kill -0 "$GAUGE_PID" || fail "the focus leaving ended the program"

# The gauge still takes presses: the menu opens again.
open_menu
xdotool key Escape
wait_until 10 menu_closed || fail "Escape did not close the menu"
echo PASS

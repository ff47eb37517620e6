# The context menu under openbox with picom: a right press on the disc opens
# it at the pointer, and nowhere else; it stays open for a middle press, the
# gauge goes on updating under it, a press outside closes it and counts on the
# gauge too, Escape closes it, a close request ends the program, and "Exit"
# ends it with exit code 0.
source "$(dirname "$0")/lib.sh"

MENU=
find_menu() {
  MENU=$(xdotool search --name '^cpu-gauge menu$' 2>/dev/null | head -1)
  [[ -n $MENU ]] && xwininfo -id "$MENU" | grep -q IsViewable
}
menu_gone() { ! find_menu; }
# A menu other than the one seen before, which a re-opening replaces.
find_new_menu() { find_menu && [[ $MENU != "$1" ]]; }
menu_origin() {
  xwininfo -id "$MENU" |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
picture() { xwd -silent -id "$GAUGE_WINDOW" | md5sum; }

open_menu_at() {
  local previous=$MENU
  xdotool mousemove "$1" "$2" click 3
  wait_until 5 find_new_menu "$previous" || fail "a right press at $1,$2 opened no menu"
  expect_equal "the menu's corner" "$(menu_origin)" "$1 $2"
}

start_x 1366x768
start_openbox
start_picom
start_gauge
read -r left top < <(gauge_origin)
cx=$((left + 210))
cy=$((top + 210))

xdotool mousemove "$cx" $((cy - 57)) click 3
sleep 0.5
menu_gone || fail "a right press on the ring opened the menu"

open_menu_at "$cx" "$cy"
xdotool click 2
sleep 0.3
find_menu || fail "a middle press closed the menu"

before=$(picture)
sleep 2.5
[[ $(picture) != "$before" ]] || fail "the gauge stopped updating under the open menu"

xdotool mousemove 3 3 click 1
wait_until 5 menu_gone || fail "a press outside left the menu open"
kill -0 "$GAUGE_PID" || fail "a press outside the menu ended the program"
origin_is "$left $top" || fail "a press outside the gauge moved it"

open_menu_at "$cx" "$cy"
xdotool key Escape
wait_until 5 menu_gone || fail "Escape left the menu open"

# A right press on the disc outside the menu opens it again at that press.
open_menu_at "$cx" "$cy"
open_menu_at $((cx - 30)) $((cy - 30))

# A left press on the disc outside the menu closes it and starts a drag.
xdotool mousemove $((cx - 35)) $((cy - 20)) mousedown 1
wait_until 5 menu_gone || fail "a left press on the disc left the menu open"
for step in 1 2 3 4; do
  xdotool mousemove $((cx - 35 + 10 * step)) $((cy - 20 + 5 * step))
  sleep 0.05
done
xdotool mouseup 1
wait_until 5 origin_is "$((left + 40)) $((top + 20))" ||
  fail "the press that closed the menu did not drag: the window is at $(gauge_origin)"
read -r left top < <(gauge_origin)
cx=$((left + 210))
cy=$((top + 210))

open_menu_at "$cx" "$cy"
"$HELPER" close "$GAUGE_WINDOW"
wait_gauge_exit 10
expect_equal "exit code after a close request with the menu open" "$GAUGE_STATUS" 0

start_gauge
read -r left top < <(gauge_origin)
open_menu_at $((left + 210)) $((top + 210))
xdotool mousemove $((left + 230)) $((top + 224)) click 1
wait_until 5 menu_gone || fail "choosing Exit left the menu open"
wait_gauge_exit 10
expect_equal "exit code after Exit" "$GAUGE_STATUS" 0
[[ ! -s $WORK/gauge.err ]] || fail "a normal end wrote to stderr: $(cat "$WORK/gauge.err")"
echo PASS

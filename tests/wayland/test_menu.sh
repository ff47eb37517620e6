# The context menu: a right press on the disc opens its card with the card's
# top-left corner at the pointer, a press outside closes it and the gauge
# goes on, Escape closes it too (the keys reach the gauge only while its
# menu is open), a right press opens it again where that press is, and
# "Exit" ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

# The card is 132 x 36 pixels; its face, #FBFBFB, lies inside a one-pixel
# edge, so on a screenshot its box runs from one pixel past the corner.
card_box() {
  screenshot "$WORK/menu.ppm"
  find_colour "$WORK/menu.ppm" fbfbfb | cut -d' ' -f1-4
}
card_at() { [[ $(card_box) == "$(($1 + 1)) $(($2 + 1)) $(($1 + 130)) $(($2 + 34))" ]]; }
card_gone() {
  screenshot "$WORK/menu.ppm"
  ! find_colour "$WORK/menu.ppm" fbfbfb >/dev/null
}

open_menu_at() {
  click_at "$1" "$2" 3
  wait_until 5 card_at "$1" "$2" ||
    fail "a right press at $1,$2 opened no 132x36 card there: #FBFBFB spans '$(card_box)'"
}

start_sway 1366x768@60Hz
start_gauge
read -r left top < <(gauge_origin)
cx=$((left + 210))
cy=$((top + 210))

open_menu_at "$cx" "$cy"
click_at 20 20
wait_until 5 card_gone || fail "a press outside left the menu open"
kill -0 "$GAUGE_PID" 2>/dev/null || fail "a press outside the menu ended the program"

command -v wtype >/dev/null || fail "wtype is needed to type into the menu"
# The seat of a headless compositor has no keyboard of its own, and a menu
# takes the keyboard as it opens: one wtype holds a keyboard on the seat
# meanwhile, and another types.
"${AS_USER[@]}" wtype -s 60000 &
PIDS+=($!)
seat_has_keyboard() { swaymsg -t get_seats | grep -q '"type": "keyboard"'; }
wait_until 5 seat_has_keyboard || fail "the seat got no keyboard"
open_menu_at "$cx" "$cy"
as_user wtype -k Escape || fail "wtype could not type"
wait_until 5 card_gone || fail "Escape left the menu open"
kill -0 "$GAUGE_PID" 2>/dev/null || fail "Escape ended the program"

open_menu_at $((cx - 30)) $((cy - 25))
# The entry's row, well inside the card.
click_at $((cx - 30 + 30)) $((cy - 25 + 18))
wait_gauge_exit 10
expect_equal "exit code after Exit" "$GAUGE_STATUS" 0
[[ ! -s $WORK/gauge.err ]] || fail "a normal end wrote to stderr: $(cat "$WORK/gauge.err")"
echo PASS

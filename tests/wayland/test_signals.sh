# A layer surface has nothing that asks it to close: kill (TERM) and Ctrl+C
# (INT) are how a session or a user ends the gauge, and both end it with
# exit code 0, quietly, also while its menu holds the pointer grab.
source "$(dirname "$0")/lib.sh"

menu_open() {
  screenshot "$WORK/menu.ppm"
  find_colour "$WORK/menu.ppm" fbfbfb >/dev/null
}

start_sway 1366x768@60Hz
# The signal, and whether the menu is open when it comes.
for entry in "TERM closed" "INT closed" "TERM open"; do
  read -r signal menu <<<"$entry"
  : >"$WORK/gauge.err"
  start_gauge
  if [[ $menu == open ]]; then
    read -r left top < <(gauge_origin)
    click_at $((left + 210)) $((top + 210)) 3
    wait_until 5 menu_open || fail "a right press on the disc opened no menu"
  fi
  kill -"$signal" "$GAUGE_PID"
  wait_gauge_exit 10
  expect_equal "exit code after $signal, the menu $menu" "$GAUGE_STATUS" 0
  [[ ! -s $WORK/gauge.err ]] || fail "$signal, the menu $menu: the gauge wrote to stderr: $(cat "$WORK/gauge.err")"
done
echo PASS

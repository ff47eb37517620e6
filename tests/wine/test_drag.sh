# The Windows program under Wine: a left or middle press on the disc drags
# the window by the pointer's distance, and a drag ends when the program
# loses the focus, and with it the capture, before the release.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
start_helper catcher catcher
start_wine_gauge

# Each drag starts where the last one left the window.
for move in "1 60 -40" "2 -90 25" "1 30 70"; do
  read -r button dx dy <<<"$move"
  read -r left top < <(gauge_origin)
  drag "$button" "$dx" "$dy"
  wait_until 5 origin_is "$((left + dx)) $((top + dy))" ||
    fail "a drag with button $button by $dx,$dy moved the window from $left,$top to $(gauge_origin)"
done

# The focus goes to another program halfway: the window stays where it was then.
read -r left top < <(gauge_origin)
x=$((left + 200)) y=$((top + 200))
xdotool mousemove "$x" "$y" mousedown 1
sleep "$PRESS_SETTLE"
xdotool mousemove $((x + 20)) $((y + 20))
wait_until 5 origin_is "$((left + 20)) $((top + 20))" ||
  fail "the drag did not start: the window went from $left,$top to $(gauge_origin)"
# A report of the window back where it was, as Wine under a manager can echo
# an earlier move late, while the pointer holds still: the window goes back
# to the pointer, not waiting for the next move.
xdotool windowmove "$GAUGE_WINDOW" "$left" "$top"
# Long enough for the report to have come, which the window can answer at once.
sleep 1
wait_until 5 origin_is "$((left + 20)) $((top + 20))" ||
  fail "a late report of an earlier place kept the window at $(gauge_origin), off the pointer"
xdotool windowactivate --sync "$(xdotool search --name '^catcher$' | head -1)" ||
  fail "cannot give the focus to another program"
sleep 0.3
for i in 1 2 3 4 5; do
  xdotool mousemove $((x + 20 + 20 * i)) $((y + 20))
  sleep 0.1
done
sleep 0.5
expect_equal "the window after the drag lost the capture" "$(gauge_origin)" \
  "$((left + 20)) $((top + 20))"
xdotool mouseup 1
kill -0 "$GAUGE_PID" || fail "the program ended"
echo PASS

# The Windows program under Wine: a right press on the disc opens the menu,
# Escape closes it without a choice, and choosing "Exit" ends the program
# with exit code 0.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
start_wine_gauge
read -r left top < <(gauge_origin)

find_menu() { xdotool search --onlyvisible --name '^cpu-gauge menu$' >/dev/null; }
xdotool mousemove $((left + 200)) $((top + 200)) click 3
wait_until 20 find_menu || fail "a right press on the disc opened no menu"
xdotool key Escape
wait_until 10 bash -c "! xdotool search --onlyvisible --name '^cpu-gauge menu\$'" ||
  fail "Escape did not close the menu"
kill -0 "$GAUGE_PID" || fail "Escape ended the program"
xdotool mousemove $((left + 200)) $((top + 200)) click 3
wait_until 20 find_menu || fail "a second right press on the disc opened no menu"
menu=$(xdotool search --name '^cpu-gauge menu$' | head -1)
read -r mx my < <(xwininfo -id "$menu" |
  awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
expect_equal "the menu's corner at the pointer" "$mx $my" "$((left + 200)) $((top + 200))"
xdotool mousemove $((mx + 30)) $((my + 18)) click 1
wait_gauge_exit 20
expect_equal "the exit code after Exit" "$GAUGE_STATUS" "0"
echo PASS

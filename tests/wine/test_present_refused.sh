# The Windows program under Wine, its presents refused for a while after the
# first: no error box opens, the loop goes on, and once Windows takes presents
# again the next frame puts everything drawn meanwhile on screen.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
start_helper catcher catcher
hold_load
echo 1 >"$WORK/refuse"
start_wine_probe
read -r left top < <(gauge_origin)
disc() {
  import -window root "$WORK/shot.png" || fail "no screenshot"
  screen_pixel $((left + 180)) $((top + 210))
}
# The first tick fades the disc from cyan to red, the colour of a high load,
# and starts the pulse: all of it refused.
wait_until 20 presents_reach refused 10 || fail "too few presents refused: $(presents refused)"
expect_equal "presents shown" "$(presents shown)" "1"
expect_equal "the disc while its frames are refused" "$(disc)" "1DE0FF"
kill -0 "$GAUGE_PID" || fail "a refused present ended the program"
! error_box_open || fail "a refused present opened an error box"

rm "$WORK/refuse"
wait_until 5 presents_reach shown 2 || fail "no present after the refusals ended"
sleep 0.3
after=$(disc)
note "the disc after the refusals: $after"
[[ $after != 1DE0FF ]] || fail "the disc's fade, drawn while refused, never reached the screen"
wait_until 5 presents_reach shown 10 || fail "the presents stopped: $(presents shown)"
kill -0 "$GAUGE_PID" || fail "the program ended"
! error_box_open || fail "an error box opened"
echo PASS

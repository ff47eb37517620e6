# On an output of scale 2 the gauge is still 420 x 420 device pixels, drawn
# pixel for pixel as at scale 1, never stretched: its disc is 110 pixels
# across on the screen, it sits in the middle of the output, and a drag
# moves it by the pointer's distance. The pointer moves in the compositor's
# units, half the screenshot's pixels.
source "$(dirname "$0")/lib.sh"

machine_load 0
start_sway 1366x768@60Hz
# crop_at NAME X Y SCALE: the 420 x 420 device pixels from X,Y; grim takes
# its region in the compositor's units and gives the output's pixels.
crop_at() { screenshot "$WORK/$1.ppm" "$(($2 / $4)),$(($3 / $4)) $((420 / $4))x$((420 / $4))"; }

# At scale 1 first, for the picture to hold the other against.
start_gauge
wait_for_ticks 1
read -r left top < <(gauge_origin)
expect_equal "the gauge's corner at scale 1" "$left $top" "473 174"
crop_at plain "$left" "$top" 1
stop_started "$GAUGE_PID"

swaymsg -- output "$OUTPUT" scale 2 >/dev/null || fail "sway refused scale 2"
pointer "extent $(output_size)"
start_gauge
wait_for_ticks 1
read -r left top < <(gauge_origin)
# Placed in the compositor's units: the middle, to the device pixel below.
expect_equal "the gauge's corner at scale 2, in device pixels" "$left $top" "472 174"
crop_at scaled "$left" "$top" 2
disc_width() { "$HELPER" find-colour "$1" 1de0ff | awk '{print $3 - $1 + 1}'; }
expect_equal "the disc's width on the screen" "$(disc_width "$WORK/scaled.ppm")" "$(disc_width "$WORK/plain.ppm")"
cmp -s "$WORK/plain.ppm" "$WORK/scaled.ppm" ||
  fail "at scale 2 the gauge's pixels differ from those at scale 1"

# A drag by 50,25 of the compositor's units is 100,50 device pixels.
drag $(((left + 210) / 2)) $(((top + 210) / 2)) $(((left + 210) / 2 + 50)) $(((top + 210) / 2 + 25))
moved() { [[ $(gauge_origin) == "$((left + 100)) $((top + 50))" ]]; }
wait_until 5 moved || fail "a drag by 50,25 at scale 2 put the gauge at $(gauge_origin), not $((left + 100)) $((top + 50))"
echo PASS

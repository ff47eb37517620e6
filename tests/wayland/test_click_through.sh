# Presses on clear pixels reach the window beneath; presses on the disc stay
# with the gauge. The load is held at 100 %, where the glow reaches furthest.
source "$(dirname "$0")/lib.sh"

machine_load 100
start_sway 1366x768@60Hz
start_catcher
start_gauge
wait_for_ticks 1
read -r left top < <(gauge_origin)

# The glow's rim lies up to 115 pixels from the centre at full load, so a
# press 125 pixels from it is on clear pixels however busy the machine is.
# X Y (in the window), whether the catcher gets it, where.
cases=(
  "3 3 through the window's top-left corner"
  "416 416 through the window's bottom-right corner"
  "210 85 through 125 pixels above the centre"
  "299 299 through 126 pixels down and right of the centre"
  "210 210 kept the centre of the disc"
  "250 230 kept the disc, 45 pixels from its centre"
)

# A press that did not reach the catcher shows only once a later one has:
# a marker press on the catcher's own pixels at the output's corner.
for entry in "${cases[@]}"; do
  read -r x y fate where <<<"$entry"
  : >"$WORK/catcher.out"
  click_at $((left + x)) $((top + y))
  click_at 1 1
  wait_caught "press 1 1 1" || fail "the catcher saw no marker press"
  if grep -qx "press 1 $((left + x)) $((top + y))" "$WORK/catcher.out"; then got=through; else got=kept; fi
  [[ $got == "$fate" ]] || fail "a press on $where ($x,$y in the window) was $got, not $fate"
done
kill -0 "$GAUGE_PID" || fail "the gauge ended"
echo PASS

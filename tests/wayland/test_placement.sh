# Placement at start: centred on the usable area of the output, halves
# rounded to even, as on X11; a panel's reserved strip (swaybar's) is left
# out of that area, and the gauge's margins count from the area's corner.
source "$(dirname "$0")/lib.sh"

# The bar is there from the start, hidden until a case shows it: sway cannot
# add a bar to a running session.
SWAY_CONFIG_MORE='bar {
  id panel
  position top
  height 41
  mode invisible
  tray_output none
}'

# The first workspace's rectangle, which sway keeps to the usable area, as "X Y W H".
usable_area() {
  swaymsg -t get_workspaces | awk '
    /"rect"/ {r = 1}
    r && /"x"/ {x = $2 + 0}
    r && /"y"/ {y = $2 + 0}
    r && /"width"/ {w = $2 + 0}
    r && /"height"/ {print x, y, w, $2 + 0; exit}'
}
usable_is() { [[ $(usable_area) == "$1" ]]; }
origin_is() { [[ $(gauge_origin) == "$1" ]]; }

# mode, panel, the usable area, the expected origin, why.
cases=(
  "1367x771@60Hz invisible|0 0 1367 771|474 176|473.5 and 175.5 round to the even 474 and 176"
  "1025x601@60Hz invisible|0 0 1025 601|302 90|302.5 and 90.5 round to the even 302 and 90"
  "1366x768@60Hz dock|0 41 1366 727|473 195|the 41-pixel bar at the top leaves 727 rows: 41 + 153.5, rounded to 154"
)

# The disc stays opaque cyan at a load of 0 %, which gives the origin exactly.
machine_load 0
start_sway 1367x771@60Hz
for entry in "${cases[@]}"; do
  IFS='|' read -r setting area expected why <<<"$entry"
  read -r mode panel <<<"$setting"
  [[ $(output_mode) == "$(mode_as_told "$mode")" ]] || set_output_mode "$mode"
  swaymsg bar panel mode "$panel" >/dev/null || fail "sway would not set the bar's mode to $panel"
  # The gauge asks for the usable area once, at start.
  wait_until 10 usable_is "$area" || fail "$mode, bar $panel: the usable area is $(usable_area), not $area"
  start_gauge
  wait_until 10 origin_is "$expected" ||
    fail "$mode, bar $panel: the gauge is at $(gauge_origin), not at $expected ($why)"
  stop_started "$GAUGE_PID"
done
echo PASS

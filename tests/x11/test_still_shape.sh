# Under a compositor the window's shapes stay still while the glow pulses:
# each change makes the server, the manager and the compositor fetch the
# shape and repaint the window, so they may change at most once a tick, when
# the load moves the pulse's reach. A press beyond the reach, at radius 80
# from the centre, still reaches the window beneath while the gauge pulses.
# Tried with picom and no manager, and under openbox with picom.
source "$(dirname "$0")/lib.sh"

TICK_MS=1050
COUNT_SECONDS=10

# The gauge reads a machine busy at 10 %, whatever the host does: its glow
# then pulses between radius 65 and 70, within the input shape it keeps,
# and a press at radius 80 must pass through. The shape leaves the point
# out once the second tick has set the pulse.
wait_until_beyond_reach() {
  wait_until 20 bash -c "! '$HELPER' input-holds '$GAUGE_WINDOW' 210 130" ||
    fail "$1: the input shape still holds radius 80 at a load of 10 %"
}

count_shape_changes() {
  local what=$1 counts bounding input limit
  # The second tick sets the pulse, so the count covers it pulsing.
  wait_for_ticks 2
  counts=$("$HELPER" count-shape-notify "$GAUGE_WINDOW" "$COUNT_SECONDS") ||
    fail "$what: could not count shape changes: $counts"
  bounding=$(sed -n 's/.*bounding=\([0-9]*\).*/\1/p' <<<"$counts")
  input=$(sed -n 's/.*input=\([0-9]*\).*/\1/p' <<<"$counts")
  [[ -n $bounding && -n $input ]] || fail "$what: unreadable count: $counts"
  limit=$(((COUNT_SECONDS * 1000 + TICK_MS - 1) / TICK_MS))
  note "$what: $bounding bounding and $input input shape changes in $COUNT_SECONDS s"
  ((input <= limit)) || fail "$what: the input shape changed $input times in $COUNT_SECONDS s (at most $limit ticks)"
  ((bounding <= limit)) || fail "$what: the bounding shape changed $bounding times in $COUNT_SECONDS s (at most $limit ticks)"
}

press_beyond_reach() {
  local what=$1 left top x y
  read -r left top < <(gauge_origin)
  x=$((left + 210))
  y=$((top + 210 - 80))
  wait_until_beyond_reach "$what"
  : >"$WORK/catcher.out"
  xdotool mousemove "$x" "$y" click 1
  xdotool mousemove 1 1 click 1
  wait_until 10 grep -q "press 1 1 1" "$WORK/catcher.out" || fail "$what: the catcher saw no marker click"
  grep -q "^press 1 $x $y\$" "$WORK/catcher.out" ||
    fail "$what: a press at radius 80 from the centre did not reach the window beneath"
}

start_x 1366x768
start_helper catcher catcher
machine_load 10
start_picom
start_gauge
count_shape_changes "picom without a manager"
press_beyond_reach "picom without a manager"
kill "$GAUGE_PID"
wait "$GAUGE_PID" 2>/dev/null || true

start_openbox
start_gauge
count_shape_changes "openbox with picom"
press_beyond_reach "openbox with picom"
echo PASS

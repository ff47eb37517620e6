# --remember-position: the gauge starts where it was last dragged to on
# that monitor and goes back there when the monitor returns; it starts
# centred where that monitor is missing or the file is bad; without the
# option nothing is written.
source "$(dirname "$0")/lib.sh"

export XDG_STATE_HOME=$WORK/state
PLACES=$XDG_STATE_HOME/cpu-gauge/position
CENTRED="473 174"  # (1366 - 420) / 2, (768 - 420) / 2

start_x 1366x768
start_openbox

stop_gauge() {
  kill "$GAUGE_PID"
  wait "$GAUGE_PID" 2>/dev/null || true
}

# Without the option nothing is read or written.
start_gauge
drag_gauge_to 100 60
stop_gauge
[[ ! -e $XDG_STATE_HOME ]] || fail "the gauge wrote $(find "$XDG_STATE_HOME") without being asked"

# With it, a drag is kept and the next start goes there.
start_gauge --remember-position
expect_equal "the first start" "$(gauge_origin)" "$CENTRED"
drag_gauge_to 700 200
stop_gauge
grep -q '^1366x768 700 200 ' "$PLACES" || fail "the place was not kept: $(cat "$PLACES" 2>&1)"
start_gauge --remember-position
expect_equal "the start after a drag" "$(gauge_origin)" "700 200"
[[ ! -s $WORK/gauge.err ]] || fail "a good file was complained of: $(cat "$WORK/gauge.err")"
stop_gauge

# The same monitor at another size is not where the place was kept.
screen_mode 1280x720
start_gauge --remember-position
expect_equal "the start on another mode" "$(gauge_origin)" "430 150"
stop_gauge
screen_mode 1366x768

# A bad file costs one line on stderr and a centred gauge.
for bad in "" "1366x768 700" "1366x768 -5 -5" "$(head -c 300 /dev/urandom | tr -d '\n\0')"; do
  printf '%s' "$bad" >"$PLACES"
  start_gauge --remember-position
  expect_equal "the start with a bad file" "$(gauge_origin)" "$CENTRED"
  [[ $(wc -l <"$WORK/gauge.err") == 1 ]] || fail "a bad file gave: $(cat "$WORK/gauge.err")"
  stop_gauge
done

# Two monitors: kept on the right one, the gauge leaves with it and comes
# back to its place when a monitor of that name and size returns.
rm -f "$PLACES"
output=$(xrandr | awk '/ connected/ {print $1; exit}')
xrandr --setmonitor left 683/180x768/203+0+0 "$output" >/dev/null || fail "cannot lay out the left monitor"
xrandr --setmonitor right 683/180x768/203+683+0 none >/dev/null || fail "cannot lay out the right monitor"
start_gauge --remember-position
drag_gauge_to 800 200
xrandr --delmonitor right >/dev/null || fail "cannot take the right monitor away"
wait_until 5 origin_is "263 200" || fail "with the right monitor gone the gauge is at $(gauge_origin)"
xrandr --setmonitor right 683/180x768/203+683+0 none >/dev/null || fail "cannot bring the right monitor back"
wait_until 5 origin_is "800 200" || fail "the gauge did not go back to its monitor: $(gauge_origin)"
echo PASS

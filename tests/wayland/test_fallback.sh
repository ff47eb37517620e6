# Where Wayland cannot host the gauge it goes through X11: with no
# WAYLAND_DISPLAY, and under a compositor that offers no layer surfaces (as
# GNOME's and weston do). Forced onto such a compositor, it ends with status 1
# and says what is missing.
source "$(dirname "$0")/../x11/lib.sh" "$1"

BARE=$(dirname "$GAUGE")/tests/wayland/bare_compositor
[[ -x $BARE ]] || fail "the bare compositor is not built: $BARE"

export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
"$BARE" bare-0 >"$WORK/bare.out" 2>&1 &
PIDS+=($!)
wait_until 10 grep -q ready "$WORK/bare.out" || fail "the bare compositor did not start"

start_x 800x600

# start_gauge_in SESSION: the gauge with WAYLAND_DISPLAY=SESSION (empty: unset);
# it must show on the X server.
start_gauge_in() {
  if [[ -n $1 ]]; then export WAYLAND_DISPLAY=$1; else unset WAYLAND_DISPLAY; fi
  start_gauge
  unset WAYLAND_DISPLAY
  stop_started "$GAUGE_PID"
}
start_gauge_in ""
start_gauge_in bare-0

WAYLAND_DISPLAY=bare-0 CPU_GAUGE_WINDOW_SYSTEM=wayland "$GAUGE" 2>"$WORK/forced.err" &
forced=$!
PIDS+=($forced)
wait_until 10 bash -c "! kill -0 $forced" || fail "forced onto the bare compositor, the gauge did not end"
status=0
wait "$forced" || status=$?
forget "$forced"
expect_equal "the exit status forced onto a compositor without layer surfaces" "$status" 1
grep -q "layer surfaces" "$WORK/forced.err" ||
  fail "the error does not say what is missing: $(cat "$WORK/forced.err")"
echo PASS

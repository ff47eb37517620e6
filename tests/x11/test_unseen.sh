# Nobody sees the gauge while the screen saver runs or the window is
# minimised: it makes no frames then, and makes them again at once after.
# At full load the glow changes in every frame it makes, so a quiet window
# means frames were not made, not that nothing changed.
source "$(dirname "$0")/lib.sh"

# expect_frames LABEL SECONDS LOW HIGH
expect_frames() {
  local frames gap
  read -r frames gap < <(frame_count "$GAUGE_WINDOW" "$2")
  note "$1: $frames frames in $2 s"
  ((frames >= $3 && frames <= $4)) || fail "$1: $frames frames in $2 s, expected $3 to $4"
}

# The gauge reads a machine busy at 100 %, whatever the host does.
machine_load 100
start_x 1366x768
start_openbox
start_picom
start_gauge
# The second tick sets the pulse.
wait_for_ticks 2
expect_frames "seen" 2 50 1000

xset s activate
sleep 0.3
expect_frames "the screen saver on" 4 0 2
xset s reset
# Within one tick: the saver's end is a notice, not something read on the tick.
expect_frames "the screen saver off again" 1.1 10 1000

xdotool windowminimize --sync "$GAUGE_WINDOW" || fail "openbox did not minimise the gauge"
sleep 0.3
expect_frames "minimised" 3 0 2
xdotool windowactivate --sync "$GAUGE_WINDOW" 2>/dev/null || xdotool windowmap --sync "$GAUGE_WINDOW"
expect_frames "restored" 1.1 10 1000
kill -0 "$GAUGE_PID" || fail "the gauge ended"
echo PASS

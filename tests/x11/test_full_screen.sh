# A focused full-screen window over the gauge hides it, though a compositor
# never says so: the gauge makes no frames behind it, goes on ticking, and
# shows again as soon as it goes. One on another monitor changes nothing.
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

# wait_full_screen X: until the helper's window fills the monitor that
# starts at X and has the focus.
full_screen_window() { xdotool search --name '^full-screen$' 2>/dev/null | head -1; }
fills_monitor_at() {
  local window
  window=$(full_screen_window)
  [[ -n $window ]] &&
    xwininfo -id "$window" | grep -q "Absolute upper-left X: *$1\$" &&
    xwininfo -id "$window" | grep -q "Width: 1366" &&
    xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$window")"
}

machine_load 100
start_x 2732x768
start_openbox
start_picom
output=$(xrandr | awk '/ connected/ {print $1; exit}')
xrandr --setmonitor left 1366/361x768/203+0+0 "$output" >/dev/null || fail "cannot lay out the left monitor"
xrandr --setmonitor right 1366/361x768/203+1366+0 none >/dev/null || fail "cannot lay out the right monitor"
start_gauge
[[ $(gauge_origin) == "473 174" ]] || fail "the gauge is at $(gauge_origin), not in the left monitor's middle"
# The second tick sets the pulse.
wait_for_ticks 2
expect_frames "seen" 2 50 1000

start_helper other-monitor full-screen 1600 100
wait_until 10 fills_monitor_at 1366 || fail "the window did not go full-screen on the right monitor"
sleep 0.3
expect_frames "a focused full-screen window on the other monitor" 2 50 1000
stop_started "${PIDS[-1]}"
wait_until 10 bash -c '[[ -z $(xdotool search --name "^full-screen\$" 2>/dev/null) ]]' ||
  fail "the window on the other monitor did not go"

start_helper cover full-screen 100 100
cover=${PIDS[-1]}
wait_until 10 fills_monitor_at 0 || fail "the window did not go full-screen over the gauge"
sleep 0.3
reads=$(counter_reads)
expect_frames "behind a focused full-screen window" 4 0 2
(($(counter_reads) >= reads + 3)) || fail "the gauge read its counters $(($(counter_reads) - reads)) times in 4 s behind the window"

stop_started "$cover"
# The window's end is a notice, not something looked at on the tick.
expect_frames "the full-screen window closed" 3 10 1000
kill -0 "$GAUGE_PID" || fail "the gauge ended"
echo PASS

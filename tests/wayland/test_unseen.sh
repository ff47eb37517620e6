# A full-screen window covers the top layer, and the compositor then asks
# the gauge for no frames: at full load, where the glow changes in every
# frame it makes, it makes none while covered (one may be on its way as the
# cover comes), its animation clock rests, and it makes frames again at
# once when uncovered. Frames are
# counted in the gauge's own protocol log, each one attaching a buffer.
source "$(dirname "$0")/lib.sh"


# frames_over SECONDS: how many frames the gauge makes in the next SECONDS.
frames_over() {
  local before
  before=$(frames)
  sleep "$1"
  echo $(($(frames) - before))
}

machine_load 100
start_sway 1366x768@60Hz
start_catcher
start_gauge WAYLAND_DEBUG=client
wait_for_ticks 2
seen=$(frames_over 1)
note "seen: $seen frames in 1 s"
((seen >= 30)) || fail "seen at full load, only $seen frames in 1 s"

swaymsg fullscreen enable >/dev/null || fail "sway did not make the catcher full-screen"
# The frame asked for as the cover came may still be answered.
sleep 0.5
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$GAUGE_PID/status"; }
woken=$(wakeups)
covered=$(frames_over 2)
woken=$(($(wakeups) - woken))
note "covered: $covered frames and $woken wakeups in 2 s"
((covered <= 1)) || fail "covered by a full-screen window, the gauge made $covered frames in 2 s"
# Its animations rest too: the ticks and the clock-rate probe wake it a
# few times a second, a running animation clock at least 20 times.
((woken <= 20)) || fail "covered, the gauge still woke $woken times in 2 s"

swaymsg fullscreen disable >/dev/null || fail "sway did not end the full screen"
wait_until 2 frames_reach $(($(frames) + 20)) ||
  fail "uncovered, the gauge made fewer than 20 frames in 2 s"
kill -0 "$GAUGE_PID" || fail "the gauge ended"
echo PASS

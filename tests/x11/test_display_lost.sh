# When the X server goes away under a running gauge, the program ends by
# itself, says why, and neither hangs nor crashes.
source "$(dirname "$0")/lib.sh"

for round in 1 2 3; do
  start_x
  start_gauge
  # Let a tick or two run, so the loss can meet the program anywhere in its loop.
  sleep "0.$((round * 4))"
  { kill -KILL "$XVFB_PID" && wait "$XVFB_PID"; } 2>/dev/null || true
  wait_gauge_exit 10
  ((GAUGE_STATUS < 128)) || fail "round $round: the gauge died of signal $((GAUGE_STATUS - 128))"
  ((GAUGE_STATUS == 1)) || fail "round $round: a lost display ended with $GAUGE_STATUS, not 1"
  grep -q 'connection to the X display was lost' "$WORK/gauge.err" ||
    fail "round $round: no word of the lost display: $(cat "$WORK/gauge.err")"
done
echo PASS

# Figures, not a test: what the gauge on its Wayland back end keeps as its
# output goes and another comes, CYCLES times (100), on sway's X11 back end:
# its resident memory (VmRSS) and its open file descriptors after the first
# cycle and after the last. Each cycle closes the gauge's one output, so
# that for a moment there is none, makes the next, and waits until the
# gauge shows on it.
#   bash tests/wayland/measure_outputs.sh build/cpu-gauge [CYCLES]
source "$(dirname "$0")/lib.sh"

CYCLES=${2:-100}
[[ $CYCLES =~ ^[1-9][0-9]*$ ]] || fail "CYCLES must be a positive number, not '$CYCLES'"

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$GAUGE_PID/status"; }
open_fds() { find "/proc/$GAUGE_PID/fd" -mindepth 1 -maxdepth 1 | wc -l; }
figures() { echo "VmRSS $(rss_kib) KiB, $(open_fds) open fds"; }

# A pulsing glow, so that frames go on through every cycle.
machine_load 50
start_sway_x11 1
start_gauge
wait_for_ticks 2
note "before the first cycle: $(figures)"

output=X11-1
for ((cycle = 1; cycle <= CYCLES; cycle++)); do
  remove_output "$output"
  swaymsg create_output >/dev/null || fail "cycle $cycle: sway made no output"
  output=X11-$((cycle + 1))
  wait_until 10 outputs_are "$output" || fail "cycle $cycle: sway has the outputs '$(output_names)'"
  wait_until 10 gauge_shown || fail "cycle $cycle: the gauge did not show on $output"
  kill -0 "$GAUGE_PID" 2>/dev/null || fail "cycle $cycle: the gauge ended"
  if ((cycle == 1)); then
    wait_for_ticks $(($(counter_reads) - READS_AT_START + 1))
    first=$(figures)
    note "after the first cycle: $first"
  fi
done
# Settled as after the first: a tick has passed on the last output.
wait_for_ticks $(($(counter_reads) - READS_AT_START + 1))
echo "after cycle 1: $first"
echo "after cycle $CYCLES: $(figures)"

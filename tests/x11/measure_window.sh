# Figures of the running gauge, not a test: the median time from exec to a
# viewable window, memory 5 s after start, and CPU used over a quiet stretch.
#   bash tests/x11/measure_window.sh build/cpu-gauge [runs] [seconds of CPU]
# Each is taken with no manager, and under openbox with picom; the last
# stretch holds the load at 100 % with a load generator at the lowest
# priority, so the glow pulses at its full amplitude.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/measure_lib.sh"

RUNS=${2:-15}
CPU_SECONDS=${3:-20}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

startup_ms() {
  for _ in $(seq "$RUNS"); do timeout 20 "$HELPER" startup "$GAUGE"; done | median
}

memory_and_cpu() {
  start_gauge
  sleep 5
  local rss pss
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$GAUGE_PID/status")
  pss=$(awk '/^Pss:/ {print $2}' "/proc/$GAUGE_PID/smaps_rollup")
  echo "  VmRSS $((rss / 1024)).$((rss % 1024 * 10 / 1024)) MiB, Pss $((pss / 1024)).$((pss % 1024 * 10 / 1024)) MiB (5 s after start)"
  # The X server and the compositor work for every frame we present, so
  # their share is counted too.
  local -A before
  local name pid
  local -A watched=([gauge]=$GAUGE_PID [X server]=$XVFB_PID)
  [[ -n ${PICOM_PID:-} ]] && watched[compositor]=$PICOM_PID
  for name in "${!watched[@]}"; do before[$name]=$(cpu_ns "${watched[$name]}"); done
  local wakeupsBefore busyBefore totalBefore
  wakeupsBefore=$(wakeups "$GAUGE_PID")
  read -r busyBefore totalBefore < <(machine_counters)
  sleep "$CPU_SECONDS"
  local wakeupsAfter busyAfter totalAfter
  wakeupsAfter=$(wakeups "$GAUGE_PID")
  read -r busyAfter totalAfter < <(machine_counters)
  local line="  CPU over ${CPU_SECONDS} s, % of one core:"
  for name in gauge "X server" compositor; do
    pid=${watched[$name]:-}
    [[ -n $pid ]] || continue
    line+=" $name $(awk -v t=$(($(cpu_ns "$pid") - before[$name])) -v s="$CPU_SECONDS" \
      'BEGIN {printf "%.3f", 100 * t / 1e9 / s}'),"
  done
  echo "${line%,}"
  echo "  gauge wakeups: $(awk -v w=$((wakeupsAfter - wakeupsBefore)) -v s="$CPU_SECONDS" \
    'BEGIN {printf "%.1f", w / s}') a second; machine load $(awk -v b=$((busyAfter - busyBefore)) \
    -v t=$((totalAfter - totalBefore)) 'BEGIN {printf "%.1f", t ? 100 * b / t : 0}') %"
  kill "$GAUGE_PID"
  wait "$GAUGE_PID" 2>/dev/null || true
}

start_x 1366x768
echo "no manager, no compositor:"
echo "  start-up to viewable: median $(startup_ms) ms of $RUNS runs"
memory_and_cpu
start_openbox
start_picom
echo "openbox with picom:"
echo "  start-up to viewable: median $(startup_ms) ms of $RUNS runs"
memory_and_cpu
echo "openbox with picom, the load held at 100 %:"
nice -n 19 stress-ng --cpu "$(nproc)" --quiet >/dev/null 2>&1 &
PIDS+=($!)
memory_and_cpu

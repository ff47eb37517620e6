# Figures, not a test: in one sway session, side by side, what the gauge on
# its Wayland back end, the gauge through XWayland, and the plain reference
# (bench/reference_glow) through XWayland cost: their own CPU, sway's and
# Xwayland's, at rest (the load at 2 %, the small pulse) and at full load.
#   bash tests/wayland/measure_cost.sh build/cpu-gauge [seconds per stretch] [rounds] [LANDED]
# LANDED, when given, is another build of the gauge (the last landing), run
# on its Wayland back end in the same rotation.
# The gauges read the load from a counter file held at that load and bound
# over /proc/stat in their own mount namespace, so the host's own load does
# not move the pulse. Stretches alternate, so drift touches all alike. CPU is
# % of one core, from the scheduler's count of each process's threads.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../x11/measure_lib.sh"

STRETCH=${2:-15}
ROUNDS=${3:-2}
LANDED=${4:+$(readlink -f "$4")}
[[ -z $LANDED || -x $LANDED ]] || fail "not a program: $4"
REFERENCE=$(dirname "$GAUGE")/bench/reference_glow
COUNTERS_HELPER=$(dirname "$GAUGE")/tests/x11/x11_test_helper
[[ -x $REFERENCE && -x $COUNTERS_HELPER ]] || fail "build the benchmarks and the X11 test helper first"

# counters PERCENT: the counter file, held at PERCENT % from now on.
COUNTERS_PID=
counters() {
  [[ -z $COUNTERS_PID ]] || stop_started "$COUNTERS_PID"
  rm -f "$WORK/counters"
  "$COUNTERS_HELPER" counters "$WORK/counters" "$1" &
  COUNTERS_PID=$!
  PIDS+=("$COUNTERS_PID")
  wait_until 5 test -s "$WORK/counters" || fail "no counter file"
  chmod 644 "$WORK/counters"
}
GAUGE_LAUNCH=(unshare --mount --propagation private
  sh -c 'mount --bind "$0" /proc/stat && exec "$@"' "$WORK/counters")

SWAY_CONFIG_MORE="xwayland force" start_sway 1366x768@60Hz
xwayland_pid() { pgrep -u "$SWAY_USER" -x Xwayland | head -1; }
wait_until 20 xwayland_pid || fail "sway started no Xwayland"
XWAYLAND_PID=$(xwayland_pid)
X_DISPLAY=$(tr '\0' '\n' <"/proc/$XWAYLAND_PID/cmdline" | grep -m1 '^:[0-9]*$') ||
  fail "cannot tell Xwayland's display"

# run_program KIND LOAD: starts KIND (wayland, xwayland, reference) at LOAD
# (rest, full) and sets PROGRAM_PID.
run_program() {
  case $1 in
    wayland) launch_gauge ;;
    landed)
      local own=$GAUGE_RUN
      GAUGE_RUN=$LANDED_RUN
      launch_gauge
      GAUGE_RUN=$own
      ;;
    xwayland) launch_gauge "DISPLAY=$X_DISPLAY" CPU_GAUGE_WINDOW_SYSTEM=x11 ;;
    reference)
      local stop=()
      [[ $2 == full ]] && stop=(--full)
      "${AS_USER[@]}" "DISPLAY=$X_DISPLAY" "$REFERENCE" "${stop[@]}" 2>"$WORK/reference.err" &
      GAUGE_PID=$!
      PIDS+=("$GAUGE_PID")
      ;;
  esac
  PROGRAM_PID=$GAUGE_PID
}

# stretch KIND LOAD: "own sway xwayland" in % of a core over one stretch,
# after the gauge's second tick has set its pulse.
stretch() {
  run_program "$1" "$2"
  sleep 3
  kill -0 "$PROGRAM_PID" || fail "$1 ended: $(tail -3 "$WORK/gauge.err" "$WORK/reference.err" 2>/dev/null)"
  local own0 sway0 x0 own1 sway1 x1
  own0=$(cpu_ns "$PROGRAM_PID") sway0=$(cpu_ns "$SWAY_PID") x0=$(cpu_ns "$XWAYLAND_PID")
  sleep "$STRETCH"
  own1=$(cpu_ns "$PROGRAM_PID") sway1=$(cpu_ns "$SWAY_PID") x1=$(cpu_ns "$XWAYLAND_PID")
  stop_started "$PROGRAM_PID"
  awk -v s="$STRETCH" -v o=$((own1 - own0)) -v w=$((sway1 - sway0)) -v x=$((x1 - x0)) \
    'BEGIN {printf "%.2f %.2f %.2f\n", o / s / 1e7, w / s / 1e7, x / s / 1e7}'
}

KINDS=(wayland xwayland reference)
if [[ -n $LANDED ]]; then
  # From a folder the sway user can read, as the gauge itself may be.
  mkdir -p -m 0755 "$WORK/landed"
  cp "$LANDED" "$WORK/landed/cpu-gauge"
  chmod 0755 "$WORK/landed/cpu-gauge"
  LANDED_RUN=$WORK/landed/cpu-gauge
  KINDS=(wayland landed xwayland reference)
fi

for load in rest full; do
  if [[ $load == rest ]]; then counters 2; else counters 100; fi
  : >"$WORK/$load"
  for round in $(seq "$ROUNDS"); do
    for kind in "${KINDS[@]}"; do
      echo "$kind $(stretch "$kind" "$load")" >>"$WORK/$load"
      note "$load, round $round: $(tail -1 "$WORK/$load")"
    done
  done
done

echo "One sway session at 60 Hz, $ROUNDS rounds of $STRETCH s each, % of one core (means):"
printf '%-10s %-26s %8s %8s %9s %8s\n' load program own sway Xwayland all
for load in rest full; do
  for kind in "${KINDS[@]}"; do
    awk -v k="$kind" -v l="$load" '$1 == k {o += $2; w += $3; x += $4; n++}
      END {printf "%-10s %-26s %8.2f %8.2f %9.2f %8.2f\n", l,
        (k == "wayland" ? "gauge, Wayland back end" : k == "landed" ? "landing, Wayland back end" : k == "xwayland" ? "gauge through XWayland" : "reference through XWayland"),
        o / n, w / n, x / n, (o + w + x) / n}' "$WORK/$load"
  done
done

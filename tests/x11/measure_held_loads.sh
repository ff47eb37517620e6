# Figures, not a test: what the gauge costs the desktop while it shows loads
# held by a counter file (bound over /proc/stat in its own mount namespace,
# so that the reading does not move with what the gauge or anyone else
# costs), beside another build of it (the last landing), in stretches that
# alternate between the two. A display at 60 Hz (Xorg's dummy driver as
# root, else Xvfb with a 60 Hz mode), openbox and picom.
#   bash tests/x11/measure_held_loads.sh build/cpu-gauge LANDED [seconds per stretch] [rounds] [loads]
# loads: a quoted list of percentages, "0 2 5 10 100" unless given. For each
# load and build: the gauge's own CPU, the X server's and picom's (% of one
# core, the scheduler's count), the gauge's wakeups and its frames a second
# as a compositor counts them (DAMAGE); then this build's figures over the
# landing's, as ratios of the sums over all rounds, each round's in brackets.
# The machine's own busy share over all CPUs during the stretches tells how
# much others were doing meanwhile.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/measure_lib.sh"

LANDED=${2:+$(readlink -f "$2")}
STRETCH=${3:-15}
ROUNDS=${4:-2}
LOADS=(${5:-0 2 5 10 100})
[[ -n $LANDED && -x $LANDED ]] || fail "usage: measure_held_loads.sh GAUGE LANDED [seconds] [rounds] [loads]"
[[ $STRETCH =~ ^[1-9][0-9]*$ && $ROUNDS =~ ^[1-9][0-9]*$ ]] || fail "seconds and rounds are whole and above 0"
# The first tick reads the load since boot, the second the held one and sets the pulse.
GAUGE_SETTLE=3

# counters PERCENT: the counter file, held at PERCENT % from now on.
COUNTERS_PID=
counters() {
  [[ -z $COUNTERS_PID ]] || stop_started "$COUNTERS_PID"
  rm -f "$WORK/counters"
  "$HELPER" counters "$WORK/counters" "$1" &
  COUNTERS_PID=$!
  PIDS+=("$COUNTERS_PID")
  wait_until 5 test -s "$WORK/counters" || fail "no counter file"
  chmod 0644 "$WORK/counters"
}
GAUGE_LAUNCH=(unshare --mount --propagation private)
(($(id -u) == 0)) || GAUGE_LAUNCH=(unshare --user --map-root-user --mount --propagation private)
GAUGE_LAUNCH+=(sh -c 'mount --bind "$0" /proc/stat && exec "$@"' "$WORK/counters")

declare -A FIG=()

# stretch KEY: one stretch of the gauge started last, with the desktop.
stretch() {
  local key=$1 frames own0 x0 picom0 woke0 busy0 total0 own1 x1 picom1 woke1 busy1 total1 count gap
  "$HELPER" count-frames "$GAUGE_WINDOW" "$STRETCH" >"$WORK/frames" 2>&1 &
  frames=$!
  PIDS+=("$frames")
  own0=$(cpu_ns "$GAUGE_PID") x0=$(cpu_ns "$XVFB_PID") picom0=$(cpu_ns "$PICOM_PID")
  woke0=$(wakeups "$GAUGE_PID")
  read -r busy0 total0 < <(machine_counters)
  sleep "$STRETCH"
  own1=$(cpu_ns "$GAUGE_PID") x1=$(cpu_ns "$XVFB_PID") picom1=$(cpu_ns "$PICOM_PID")
  woke1=$(wakeups "$GAUGE_PID")
  read -r busy1 total1 < <(machine_counters)
  wait_until 10 bash -c "! kill -0 $frames" || true
  stop_started "$frames"
  read -r count gap < <(sed -n 's/^frames=\([0-9]*\) median_gap_ms=\([0-9.]*\)$/\1 \2/p' "$WORK/frames")
  [[ -n ${count:-} ]] || fail "the frame counter said: $(cat "$WORK/frames")"
  FIG[$key/own]+=" $(awk -v t=$((own1 - own0)) -v s="$STRETCH" 'BEGIN {printf "%.4f", t / s / 1e7}')"
  FIG[$key/X]+=" $(awk -v t=$((x1 - x0)) -v s="$STRETCH" 'BEGIN {printf "%.4f", t / s / 1e7}')"
  FIG[$key/picom]+=" $(awk -v t=$((picom1 - picom0)) -v s="$STRETCH" 'BEGIN {printf "%.4f", t / s / 1e7}')"
  FIG[$key/wakeups]+=" $(awk -v w=$((woke1 - woke0)) -v s="$STRETCH" 'BEGIN {printf "%.2f", w / s}')"
  FIG[$key/frames]+=" $(awk -v n="$count" -v s="$STRETCH" 'BEGIN {printf "%.2f", n / s}')"
  FIG[busy]+=" $(awk -v b=$((busy1 - busy0)) -v t=$((total1 - total0)) 'BEGIN {printf "%.2f", t ? 100 * b / t : 0}')"
}

measure() {
  GAUGE=$2 start_gauge
  sleep "$GAUGE_SETTLE"
  stretch "$1"
  stop_started "$GAUGE_PID"
}

mean() { awk -v l="$1" 'BEGIN {n = split(l, v, " "); for (i = 1; i <= n; i++) s += v[i]; printf "%.2f", n ? s / n : 0}'; }
plus() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) printf " %.4f", x[i] + y[i]}'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) {sa += x[i]; sb += y[i]}
    printf "%s [rounds:", (sb > 0 ? sprintf("%.2f", sa / sb) : "n/a")
    for (i = 1; i <= n; i++) printf " %s", (y[i] > 0 ? sprintf("%.2f", x[i] / y[i]) : "n/a")
    printf "]"}'
}

if [[ $(id -u) -eq 0 ]]; then
  start_xorg_dummy 60
  DISPLAY60="Xorg (dummy driver) at 60 Hz"
else
  start_x 1366x768
  set_refresh 60
  DISPLAY60="Xvfb with a 60 Hz mode"
fi
start_openbox
start_picom

for load in "${LOADS[@]}"; do
  counters "$load"
  for round in $(seq "$ROUNDS"); do
    note "$(date +%T) load $load %, round $round of $ROUNDS"
    # Which build goes first alternates too.
    if ((round % 2)); then
      measure "$load/gauge" "$GAUGE"
      measure "$load/landed" "$LANDED"
    else
      measure "$load/landed" "$LANDED"
      measure "$load/gauge" "$GAUGE"
    fi
  done
done

echo "$DISPLAY60, openbox and picom; $ROUNDS rounds of $STRETCH s a build and load, alternating;"
echo "the machine was $(mean "${FIG[busy]}") % busy over all CPUs meanwhile [stretches:${FIG[busy]}]"
printf '%-5s %-8s %8s %8s %8s %8s %9s %9s\n' load build gauge X picom all wakeups/s frames/s
for load in "${LOADS[@]}"; do
  for build in gauge landed; do
    key=$load/$build
    printf '%-5s %-8s %8s %8s %8s %8s %9s %9s\n' "$load %" "$build" "$(mean "${FIG[$key/own]}")" \
      "$(mean "${FIG[$key/X]}")" "$(mean "${FIG[$key/picom]}")" \
      "$(mean "$(plus "$(plus "${FIG[$key/own]}" "${FIG[$key/X]}")" "${FIG[$key/picom]}")")" \
      "$(mean "${FIG[$key/wakeups]}")" "$(mean "${FIG[$key/frames]}")"
  done
done
echo "This build over the landing:"
for load in "${LOADS[@]}"; do
  all() { plus "$(plus "${FIG[$load/$1/own]}" "${FIG[$load/$1/X]}")" "${FIG[$load/$1/picom]}"; }
  echo "  $load %: the gauge's own CPU $(ratio "${FIG[$load/gauge/own]}" "${FIG[$load/landed/own]}");" \
    "gauge, X and picom $(ratio "$(all gauge)" "$(all landed)");" \
    "frames $(ratio "${FIG[$load/gauge/frames]}" "${FIG[$load/landed/frames]}")"
done

# What the gauge costs where the desktop asks for still animations, not a
# test: one session on a display that refreshes at 60 Hz (Xorg's dummy driver
# as root, else Xvfb with a 60 Hz mode), openbox and picom, the load held at
# 100 %, in stretches that alternate so that a drifting machine moves every
# side alike:
#   still   the gauge with --motion=reduced
#   moving  the gauge with --motion=full
#   floor   bench/wakeup_floor woken on the tick's schedule alone, making the
#           clock-rate probe's priority calls around its sleeps
# It reports the still gauge's frames a tick as a compositor counts them
# (DAMAGE), its own CPU against the floor's, and the X server's and picom's
# CPU beside the still gauge against theirs beside the moving one. Ratios are
# of the sums over all rounds; each round's own follows in brackets.
#   bash tests/x11/measure_motion.sh build/cpu-gauge [seconds per stretch] [rounds]
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/measure_lib.sh"

STRETCH=${2:-20}
ROUNDS=${3:-3}
[[ $STRETCH =~ ^[1-9][0-9]*$ && $ROUNDS =~ ^[1-9][0-9]*$ ]] ||
  fail "usage: measure_motion.sh GAUGE [seconds per stretch] [rounds], both whole and above 0"
FLOOR=$(dirname "$GAUGE")/bench/wakeup_floor
[[ -x $FLOOR ]] || fail "the floor is not built: $FLOOR"
command -v stress-ng >/dev/null || fail "stress-ng is needed to hold the load at 100 %"
TICK_MS=1050
# The second tick reads the present load and sets the glow's size.
SETTLE=3

declare -A FIG=()

# stretch KEY NAME=PID...: each named process's share of one core over
# STRETCH seconds, appended to FIG[KEY/NAME].
stretch() {
  local key=$1 named
  shift
  local -A pid=() ran=()
  for named in "$@"; do
    pid[${named%%=*}]=${named#*=}
    ran[${named%%=*}]=$(cpu_ns "${named#*=}")
  done
  local start elapsed name
  start=$(date +%s%N)
  sleep "$STRETCH"
  elapsed=$(($(date +%s%N) - start))
  for name in "${!pid[@]}"; do
    FIG[$key/$name]+=" $(awk -v t=$(($(cpu_ns "${pid[$name]}") - ran[$name])) -v e="$elapsed" \
      'BEGIN {printf "%.4f", 100 * t / e}')"
  done
}

measure_gauge() {
  local key=$1 frames count
  shift
  start_gauge "$@"
  sleep "$SETTLE"
  "$HELPER" count-frames "$GAUGE_WINDOW" "$STRETCH" >"$WORK/frames" 2>&1 &
  frames=$!
  PIDS+=("$frames")
  stretch "$key" gauge="$GAUGE_PID" "${DESKTOP[@]}"
  wait_until 10 bash -c "! kill -0 $frames" || true
  stop_started "$frames"
  count=$(sed -n 's/^frames=\([0-9]*\) .*/\1/p' "$WORK/frames")
  [[ -n $count ]] || fail "the frame counter said: $(cat "$WORK/frames")"
  FIG[$key/frames]+=" $(awk -v n="$count" -v s="$STRETCH" -v t="$TICK_MS" \
    'BEGIN {printf "%.2f", n / (s * 1000 / t)}')"
  stop_started "$GAUGE_PID"
}

measure_floor() {
  "$FLOOR" 0 --priorities &
  local pid=$!
  PIDS+=("$pid")
  sleep 1
  stretch floor floor="$pid" "${DESKTOP[@]}"
  stop_started "$pid"
}

mean() { awk -v l="$1" 'BEGIN {n = split(l, v, " "); for (i = 1; i <= n; i++) s += v[i]; printf "%.2f", n ? s / n : 0}'; }
plus() { awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " "); for (i = 1; i <= n; i++) printf " %.4f", x[i] + y[i]}'; }
# ratio A B: of the sums, then each round's in brackets.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) { sa += x[i]; sb += y[i]; each = each sprintf(" %.3f", y[i] ? x[i] / y[i] : 0) }
    printf "%.3f (%s )", sb ? sa / sb : 0, each }'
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
WM_PID=${PIDS[-1]}
start_picom
DESKTOP=(X="$XVFB_PID" compositor="$PICOM_PID")
nice -n 19 stress-ng --cpu "$(nproc)" --cpu-load 100 --quiet >/dev/null 2>&1 &
PIDS+=($!)

for round in $(seq "$ROUNDS"); do
  note "$(date +%T) round $round of $ROUNDS"
  measure_gauge still --motion=reduced
  measure_floor
  measure_gauge moving --motion=full
done

desktop() { plus "${FIG[$1/X]}" "${FIG[$1/compositor]}"; }
cat <<REPORT
$DISPLAY60, openbox and picom, the load at 100 %, $ROUNDS rounds of $STRETCH s
frames a tick (DAMAGE), still: $(mean "${FIG[still/frames]}")  moving: $(mean "${FIG[moving/frames]}")
own CPU % of a core, still: $(mean "${FIG[still/gauge]}")  floor: $(mean "${FIG[floor/floor]}")  moving: $(mean "${FIG[moving/gauge]}")
  still / floor: $(ratio "${FIG[still/gauge]}" "${FIG[floor/floor]}")
X server + picom % of a core, still: $(mean "$(desktop still)")  moving: $(mean "$(desktop moving)")  beside the floor: $(mean "$(desktop floor)")
  still / moving: $(ratio "$(desktop still)" "$(desktop moving)")
REPORT

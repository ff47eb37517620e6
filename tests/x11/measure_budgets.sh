# The gauge's cost budgets, not a test: each figure is taken beside what it is
# judged against, in one X session, in stretches that alternate (gauge,
# reference, gauge, reference...) so that a drifting machine moves both sides
# alike. A ratio is of the sums over all rounds; each round's own ratio follows
# in brackets to show the spread.
#   bash tests/x11/measure_budgets.sh build/cpu-gauge [seconds per stretch] [rounds]
# The plain programs it compares against are built beside the gauge, in bench/.
# Shares are % of one core from the scheduler's count, unless said otherwise.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/measure_lib.sh"

STRETCH=${2:-20}
ROUNDS=${3:-2}
[[ $STRETCH =~ ^[1-9][0-9]*$ && $ROUNDS =~ ^[1-9][0-9]*$ ]] ||
  fail "usage: measure_budgets.sh GAUGE [seconds per stretch] [rounds], both whole and above 0"
REFERENCE=$(dirname "$GAUGE")/bench/reference_glow
FLOOR=$(dirname "$GAUGE")/bench/wakeup_floor
[[ -x $REFERENCE && -x $FLOOR ]] || fail "the plain programs are not built: $REFERENCE $FLOOR"
command -v stress-ng >/dev/null || fail "stress-ng is needed to hold the load at 100 %"

# The gauge's first tick comes 1050 ms after start and reads the load since
# boot; the second reads the present load and sets the pulse it keeps.
GAUGE_SETTLE=3
OTHER_SETTLE=1

# Figures by "situation/subject/what", each a list with one number a round.
declare -A FIG=()

# stretch KEY NAME=PID...: for STRETCH seconds, appends each named process's
# share and wakeups a second to FIG[KEY/NAME] and FIG[KEY/NAME.wakeups], and
# the machine's busy share over all CPUs to FIG[KEY/busy].
stretch() {
  local key=$1 named name
  shift
  local -A pid=() ran=() woke=()
  for named in "$@"; do
    name=${named%%=*}
    pid[$name]=${named#*=}
    ran[$name]=$(cpu_ns "${pid[$name]}")
    woke[$name]=$(wakeups "${pid[$name]}")
  done
  local busyBefore totalBefore busyAfter totalAfter start elapsed
  read -r busyBefore totalBefore < <(machine_counters)
  start=$(date +%s%N)
  sleep "$STRETCH"
  elapsed=$(($(date +%s%N) - start))
  read -r busyAfter totalAfter < <(machine_counters)
  for name in "${!pid[@]}"; do
    FIG[$key/$name]+=" $(awk -v t=$(($(cpu_ns "${pid[$name]}") - ran[$name])) -v e="$elapsed" \
      'BEGIN {printf "%.4f", 100 * t / e}')"
    FIG[$key/$name.wakeups]+=" $(awk -v w=$(($(wakeups "${pid[$name]}") - woke[$name])) \
      -v e="$elapsed" 'BEGIN {printf "%.2f", w * 1e9 / e}')"
  done
  FIG[$key/busy]+=" $(awk -v b=$((busyAfter - busyBefore)) -v t=$((totalAfter - totalBefore)) \
    'BEGIN {printf "%.4f", t ? 100 * b / t : 0}')"
}

# The mean of a list, and of two lists the ratio of their sums, each round's
# ratio, and their sum round by round.
mean() { awk -v l="$1" 'BEGIN {n = split(l, v, " "); for (i = 1; i <= n; i++) s += v[i]; printf "%.2f", n ? s / n : 0}'; }
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) {sa += x[i]; sb += y[i]}
    if (sb > 0) printf "%.2f", sa / sb; else printf "n/a"}'
}
round_ratios() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) printf "%s%s", (i > 1 ? " " : ""), (y[i] > 0 ? sprintf("%.2f", x[i] / y[i]) : "n/a")}'
}
plus() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) printf " %.4f", x[i] + y[i]}'
}
round_differences() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) printf "%s%+.2f", (i > 1 ? " " : ""), x[i] - y[i]}'
}

# verdict VALUE LIMIT [AIM]: where a figure stands against its budget.
verdict() {
  awk -v v="$1" -v limit="$2" -v aim="${3:-}" 'BEGIN {
    if (v == "n/a") print "no figure"
    else if (v + 0 > limit + 0) print "over the limit " limit
    else if (aim != "" && v + 0 > aim + 0) print "within the limit " limit ", above the aim " aim
    else print "within the " (aim != "" ? "aim " aim : "limit " limit)}'
}

# compare LABEL A B NAME_A NAME_B LIMIT [AIM]: both means, the ratio of A to B
# and where it stands, and each round's ratio.
compare() {
  local r
  r=$(ratio "$2" "$3")
  echo "  $1: $4 $(mean "$2"), $5 $(mean "$3"): ratio $r, $(verdict "$r" "$6" "${7:-}")" \
    "[rounds: $(round_ratios "$2" "$3")]"
}

# quiet KEY: whether the machine rested while the gauge was away. The glow
# pulses by the load, so others' work makes the gauge's figures at rest those
# of a larger pulse, and the busy share says nothing of the gauge's own part.
quiet() { awk -v b="$(mean "${FIG[$1/none/busy]}")" 'BEGIN {exit !(b <= 3)}'; }

warn_unless_quiet() {
  quiet "$1" || echo "  (not at rest: the machine was $(mean "${FIG[$1/none/busy]}") % busy" \
    "without the gauge, so its glow pulsed by about that many pixels, and others' work" \
    "drowns its self-load)"
}

# self_load KEY [LIMIT AIM]: the machine's busy share with the gauge and without it.
self_load() {
  local with=${FIG[$1/gauge/busy]} without=${FIG[$1/none/busy]} points judged=
  points=$(awk -v a="$(mean "$with")" -v b="$(mean "$without")" 'BEGIN {printf "%+.2f", a - b}')
  if [[ -n ${2:-} ]] && quiet "$1"; then judged=", $(verdict "$points" "$2" "$3")"; fi
  echo "  machine busy over all CPUs: without the gauge $(mean "$without") %, with it $(mean "$with") %:" \
    "$points points$judged [rounds: $(round_differences "$with" "$without")]"
}

shape_rates() {
  echo "  the gauge window's shape changes a second: bounding $(mean "${FIG[$1/gauge/bounding]}")," \
    "input $(mean "${FIG[$1/gauge/input]}")"
}

# forget PID: the exit trap will not signal it, for the system may give its
# number to another process once it has ended.
forget() {
  local i
  for i in "${!PIDS[@]}"; do [[ ${PIDS[i]} != "$1" ]] || unset 'PIDS[i]'; done
  PIDS=("${PIDS[@]}")
}

# stop_started PID: ends a process started here, harder if it will not go.
stop_started() {
  local pid=$1
  kill "$pid" 2>/dev/null || true
  wait_until 10 bash -c "! kill -0 $pid" || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  forget "$pid"
}

window_viewable() {
  local window
  window=$(xdotool search --name "$1" 2>/dev/null | head -1)
  [[ -n $window ]] && xwininfo -id "$window" | grep -q IsViewable
}

# start_plain NAME PROGRAM ARGS...: PLAIN_PID runs PROGRAM, settled.
start_plain() {
  local name=$1
  shift
  "$@" 2>"$WORK/$name.err" &
  PLAIN_PID=$!
  PIDS+=("$PLAIN_PID")
  if [[ $name == reference ]]; then
    wait_until 20 window_viewable '^reference glow$' ||
      fail "the reference window did not become viewable: $(cat "$WORK/$name.err")"
  fi
  sleep "$OTHER_SETTLE"
  kill -0 "$PLAIN_PID" 2>/dev/null || fail "the $name ended early: $(cat "$WORK/$name.err")"
}

# measure_gauge KEY NAME=PID...: a stretch with the gauge running, counting
# its window's shape changes all along.
measure_gauge() {
  local key=$1 counter
  shift
  start_gauge
  sleep "$GAUGE_SETTLE"
  "$HELPER" count-shape-notify "$GAUGE_WINDOW" "$STRETCH" >"$WORK/shapes" 2>&1 &
  counter=$!
  PIDS+=("$counter")
  stretch "$key" gauge="$GAUGE_PID" "$@"
  wait_until 10 bash -c "! kill -0 $counter" || true
  stop_started "$counter"
  local bounding input
  read -r bounding input < <(sed -n 's/^bounding=\([0-9]*\) input=\([0-9]*\)$/\1 \2/p' "$WORK/shapes")
  [[ -n ${input:-} ]] || fail "the shape counter said: $(cat "$WORK/shapes")"
  FIG[$key/bounding]+=" $(awk -v n="$bounding" -v s="$STRETCH" 'BEGIN {printf "%.2f", n / s}')"
  FIG[$key/input]+=" $(awk -v n="$input" -v s="$STRETCH" 'BEGIN {printf "%.2f", n / s}')"
  stop_started "$GAUGE_PID"
}

measure_plain() {
  local key=$1 name=$2 program=$3
  shift 3
  start_plain "$name" "$program" "$@"
  local pid=$PLAIN_PID
  stretch "$key" "$name=$pid" "${DESKTOP[@]}"
  stop_started "$pid"
}

progress() { note "$(date +%T) $*"; }

start_x 1366x768
start_openbox
WM_PID=${PIDS[-1]}
start_picom
DESKTOP=(X="$XVFB_PID" compositor="$PICOM_PID" wm="$WM_PID")

for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: at rest under picom"
  stretch rest/none "${DESKTOP[@]}"
  measure_gauge rest/gauge "${DESKTOP[@]}"
  measure_plain rest/reference reference "$REFERENCE"
  measure_plain rest/floor floor "$FLOOR"
done

nice -n 19 stress-ng --cpu "$(nproc)" --cpu-load 100 --quiet >/dev/null 2>&1 &
STRESS_PID=$!
PIDS+=("$STRESS_PID")
for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: the load at 100 % under picom"
  measure_gauge full/gauge "${DESKTOP[@]}"
  measure_plain full/reference reference "$REFERENCE" --full
done
stop_started "$STRESS_PID"

stop_picom
forget "$PICOM_PID"
DESKTOP=(X="$XVFB_PID" wm="$WM_PID")
for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: at rest, openbox alone"
  stretch bare/none "${DESKTOP[@]}"
  measure_gauge bare/gauge "${DESKTOP[@]}"
done

desktop() { plus "${FIG[$1/X]}" "${FIG[$1/compositor]}"; }
# beside KEY NAME: a process's share with the gauge / the reference / nothing.
beside() { echo "$(mean "${FIG[rest/gauge/$1]}") / $(mean "${FIG[rest/reference/$1]}") / $(mean "${FIG[rest/none/$1]}")"; }

echo "Budgets: $ROUNDS rounds of $STRETCH s stretches, alternating, in one X session (Xvfb, openbox)"
echo "openbox with picom, at rest:"
warn_unless_quiet rest
self_load rest 1.5 0.5
compare "X server + compositor" "$(desktop rest/gauge)" "$(desktop rest/reference)" \
  "with the gauge" "with the reference 130<->132" 1.0 0.5
compare "own CPU" "${FIG[rest/gauge/gauge]}" "${FIG[rest/floor/floor]}" gauge "wakeup floor" 4 2
echo "  with the gauge / the reference / nothing: X server $(beside X), picom $(beside compositor)," \
  "openbox $(beside wm); the reference's own $(mean "${FIG[rest/reference/reference]}")"
echo "  wakeups a second: gauge $(mean "${FIG[rest/gauge/gauge.wakeups]}")," \
  "floor $(mean "${FIG[rest/floor/floor.wakeups]}"), reference $(mean "${FIG[rest/reference/reference.wakeups]}")"
shape_rates rest
echo "openbox with picom, the load held at 100 % by stress-ng at nice 19," \
  "machine busy $(mean "${FIG[full/gauge/busy]}") %:"
compare "own CPU" "${FIG[full/gauge/gauge]}" "${FIG[full/reference/reference]}" \
  gauge "reference 130<->230" 0.15
compare "X server + compositor" "$(desktop full/gauge)" "$(desktop full/reference)" \
  "with the gauge" "with the reference 130<->230" 0.6
shape_rates full
echo "openbox alone, no compositor, at rest:"
warn_unless_quiet bare
echo "  with the gauge: gauge $(mean "${FIG[bare/gauge/gauge]}"), X server $(mean "${FIG[bare/gauge/X]}")," \
  "openbox $(mean "${FIG[bare/gauge/wm]}"); with nothing: X server $(mean "${FIG[bare/none/X]}")," \
  "openbox $(mean "${FIG[bare/none/wm]}")"
self_load bare
shape_rates bare

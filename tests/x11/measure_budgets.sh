# The gauge's cost budgets, not a test: each figure is taken beside what it is
# judged against, in one X session, in stretches that alternate (gauge,
# reference, gauge, reference...) so that a drifting machine moves both sides
# alike. A ratio is of the sums over all rounds; each round's own ratio follows
# in brackets to show the spread.
#   bash tests/x11/measure_budgets.sh build/cpu-gauge [seconds per stretch] [rounds] [LANDED]
# LANDED, when given, is another build of the gauge (the last landing) that is
# measured beside this one. The first session runs on a display that refreshes
# at 60 Hz (Xorg's dummy driver as root, else Xvfb with a 60 Hz mode), the
# second on plain Xvfb, whose refresh nobody knows.
# The plain programs it compares against are built beside the gauge, in bench/.
# Shares are % of one core from the scheduler's count, unless said otherwise.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/measure_lib.sh"

STRETCH=${2:-20}
ROUNDS=${3:-2}
LANDED=${4:+$(readlink -f "$4")}
[[ $STRETCH =~ ^[1-9][0-9]*$ && $ROUNDS =~ ^[1-9][0-9]*$ ]] ||
  fail "usage: measure_budgets.sh GAUGE [seconds per stretch] [rounds] [LANDED], both whole and above 0"
[[ -z $LANDED || -x $LANDED ]] || fail "not a program: $4"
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
  if [[ $name == reference || $name == floor_window ]]; then
    wait_until 20 window_viewable '^reference glow$' ||
      fail "the reference window did not become viewable: $(cat "$WORK/$name.err")"
  fi
  sleep "$OTHER_SETTLE"
  kill -0 "$PLAIN_PID" 2>/dev/null || fail "the $name ended early: $(cat "$WORK/$name.err")"
}

progress() { note "$(date +%T) $*"; }

# The gauge's glow changes in a frame only while it pulses, so its frames a
# second tell a round at rest in the busy state (it reads 1 % or more and
# pulses) from one in the quiet state (it reads 0 %: only the text changes,
# once a tick).
BUSY_FRAMES=5

# measure_gauge KEY PROGRAM NAME=PID...: a stretch with PROGRAM as the gauge,
# counting its window's shape changes and frames all along. With SAVER set,
# the screen saver runs through the stretch.
measure_gauge() {
  local key=$1 program=$2 shapes frames
  shift 2
  GAUGE=$program start_gauge
  sleep "$GAUGE_SETTLE"
  if [[ -n ${SAVER:-} ]]; then
    xset s activate
    sleep 0.3
  fi
  "$HELPER" count-shape-notify "$GAUGE_WINDOW" "$STRETCH" >"$WORK/shapes" 2>&1 &
  shapes=$!
  "$HELPER" count-frames "$GAUGE_WINDOW" "$STRETCH" >"$WORK/frames" 2>&1 &
  frames=$!
  PIDS+=("$shapes" "$frames")
  stretch "$key" gauge="$GAUGE_PID" "$@"
  wait_until 10 bash -c "! kill -0 $shapes && ! kill -0 $frames" || true
  stop_started "$shapes"
  stop_started "$frames"
  [[ -z ${SAVER:-} ]] || xset s reset
  local bounding input count gap
  read -r bounding input < <(sed -n 's/^bounding=\([0-9]*\) input=\([0-9]*\)$/\1 \2/p' "$WORK/shapes")
  [[ -n ${input:-} ]] || fail "the shape counter said: $(cat "$WORK/shapes")"
  read -r count gap < <(sed -n 's/^frames=\([0-9]*\) median_gap_ms=\([0-9.]*\)$/\1 \2/p' "$WORK/frames")
  [[ -n ${gap:-} ]] || fail "the frame counter said: $(cat "$WORK/frames")"
  FIG[$key/bounding]+=" $(awk -v n="$bounding" -v s="$STRETCH" 'BEGIN {printf "%.2f", n / s}')"
  FIG[$key/input]+=" $(awk -v n="$input" -v s="$STRETCH" 'BEGIN {printf "%.2f", n / s}')"
  FIG[$key/frames]+=" $(awk -v n="$count" -v s="$STRETCH" 'BEGIN {printf "%.2f", n / s}')"
  FIG[$key/gap]+=" $gap"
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

# both KEY: the gauge, then the landing when there is one, each with the desktop.
both() {
  measure_gauge "$1/gauge" "$GAUGE" "${DESKTOP[@]}"
  [[ -z $LANDED ]] || measure_gauge "$1/landed" "$LANDED" "${DESKTOP[@]}"
}

start_load() {
  nice -n 19 stress-ng --cpu "$(nproc)" --cpu-load "$1" --quiet >/dev/null 2>&1 &
  STRESS_PID=$!
  PIDS+=("$STRESS_PID")
}

start_desktop() {
  start_openbox
  WM_PID=${PIDS[-1]}
  start_picom
  DESKTOP=(X="$XVFB_PID" compositor="$PICOM_PID" wm="$WM_PID")
}

# ---- the first session: a display at 60 Hz
if [[ $(id -u) -eq 0 ]]; then
  start_xorg_dummy 60
  DISPLAY60="Xorg (dummy driver) at 60 Hz"
else
  start_x 1366x768
  set_refresh 60
  DISPLAY60="Xvfb with a 60 Hz mode"
fi
start_desktop
FLOOR_60=16667
for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: at rest, 60 Hz"
  stretch rest/none "${DESKTOP[@]}"
  both rest
  measure_plain rest/reference reference "$REFERENCE"
  measure_plain rest/floor floor "$FLOOR" "$FLOOR_60"
  progress "round $round of $ROUNDS: the screen saver on, 60 Hz"
  SAVER=1 both saver
  measure_plain saver/floor floor "$FLOOR" 0
done

# last_of LIST: its last entry.
last_of() { awk -v l="$1" 'BEGIN {n = split(l, v, " "); print v[n]}'; }

start_load 2
for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: a small fixed load, 60 Hz"
  both small
  # The least a window can cost the desktop for as many frames as the gauge
  # just made: a 4 x 4 box changed in each.
  measure_plain small/floor floor_window "$REFERENCE" --floor "$(last_of "${FIG[small/gauge/frames]}")"
done
stop_started "$STRESS_PID"

start_load 100
for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: the load at 100 %, 60 Hz"
  both full
  measure_plain full/reference reference "$REFERENCE" --full
done
stop_started "$STRESS_PID"
stop_started "$PICOM_PID"
stop_started "$WM_PID"
stop_started "$XVFB_PID"

# ---- the second session: Xvfb, whose refresh is not known, and frames every 10 ms
start_x 1366x768
start_desktop
start_load 100
for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: the load at 100 %, Xvfb"
  both xfull
  measure_plain xfull/reference reference "$REFERENCE" --full
done
stop_started "$STRESS_PID"
stop_picom
DESKTOP=(X="$XVFB_PID" wm="$WM_PID")
for round in $(seq "$ROUNDS"); do
  progress "round $round of $ROUNDS: at rest, openbox alone, Xvfb"
  stretch bare/none "${DESKTOP[@]}"
  measure_gauge bare/gauge "$GAUGE" "${DESKTOP[@]}"
done

# ---- the report
desktop() { plus "${FIG[$1/X]}" "${FIG[$1/compositor]}"; }
# everyone KEY [PROCESS]: the desktop's share and the process's (the gauge's unless named).
everyone() { plus "$(desktop "$1")" "${FIG[$1/${2:-gauge}]}"; }
# beside KEY NAME: a process's share with the gauge / the reference / nothing.
beside() { echo "$(mean "${FIG[rest/gauge/$1]}") / $(mean "${FIG[rest/reference/$1]}") / $(mean "${FIG[rest/none/$1]}")"; }
frames() {
  echo "frames a second $(mean "${FIG[$1/frames]}"), median gap $(mean "${FIG[$1/gap]}") ms" \
    "[rounds: ${FIG[$1/frames]# } / ${FIG[$1/gap]# }]"
}
# pick LIST INDEXES: the entries of a list at the given (1-based) places.
pick() { awk -v l="$1" -v w="$2" 'BEGIN {split(l, v, " "); n = split(w, i, " "); for (k = 1; k <= n; k++) printf " %s", v[i[k]]}'; }
# rounds_in STATE KEY: the rounds whose frames a second put them in the busy or quiet state.
rounds_in() {
  awk -v l="${FIG[$2/frames]}" -v s="$1" -v t="$BUSY_FRAMES" 'BEGIN {n = split(l, v, " ")
    for (i = 1; i <= n; i++) if ((v[i] > t) == (s == "busy")) printf " %d", i}'
}
# rest_state KEY: one line a state, for the rounds of KEY in it.
rest_state() {
  local state picked
  for state in quiet busy; do
    picked=$(rounds_in "$state" "$1")
    if [[ -z $picked ]]; then
      echo "  $1, $state: no round"
      continue
    fi
    echo "  $1, $state: $(wc -w <<<"$picked") of $ROUNDS rounds;" \
      "gauge $(mean "$(pick "${FIG[$1/gauge]}" "$picked")")," \
      "X server $(mean "$(pick "${FIG[$1/X]}" "$picked")"), picom $(mean "$(pick "${FIG[$1/compositor]}" "$picked")")," \
      "all three $(mean "$(pick "$(everyone "$1")" "$picked")");" \
      "machine $(mean "$(pick "${FIG[rest/none/busy]}" "$picked")") % busy without a gauge," \
      "$(mean "$(pick "${FIG[$1/busy]}" "$picked")") % with it; frames a second $(mean "$(pick "${FIG[$1/frames]}" "$picked")")"
  done
}

echo "Budgets: $ROUNDS rounds of $STRETCH s stretches, alternating${LANDED:+, beside the landing $LANDED}"
echo "$DISPLAY60, openbox with picom, at rest:"
warn_unless_quiet rest
self_load rest 1.5 0.5
rest_state rest/gauge
[[ -z $LANDED ]] || rest_state rest/landed
compare "X server + compositor" "$(desktop rest/gauge)" "$(desktop rest/reference)" \
  "with the gauge" "with the reference 130<->132" 1.0 0.5
compare "own CPU" "${FIG[rest/gauge/gauge]}" "${FIG[rest/floor/floor]}" gauge "wakeup floor at 60 Hz" 4 2
echo "  with the gauge / the reference / nothing: X server $(beside X), picom $(beside compositor)," \
  "openbox $(beside wm); the reference's own $(mean "${FIG[rest/reference/reference]}")"
echo "  wakeups a second: gauge $(mean "${FIG[rest/gauge/gauge.wakeups]}")," \
  "floor $(mean "${FIG[rest/floor/floor.wakeups]}"), reference $(mean "${FIG[rest/reference/reference.wakeups]}")"
shape_rates rest
echo "$DISPLAY60, the screen saver on, at rest:"
echo "  gauge: $(frames saver/gauge)"
compare "own CPU" "${FIG[saver/gauge/gauge]}" "${FIG[saver/floor/floor]}" gauge "a loop that wakes only on the tick's schedule" 1.5
if [[ -n $LANDED ]]; then
  echo "  the landing: $(frames saver/landed)"
  compare "own CPU" "${FIG[saver/gauge/gauge]}" "${FIG[saver/landed/gauge]}" gauge landing 1.0
fi
echo "$DISPLAY60, stress-ng holding $(nproc) CPUs at 2 %, machine busy $(mean "${FIG[small/gauge/busy]}") %:"
echo "  gauge: $(frames small/gauge)"
if [[ -n $LANDED ]]; then
  echo "  the landing: $(frames small/landed)"
  compare "gauge + X server + compositor" "$(everyone small/gauge)" "$(everyone small/landed)" \
    gauge landing 0.7
  compare "own CPU" "${FIG[small/gauge/gauge]}" "${FIG[small/landed/gauge]}" gauge landing 1.0
fi
echo "  beside a window that changes a 4 x 4 box in as many frames (the floor of any window):"
floor_total=$(everyone small/floor floor_window)
echo "    gauge + X server + compositor $(mean "$(everyone small/gauge)"), the floor's $(mean "$floor_total"):" \
  "ratio $(ratio "$(everyone small/gauge)" "$floor_total") [rounds: $(round_ratios "$(everyone small/gauge)" "$floor_total")]"
echo "    X server + compositor alone $(mean "$(desktop small/gauge)") with the gauge," \
  "$(mean "$(desktop small/floor)") with the floor: ratio $(ratio "$(desktop small/gauge)" "$(desktop small/floor)")"

echo "$DISPLAY60, the load held at 100 % by stress-ng at nice 19, machine busy $(mean "${FIG[full/gauge/busy]}") %:"
echo "  gauge: $(frames full/gauge)"
compare "own CPU" "${FIG[full/gauge/gauge]}" "${FIG[full/reference/reference]}" \
  gauge "reference 130<->230 at 100 frames a second" 0.12 0.08
compare "X server + compositor" "$(desktop full/gauge)" "$(desktop full/reference)" \
  "with the gauge" "with the reference" 0.5 0.3
if [[ -n $LANDED ]]; then
  echo "  the landing: $(frames full/landed)"
  compare "own CPU, the landing" "${FIG[full/landed/gauge]}" "${FIG[full/reference/reference]}" \
    landing reference 0.12 0.08
  compare "X server + compositor, the landing" "$(desktop full/landed)" "$(desktop full/reference)" \
    "with the landing" "with the reference" 0.5 0.3
fi
shape_rates full
echo "Xvfb (refresh not known), the load at 100 %, machine busy $(mean "${FIG[xfull/gauge/busy]}") %:"
echo "  gauge: $(frames xfull/gauge)"
compare "own CPU" "${FIG[xfull/gauge/gauge]}" "${FIG[xfull/reference/reference]}" \
  gauge "reference 130<->230" 0.25 0.15
compare "X server + compositor" "$(desktop xfull/gauge)" "$(desktop xfull/reference)" \
  "with the gauge" "with the reference" 0.6
if [[ -n $LANDED ]]; then
  compare "own CPU, the landing" "${FIG[xfull/landed/gauge]}" "${FIG[xfull/reference/reference]}" \
    landing reference 0.25 0.15
fi
echo "Xvfb, openbox alone, no compositor, at rest:"
warn_unless_quiet bare
echo "  with the gauge: gauge $(mean "${FIG[bare/gauge/gauge]}"), X server $(mean "${FIG[bare/gauge/X]}")," \
  "openbox $(mean "${FIG[bare/gauge/wm]}"); with nothing: X server $(mean "${FIG[bare/none/X]}")," \
  "openbox $(mean "${FIG[bare/none/wm]}")"
self_load bare
shape_rates bare

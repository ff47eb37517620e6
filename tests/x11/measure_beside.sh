# Figures, not a test: two builds of the gauge side by side in one X session,
# taken in alternating runs so that the machine's drift touches both alike.
#   bash tests/x11/measure_beside.sh NEW_GAUGE OLD_GAUGE [runs]
# Per run and build: the time from exec to a viewable window, then, under
# openbox with picom, VmRSS, Pss and the private pages 5 s after the first
# menu has opened and closed. Prints each build's medians and new/old.
source "$(dirname "$0")/lib.sh"

OLD=$(readlink -f "$2")
RUNS=${3:-7}

find_menu() { xdotool search --onlyvisible --name '^cpu-gauge menu$' >/dev/null 2>&1; }
menu_gone() { ! find_menu; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# "VmRSS Pss Private" in KiB.
memory_kib() {
  echo "$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")" \
    "$(awk '/^Pss:/ {pss = $2} /^Private_(Clean|Dirty):/ {private += $2}
            END {print pss, private}' "/proc/$1/smaps_rollup")"
}

# after_menu PROGRAM: prints its memory 5 s after its first menu closed.
after_menu() {
  local gauge=$GAUGE left top
  GAUGE=$1
  start_gauge
  GAUGE=$gauge
  sleep 2
  read -r left top < <(gauge_origin)
  xdotool mousemove $((left + 210)) $((top + 210)) click 3
  wait_until 5 find_menu || fail "$1: the right press opened no menu"
  sleep 0.5
  xdotool key Escape
  wait_until 5 menu_gone || fail "$1: Escape left the menu open"
  xdotool mousemove 3 3
  sleep 5
  memory_kib "$GAUGE_PID"
  stop_started "$GAUGE_PID"
}

start_x 1366x768
start_openbox
start_picom
: >"$WORK/new" && : >"$WORK/old"
for run in $(seq "$RUNS"); do
  for which in new old; do
    program=$GAUGE
    [[ $which == old ]] && program=$OLD
    startup=$(timeout 20 "$HELPER" startup "$program") || fail "$program did not start"
    echo "$startup $(after_menu "$program")" >>"$WORK/$which"
  done
  echo "run $run: new $(tail -1 "$WORK/new")  old $(tail -1 "$WORK/old")  (ms, KiB)" >&2
done

column_median() { awk -v c="$2" '{print $c}' "$WORK/$1" | median; }
printf '%-22s %10s %10s %8s\n' "median of $RUNS runs" new old new/old
for entry in "start-up (ms):1" "VmRSS (KiB):2" "Pss (KiB):3" "private (KiB):4"; do
  name=${entry%%:*}
  column=${entry##*:}
  n=$(column_median new "$column")
  o=$(column_median old "$column")
  printf '%-22s %10s %10s %8s\n' "$name" "$n" "$o" "$(awk -v n="$n" -v o="$o" 'BEGIN {printf "%.2f", n / o}')"
done

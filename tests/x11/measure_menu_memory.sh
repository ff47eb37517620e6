# Figures, not a test: the gauge's memory before and after its context menu
# has opened once, under openbox with picom, as a user meets it.
#   bash tests/x11/measure_menu_memory.sh build/cpu-gauge [runs]
# Each run starts a fresh gauge, reads VmRSS and Pss 5 s after start, opens
# the menu with a right press on the disc, closes it with Escape, and reads
# them again 5 s later.
source "$(dirname "$0")/lib.sh"

RUNS=${2:-5}

find_menu() { xdotool search --name '^cpu-gauge menu$' >/dev/null 2>&1; }
menu_gone() { ! find_menu; }

# "VmRSS Pss" in KiB.
memory_kib() {
  echo "$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")" \
    "$(awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup")"
}

mib() { awk -v k="$1" 'BEGIN {printf "%.2f", k / 1024}'; }

start_x 1366x768
start_openbox
start_picom
echo "run  VmRSS before  Pss before  VmRSS after  Pss after  (MiB)"
for run in $(seq "$RUNS"); do
  start_gauge
  sleep 5
  read -r rssBefore pssBefore < <(memory_kib "$GAUGE_PID")
  read -r left top < <(gauge_origin)
  xdotool mousemove $((left + 210)) $((top + 210)) click 3
  wait_until 5 find_menu || fail "the right press opened no menu"
  sleep 0.5
  xdotool key Escape
  wait_until 5 menu_gone || fail "Escape left the menu open"
  xdotool mousemove 3 3
  sleep 5
  read -r rssAfter pssAfter < <(memory_kib "$GAUGE_PID")
  printf '%3d  %12s  %10s  %11s  %9s\n' "$run" "$(mib "$rssBefore")" "$(mib "$pssBefore")" \
    "$(mib "$rssAfter")" "$(mib "$pssAfter")"
  kill "$GAUGE_PID"
  wait "$GAUGE_PID" 2>/dev/null || true
done

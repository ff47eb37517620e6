# Figures, not a test: the gauge's memory before and after its context menu
# has opened once, under openbox with picom, as a user meets it.
#   bash tests/x11/measure_menu_memory.sh build/cpu-gauge [runs] [dpi]
# Each run starts a fresh gauge, reads its memory 5 s after start, opens the
# menu with a right press on the disc, closes it with Escape, and reads it
# again 5 s later. Pss shares each library page among the processes that map
# it, so other programs starting and ending move it; the private pages are
# the gauge's alone. With a DPI, the desktop's Xft.dpi resource says it, and
# the gauge is drawn at DPI / 96.
source "$(dirname "$0")/lib.sh"

RUNS=${2:-5}
DPI=${3:-}

find_menu() { xdotool search --name '^cpu-gauge menu$' >/dev/null 2>&1; }
menu_gone() { ! find_menu; }

# "VmRSS Pss Private" in KiB.
memory_kib() {
  echo "$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")" \
    "$(awk '/^Pss:/ {pss = $2} /^Private_(Clean|Dirty):/ {private += $2}
            END {print pss, private}' "/proc/$1/smaps_rollup")"
}

mib() { awk -v k="$1" 'BEGIN {printf "%.2f", k / 1024}'; }

start_x 1920x1200
[[ -z $DPI ]] || echo "Xft.dpi: $DPI" | xrdb -merge
start_openbox
start_picom
echo "run   VmRSS         Pss           private   (MiB, before -> after)"
for run in $(seq "$RUNS"); do
  start_gauge
  sleep 5
  read -r rssBefore pssBefore privateBefore < <(memory_kib "$GAUGE_PID")
  read -r left top < <(gauge_origin)
  half=$(($(xwininfo -id "$GAUGE_WINDOW" | awk '/Width:/ {print $NF}') / 2))
  xdotool mousemove $((left + half)) $((top + half)) click 3
  wait_until 5 find_menu || fail "the right press opened no menu"
  sleep 0.5
  xdotool key Escape
  wait_until 5 menu_gone || fail "Escape left the menu open"
  xdotool mousemove 3 3
  sleep 5
  read -r rssAfter pssAfter privateAfter < <(memory_kib "$GAUGE_PID")
  printf '%3d  %5s -> %5s  %5s -> %5s  %5s -> %5s\n' "$run" \
    "$(mib "$rssBefore")" "$(mib "$rssAfter")" "$(mib "$pssBefore")" "$(mib "$pssAfter")" \
    "$(mib "$privateBefore")" "$(mib "$privateAfter")"
  kill "$GAUGE_PID"
  wait "$GAUGE_PID" 2>/dev/null || true
done

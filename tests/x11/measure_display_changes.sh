# Figures, not a test: whether the gauge keeps memory or descriptors for each
# change of the displays. Under openbox with picom, the screen switches
# between two modes CYCLES times (100 by default), each switch bringing the
# gauge back onto the smaller screen; the gauge's VmRSS and open descriptors
# are read after the first cycle and after the last.
#   bash tests/x11/measure_display_changes.sh build/cpu-gauge [CYCLES]
source "$(dirname "$0")/lib.sh"

CYCLES=${2:-100}

# "VmRSS_KiB descriptors"
footprint() {
  echo "$(awk '/^VmRSS/ {print $2}' "/proc/$GAUGE_PID/status")" "$(ls "/proc/$GAUGE_PID/fd" | wc -l)"
}

cycle() {
  screen_mode 1024x768
  wait_until 5 origin_is "604 348" || fail "after the switch the gauge is at $(gauge_origin)"
  screen_mode 1920x1080
  drag_gauge_to 1350 540
}

start_x 1920x1080
start_openbox
start_picom
start_gauge
drag_gauge_to 1350 540
cycle
sleep 2
read -r rssFirst fdsFirst < <(footprint)
for _ in $(seq 2 "$CYCLES"); do cycle; done
sleep 2
read -r rssLast fdsLast < <(footprint)
kill -0 "$GAUGE_PID" || fail "the gauge ended"
echo "after cycle 1:       VmRSS ${rssFirst} KiB, ${fdsFirst} descriptors"
echo "after cycle $CYCLES: VmRSS ${rssLast} KiB, ${fdsLast} descriptors"

# The Windows program under Wine, pulsing under a high load: its frames follow
# the refresh that Windows reports for the display (20 ms at 50 Hz), come
# every 10 ms where no refresh is known (Xvfb's own mode reads 0 Hz), and stop
# while the window is minimised. The clock's timer is the loop's waitable
# timer, asked for at high resolution.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
# A mode whose refresh RandR knows: 52 MHz / (1312 × 793) = 49.98 Hz.
xrandr --newmode slow 52.00 1024 1072 1168 1312 768 771 775 793 -hsync +vsync
xrandr --addmode screen slow
xrandr --output screen --mode slow
start_openbox
start_picom
hold_load

# gap_within LOW HIGH: the median gap between 60 frames of the pulse lies
# within LOW..HIGH ms.
gap_within() {
  local low=$1 high=$2 from gap
  # The first tick starts the pulse, and its frames come from then on.
  wait_until 20 presents_reach shown 20 || fail "the gauge does not pulse: $(presents shown) frames"
  from=$(presents shown)
  wait_until 20 presents_reach shown $((from + 60)) || fail "the pulse stopped: $(presents shown) frames"
  gap=$(median_gap_ms "$from")
  note "median frame gap: $gap ms (expected $low..$high)"
  awk -v g="$gap" -v l="$low" -v h="$high" 'BEGIN {exit !(g >= l && g <= h)}' ||
    fail "the median frame gap is $gap ms, not within $low..$high ms"
}

wine_refresh() { win_helper refresh | tr -d '\r'; }
expect_equal "the refresh Wine reports for the 50 Hz mode" "$(wine_refresh)" "50"
start_wine_probe
gap_within 18 30

# Wine takes a mode that another program sets only at its own start, and
# sends no WM_DISPLAYCHANGE for it: the program starts again on Xvfb's mode.
kill "$GAUGE_PID"
stop_wineserver
xrandr --output screen --mode 1366x768
expect_equal "the refresh Wine reports for Xvfb's mode" "$(wine_refresh)" "0"
start_wine_probe
gap_within 9.5 16

xdotool windowminimize "$GAUGE_WINDOW"
wait_until 10 bash -c "! xwininfo -id $GAUGE_WINDOW | grep -q IsViewable" ||
  fail "the window manager did not minimise the window"
sleep 0.5
before=$(presents shown)
sleep 3
expect_equal "frames while minimised" "$(presents shown)" "$before"
kill -0 "$GAUGE_PID" || fail "the program ended while minimised"

xdotool windowactivate "$GAUGE_WINDOW"
wait_until 5 presents_reach shown $((before + 20)) || fail "no frames after the window was restored"
echo PASS

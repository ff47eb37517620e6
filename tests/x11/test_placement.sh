# Placement at start: centred on the primary monitor's work area, halves
# rounded to even; a panel's reserved strip is left out of the work area.
source "$(dirname "$0")/lib.sh"

# 1365 wide: (1365 - 420) / 2 = 472.5 rounds to 472. With no window manager
# there is no work area, so the whole screen counts.
start_x 1365x769
start_gauge
expect_equal "origin without a manager" "$(gauge_origin)" "472 174"
kill "$GAUGE_PID"
wait "$GAUGE_PID" 2>/dev/null || true

# A 41-pixel panel along the bottom leaves 728 rows: (728 - 420) / 2 = 154.
start_openbox
start_helper dock dock 41
workarea() { xprop -root _NET_WORKAREA | grep -q '= 0, 0, 1365, 728'; }
wait_until 10 workarea || fail "the panel did not shrink the work area: $(xprop -root _NET_WORKAREA)"
start_gauge
expect_equal "origin above a panel" "$(gauge_origin)" "472 154"
echo PASS

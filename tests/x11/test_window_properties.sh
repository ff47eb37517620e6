# The gauge window as a window manager and a taskbar see it: size, depth,
# stacking band, names, class, icon, no frame, activated, centred.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
start_gauge
w=$GAUGE_WINDOW
info=$(xwininfo -id "$w")
props=$(xprop -id "$w")

expect_equal "width" "$(awk '/Width:/ {print $2}' <<<"$info")" 420
expect_equal "height" "$(awk '/Height:/ {print $2}' <<<"$info")" 420
expect_equal "depth" "$(awk '/Depth:/ {print $2}' <<<"$info")" 32
expect_equal "origin" "$(gauge_origin)" "473 174"

grep -q '_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE' <<<"$props" || fail "not in the above band"
grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL' <<<"$props" || fail "type"
grep -q '^_NET_WM_NAME(UTF8_STRING) = "Form1"$' <<<"$props" || fail "_NET_WM_NAME"
grep -q '^WM_NAME(STRING) = "Form1"$' <<<"$props" || fail "WM_NAME"
grep -q '^WM_CLASS(STRING) = "cpu-gauge", "Cpu-gauge"$' <<<"$props" || fail "WM_CLASS"
grep -q "^_NET_WM_PID(CARDINAL) = $GAUGE_PID\$" <<<"$props" || fail "_NET_WM_PID"
grep -q 'WM_DELETE_WINDOW' <<<"$props" || fail "WM_DELETE_WINDOW is not offered"
for size in 16 32 48 64; do
  grep -q "Icon ($size x $size)" <<<"$props" || fail "no $size x $size icon"
done

# No frame: the manager reserves no border around it.
extents=$(xprop -id "$w" _NET_FRAME_EXTENTS)
expect_equal "frame extents" "$extents" "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0"

active=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
expect_equal "active window" "$((active))" "$((w))"

# An ordinary window raised later still stays below the gauge.
xlogo -geometry 600x600+400+100 2>/dev/null &
PIDS+=($!)
wait_until 10 xdotool search --name '^xlogo$' || fail "xlogo did not show"
xdotool search --name '^xlogo$' windowactivate --sync 2>/dev/null || true
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | cut -d= -f2; }
top_of_stack() {
  local last
  last=$(stacking | awk '{print $NF}')
  [[ $((last)) == $((w)) ]]
}
wait_until 5 top_of_stack || fail "the gauge is not on top: $(stacking)"

# A click on the disc makes the gauge the active window again.
active_is_gauge() { [[ $(($(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'))) == $((w)) ]]; }
active_is_gauge && fail "xlogo did not take the focus, so the click proves nothing"
read -r left top < <(gauge_origin)
xdotool mousemove $((left + 210)) $((top + 210)) click 1
wait_until 5 active_is_gauge || fail "a click did not activate the gauge"
echo PASS

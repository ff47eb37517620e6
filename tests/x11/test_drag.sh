# A left or middle press on the disc drags the window: the point pressed
# stays under the pointer, the release ends the drag, and the window stays
# in the above band. With no manager, and under openbox with picom.
source "$(dirname "$0")/lib.sh"


# drag BUTTON DX DY: presses on the disc's centre, moves in steps, releases.
drag() {
  local button=$1 dx=$2 dy=$3 left top
  read -r left top < <(gauge_origin)
  local x=$((left + 210)) y=$((top + 210))
  xdotool mousemove "$x" "$y" mousedown "$button"
  # A press is handled where the pointer is when the gauge gets to it, which
  # may be after a tick's half-second clock measurement: wait that out.
  sleep 0.6
  for step in 1 2 3 4; do
    xdotool mousemove $((x + dx * step / 4)) $((y + dy * step / 4))
    sleep 0.05
  done
  xdotool mouseup "$button"
  local expected="$((left + dx)) $((top + dy))"
  wait_until 10 origin_is "$expected" || fail "$4: the window is at $(gauge_origin), not $expected"
  # Moving the pointer after the release must not move the window.
  xdotool mousemove $((x + dx + 40)) $((y + dy + 40))
  sleep 0.3
  origin_is "$expected" || fail "$4: the window followed the pointer after the release"
}

# no_drag DY WHAT: a press DY pixels above the centre, dragged away, leaves the window.
no_drag() {
  local left top
  read -r left top < <(gauge_origin)
  local x=$((left + 210)) y=$((top + 210 - $1))
  xdotool mousemove "$x" "$y" mousedown 1
  sleep 0.6
  for step in 1 2 3 4; do
    xdotool mousemove $((x + 20 * step)) $((y + 10 * step))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
  origin_is "$left $top" || fail "$2: a press there moved the window to $(gauge_origin)"
}

start_x 1366x768
start_gauge
no_drag 58 "the ring"
no_drag 63 "the glow"
drag 1 50 30 "left button, no manager"
drag 2 -120 -70 "middle button, no manager"
kill "$GAUGE_PID"
wait "$GAUGE_PID" 2>/dev/null || true

start_openbox
start_picom
start_gauge
drag 1 -200 100 "left button, openbox"
drag 2 300 -150 "middle button, openbox"
xprop -id "$GAUGE_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "left the above band"
echo PASS

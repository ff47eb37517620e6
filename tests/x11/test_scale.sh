# The gauge at the desktop's scale, under openbox with picom: drawn at the
# X settings manager's Xft/DPI (xsettingsd), else at the Xft.dpi resource
# (xrdb), else at 1, times the user's --scale; resized about its disc's
# centre when the setting changes while it runs; dragged and its menu opened
# at 2x, the menu's card scaled too.
source "$(dirname "$0")/lib.sh"

command -v xsettingsd >/dev/null || fail "xsettingsd is not installed"

gauge_size() { xwininfo -id "$GAUGE_WINDOW" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}'; }
size_is() { [[ $(gauge_size) == "$1" ]]; }
# The disc's centre on the screen: the middle of the window.
centre() {
  local left top size
  read -r left top < <(gauge_origin)
  size=$(gauge_size)
  echo "$((left + ${size%x*} / 2)) $((top + ${size#*x} / 2))"
}

# publish_dpi DPI: the settings manager publishes Xft/DPI at DPI (in 1024ths).
publish_dpi() { publish_xsettings "Xft/DPI $(($1 * 1024))"; }

stop_gauge() {
  kill "$GAUGE_PID"
  wait_gauge_exit 10
}

start_x 1920x1200
start_openbox
start_picom

note "the user's scale alone: --scale=0.5 at 96 dpi"
start_gauge --scale=0.5
expect_equal "the window at --scale=0.5" "$(gauge_size)" "210x210"
stop_gauge

note "the Xft.dpi resource alone: 120 dpi"
echo 'Xft.dpi: 120' | xrdb -merge
start_gauge
expect_equal "the window at Xft.dpi 120" "$(gauge_size)" "525x525"
stop_gauge

note "the settings manager goes before the resource: 144 dpi"
publish_dpi 144
start_gauge
expect_equal "the window at Xft/DPI 144" "$(gauge_size)" "630x630"
before=$(centre)

note "the setting changes to 192 dpi while the gauge runs"
publish_dpi 192
wait_until 10 size_is 840x840 || fail "the window did not grow to 840 at 192 dpi: $(gauge_size) $(cat "$WORK/xsettingsd.log") $(ps -p "$XSETTINGSD_PID" -o stat=,cmd=)"
expect_equal "the disc's centre after growing" "$(centre)" "$before"

note "a drag at 2x"
read -r left top < <(gauge_origin)
xdotool mousemove $((left + 420)) $((top + 420)) mousedown 1
sleep 0.6
xdotool mousemove $((left + 400)) $((top + 380))
sleep 0.05
xdotool mousemove $((left + 340)) $((top + 300)) mouseup 1
wait_until 10 origin_is "$((left - 80)) $((top - 120))" ||
  fail "the drag at 2x left the gauge at $(gauge_origin), not $((left - 80)) $((top - 120))"

note "the menu at 2x: the card twice its size, and Exit chosen from it"
read -r left top < <(gauge_origin)
xdotool mousemove $((left + 420)) $((top + 420)) click 3
menu_window() { MENU=$(xdotool search --name '^cpu-gauge menu$' 2>/dev/null | head -1) && [[ -n $MENU ]]; }
wait_until 5 menu_window || fail "a right press on the disc at 2x opened no menu"
menu_height=$(xwininfo -id "$MENU" | awk '/Height:/ {print $NF}')
expect_equal "the menu's height at 2x" "$menu_height" 72
# The first row, 8 to 64 device pixels down the card.
xdotool mousemove $((left + 420 + 40)) $((top + 420 + 30)) click 1
wait_gauge_exit 10
expect_equal "the exit code after Exit" "$GAUGE_STATUS" 0
echo PASS

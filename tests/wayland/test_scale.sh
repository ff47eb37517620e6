# The gauge is drawn at the desktop's density: on an output of scale 2 it is
# 420 x 420 of the compositor's units and 840 x 840 pixels of the screen (a
# buffer of 840 under a viewport of 420), its disc 220 pixels across, and
# sharp: averaged over each 2 x 2 block it is the picture at scale 1, and it
# is no stretch of that picture. When the output's scale changes while it
# runs, it is drawn anew at the new density, its disc where it was in the
# compositor's space, and a menu open meanwhile closes; a drag moves it by
# the pointer's distance at any scale.
# A gauge started at scale 2 sends no picture at any other size, and its
# menu is drawn at scale 2 as well.
#
# The pointer and grim's regions are in the compositor's units; the
# screenshots are in the output's pixels.
source "$(dirname "$0")/lib.sh"

machine_load 0
start_sway 1920x1080@60Hz

# The box of the three lines of text in the picture at scale 1, edges
# included: its clock-rate digits change from run to run.
TEXT_BOX="150 170 270 250"

# disc_at SCALE: the opaque disc's centre and width on the screen, as
# "X Y WIDTH", from a screenshot of the whole output.
disc_at() {
  local left top right bottom
  screenshot "$WORK/disc.ppm"
  read -r left top right bottom _ < <(find_colour "$WORK/disc.ppm" 1de0ff) ||
    fail "no disc on the screen"
  echo $(((left + right + 1) / 2)) $(((top + bottom + 1) / 2)) $((right - left + 1))
}
# A disc of 110 units shows 110 x SCALE pixels across, less its soft rim.
disc_is() {
  local x y width
  read -r x y width < <(disc_at)
  [[ "$x $y" == "$1 $2" ]] && ((width >= $3 - 4 && width <= $3))
}
expect_disc() {
  wait_until 5 disc_is "$2" "$3" "$4" ||
    fail "$1: the disc is at $(disc_at) (x y width), not at $2 $3 and $4 across"
}
set_scale() {
  swaymsg -- output "$OUTPUT" scale "$1" >/dev/null || fail "sway refused scale $1"
  pointer "extent $(output_size)"
}
# What the gauge has sent the compositor since mark_log: the sizes of the
# buffers it attached, in turn, each run of one size once; and its
# viewports' destinations, each told once.
mark_log() { LOG_MARK=$(log_lines); }
buffer_sizes() { attached_sizes "$LOG_MARK" | uniq | paste -sd' '; }
# expect_sizes WHAT BEFORE AFTER: pictures of BEFORE, sent before the
# compositor told the change, then only of AFTER.
expect_sizes() {
  local sizes
  sizes=$(buffer_sizes)
  [[ $sizes == "$3" || $sizes == "$2 $3" ]] || fail "$1: the pictures sent were of $sizes, not $3"
}
viewports() {
  tail -n +$((LOG_MARK + 1)) "$WORK/gauge.err" | grep -o 'set_destination([0-9]*, [0-9]*)' |
    sort -u | paste -sd' '
}
buffer_scales() { tail -n +$((LOG_MARK + 1)) "$WORK/gauge.err" | grep -o 'set_buffer_scale([0-9]*)' | sort -u; }

# The menu's card, by its face's colour.
card_box() {
  screenshot "$WORK/menu.ppm"
  find_colour "$WORK/menu.ppm" fbfbfb | cut -d' ' -f1-4
}
card_is() { [[ $(card_box) == "$1" ]]; }
card_shown() { [[ -n $(card_box) ]]; }
card_gone() { ! card_shown; }

start_gauge WAYLAND_DEBUG=client
wait_for_ticks 1
expect_equal "the gauge's corner at scale 1" "$(gauge_origin)" "750 330"
expect_disc "at scale 1" 960 540 110
screenshot "$WORK/plain.ppm" "750,330 420x420"

# Somewhere it stays whole when the output's space halves at scale 2.
drag 960 540 330 280
expect_disc "dragged to 330,280" 330 280 110

mark_log
set_scale 2
expect_disc "after the change to scale 2" 660 560 220
expect_sizes "the change to scale 2" 420x420 840x840
expect_equal "the viewport at scale 2" "$(viewports)" "set_destination(420, 420)"
expect_equal "the buffer scales set under a viewport" "$(buffer_scales)" ""
screenshot "$WORK/scaled.ppm" "120,70 420x420"
read -r down nearest linear < <("$HELPER" against-stretch "$WORK/plain.ppm" "$WORK/scaled.ppm" $TEXT_BOX)
note "at scale 2 against scale 1: $down levels averaged down; $nearest and $linear pixels unlike stretches"
((down <= 8)) || fail "averaged down, the picture at scale 2 differs from that at scale 1 by $down levels"
((nearest > 300 && linear > 300)) ||
  fail "the picture at scale 2 is a stretch of that at scale 1: only $nearest and $linear pixels differ from one"

# A drag by 50,25 of the compositor's units is 100,50 pixels.
drag 330 280 380 305
expect_disc "dragged by 50,25 at scale 2" 760 610 220

# A menu open as the scale changes, drawn at the old one, closes.
click_at 380 305 3
wait_until 5 card_shown || fail "a right press on the disc opened no menu at scale 2"
mark_log
set_scale 1
wait_until 5 card_gone || fail "the menu stayed open through the change of scale"
kill -0 "$GAUGE_PID" 2>/dev/null || fail "the gauge ended as the scale changed under its menu"
tail -n +$((LOG_MARK + 1)) "$WORK/gauge.err" | grep -q 'set_keyboard_interactivity(0)' ||
  fail "the gauge kept the keyboard its menu took"
expect_disc "back at scale 1" 380 305 110
expect_sizes "the change back to scale 1" 840x840 420x420
stop_started "$GAUGE_PID"

# Started at scale 2: its first picture is at the density it shows at.
set_scale 2
start_gauge WAYLAND_DEBUG=client
LOG_MARK=0
wait_for_ticks 1
expect_disc "started at scale 2" 960 540 220
expect_equal "the buffers of a gauge started at scale 2" "$(buffer_sizes)" "840x840"

# Its menu is drawn at its density too: the card of 132 x 36 units is 264 x
# 72 pixels, its face inside a two-pixel edge, its corner at the press.
click_at 480 270 3
wait_until 5 card_is "962 542 1221 609" ||
  fail "a right press at 480,270 opened no 264x72 card at 960,540: #FBFBFB spans '$(card_box)'"
click_at $((480 + 30)) $((270 + 18))
wait_gauge_exit 10
expect_equal "exit code after Exit at scale 2" "$GAUGE_STATUS" 0
echo PASS

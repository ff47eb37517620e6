# Outputs that come and go under the gauge, on sway's X11 back end (where an
# output goes when its window is closed): the gauge never ends for it. When
# its output goes it shows on another within one tick, moved by the least
# way that puts it on that output (it was wholly on the one that went); an
# output that comes leaves it be; with no output at all it makes no frames
# and goes on ticking, and the next output shows it within one tick. With
# --remember-position it goes back to the place it was dragged to on an
# output when an output of that name comes, in a later session too; and a
# drag across outputs leaves it on the one it was dragged onto.
source "$(dirname "$0")/lib.sh"

origin_is() { [[ $(gauge_origin) == "$1" ]]; }
alive() { kill -0 "$GAUGE_PID" 2>/dev/null || fail "the gauge ended: $1"; }

# on_output NAME: where the gauge is, as "X Y" from that output's corner,
# once it shows wholly on it.
on_output() {
  local x y w h left top ox oy
  read -r x y w h < <(output_rect "$1")
  [[ -n ${h:-} ]] || return 1
  read -r ox oy < <(layout_origin)
  read -r left top < <(gauge_origin) || return 1
  left=$((left + ox)) top=$((top + oy))
  ((left >= x && top >= y && left + 420 <= x + w && top + 420 <= y + h)) || return 1
  echo $((left - x)) $((top - y))
}
on_output_at() { [[ $(on_output "$1") == "$2" ]]; }

# clamped X Y NAME: the gauge's corner at X,Y (in sway's layout), moved by
# the least way that puts its 420 x 420 wholly on that output, from its corner.
clamped() {
  local x y w h
  read -r x y w h < <(output_rect "$3")
  local left=$(($1 < x ? x : $1)) top=$(($2 < y ? y : $2))
  ((left + 420 <= x + w)) || left=$((x + w - 420))
  ((top + 420 <= y + h)) || top=$((y + h - 420))
  echo $((left - x)) $((top - y))
}

# shown_within_a_tick WHAT EVENT: that the gauge's first frame on a new
# surface came within a tick (1050 ms) of the last EVENT (a pattern) in its
# protocol log, by the log's own clock: the test's polls are not counted.
shown_within_a_tick() {
  local ms
  ms=$(awk -v what="$2" '
    { t = substr($0, 2, index($0, "]") - 2) + 0 }
    $0 ~ what { start = t; made = 0; done = 0 }
    start && /get_layer_surface\(.*"cpu-gauge"\)/ { made = 1 }
    start && made && !done && /-> wl_surface@[0-9]+\.attach\(/ { shown = t; done = 1 }
    END { if (!done) exit 1; printf "%d\n", shown - start }' "$WORK/gauge.err") ||
    fail "$1: no frame on a new surface after it in the gauge's protocol log"
  note "$1: the gauge's first frame on its new surface $ms ms after"
  ((ms <= 1050)) || fail "$1: the gauge showed only $ms ms after, more than a tick"
}

# lose_output NAME OTHER: closes NAME, which holds the gauge, and checks
# that the gauge then shows on OTHER, where the least move puts it, within
# a tick.
lose_output() {
  local left top expected ox oy
  read -r ox oy < <(layout_origin)
  read -r left top < <(gauge_origin)
  left=$((left + ox)) top=$((top + oy))
  remove_output "$1"
  pointer "extent $(layout_size)"
  expected=$(clamped "$left" "$top" "$2")
  wait_until 10 on_output_at "$2" "$expected" ||
    fail "$1 went: the gauge is not at $expected on $2 but at $(gauge_origin) ($(output_names))"
  alive "$1 went"
  shown_within_a_tick "$1 went" 'wl_registry@[0-9]+\.global_remove\('
}

# The disc stays opaque cyan at a load of 0 %, which gives the origin exactly.
machine_load 0
STATE=$WORK/state
mkdir -m 0700 "$STATE"
[[ $SWAY_USER == "$(id -un)" ]] || chown "$SWAY_USER:" "$STATE"
GAUGE_ARGS=(--remember-position)

# First session: two outputs; the gauge starts centred on the first.
start_sway_x11 2
start_gauge XDG_STATE_HOME="$STATE" WAYLAND_DEBUG=client
wait_until 10 on_output_at X11-1 "302 174" ||
  fail "the gauge did not start in the middle of X11-1 but at $(gauge_origin) ($(output_rect X11-1))"
grep -q 'zxdg_output_v1.*name("X11-1")\|wl_output.*name("X11-1")' "$WORK/gauge.err" ||
  fail "the gauge did not learn the outputs' names"

lose_output X11-1 X11-2

# Dragged by its disc on X11-2, where it stays while outputs come and
# move: X11-3 is placed by hand, and sway lays X11-2 out beyond it. As
# sway laid X11-2 where X11-1 was, the gauge did not move when X11-1 went;
# when X11-2 goes it does, to the edge of X11-3 nearest to it.
read -r left top < <(gauge_origin)
read -r dragged_x dragged_y < <(on_output X11-2) || fail "the gauge is not on X11-2"
dragged_x=$((dragged_x - 100)) dragged_y=$((dragged_y - 60))
drag $((left + 210)) $((top + 210)) $((left + 110)) $((top + 150))
wait_until 5 on_output_at X11-2 "$dragged_x $dragged_y" ||
  fail "dragged, the gauge is not at $dragged_x $dragged_y on X11-2 but at $(gauge_origin)"
wait_until 5 grep -qx "1024x768 $dragged_x $dragged_y X11-2" "$STATE/cpu-gauge/position" ||
  fail "the place dragged to was not kept: $(cat "$STATE/cpu-gauge/position" 2>&1)"
swaymsg create_output >/dev/null || fail "sway made no output"
wait_until 10 outputs_are "X11-2 X11-3" || fail "sway has the outputs '$(output_names)'"
swaymsg output X11-3 position 1100 40 >/dev/null || fail "sway would not place X11-3"
x11_3_placed() { [[ $(output_rect X11-3) == "1100 40 1024 768" ]]; }
wait_until 10 x11_3_placed || fail "sway did not move X11-3: $(output_rect X11-3)"
pointer "extent $(layout_size)"
sleep 1
expect_equal "where the gauge is on X11-2 once X11-3 came" "$(on_output X11-2)" "$dragged_x $dragged_y"

lose_output X11-2 X11-3

# No output at all: the gauge makes no frames and goes on ticking. Frames
# are counted in its protocol log from where it let the last output go.
frames_since_output_went() {
  awk '/-> wl_output@[0-9]+\.release\(\)/ {n = 0} /-> wl_surface@[0-9]+\.attach\(/ {n++}
    END {print n + 0}' "$WORK/gauge.err"
}
released() { grep -c -- '-> wl_output@[0-9]*\.release()' "$WORK/gauge.err" || true; }
released_since() { (($(released) > $1)); }
released_before=$(released)
read -r ox oy < <(layout_origin)
read -r left top < <(gauge_origin)
left=$((left + ox)) top=$((top + oy))
remove_output X11-3
wait_until 10 released_since "$released_before" ||
  fail "the gauge did not let X11-3 go"
wait_for_ticks $(($(counter_reads) - READS_AT_START + 2))
alive "no output was left"
expect_equal "frames made with no output" "$(frames_since_output_went)" 0
swaymsg create_output >/dev/null || fail "sway made no output"
wait_until 10 outputs_are "X11-4" || fail "sway has the outputs '$(output_names)'"
pointer "extent $(layout_size)"
expected=$(clamped "$left" "$top" X11-4)
wait_until 10 on_output_at X11-4 "$expected" ||
  fail "the gauge is not at $expected on the new output X11-4 but at $(gauge_origin)"
shown_within_a_tick "X11-4 came" 'wl_registry@[0-9]+\.global\([0-9]+, "wl_output"'

stop_started "$GAUGE_PID"
stop_sway

# Second session: X11-2 is not there at first, and the gauge starts in the
# middle of X11-1; when X11-2 comes, it goes back to where it was dragged.
start_sway_x11 1
start_gauge XDG_STATE_HOME="$STATE"
wait_until 10 on_output_at X11-1 "302 174" ||
  fail "without X11-2, the gauge did not start in the middle of X11-1 but at $(gauge_origin)"
swaymsg create_output >/dev/null || fail "sway made no output"
wait_until 10 outputs_are "X11-1 X11-2" || fail "sway has the outputs '$(output_names)'"
pointer "extent $(layout_size)"
wait_until 10 on_output_at X11-2 "$dragged_x $dragged_y" ||
  fail "X11-2 came back: the gauge is not at $dragged_x $dragged_y on it but at $(gauge_origin) ($(output_rect X11-2))"
alive "X11-2 came back"

# Dragged from X11-2 onto X11-1, it lands there at the end of the drag, and
# that place is the one kept.
read -r left top < <(gauge_origin)
drag $((left + 210)) $((top + 210)) $((left + 210 - 700)) $((top + 210))
wait_until 5 on_output_at X11-1 "$((dragged_x + 1024 - 700)) $dragged_y" ||
  fail "dragged onto X11-1, the gauge is at $(gauge_origin)"
kept_first() { [[ $(head -1 "$STATE/cpu-gauge/position") == "$1" ]]; }
wait_until 5 kept_first "1024x768 $((dragged_x + 1024 - 700)) $dragged_y X11-1" ||
  fail "the place on X11-1 was not kept first: $(cat "$STATE/cpu-gauge/position" 2>&1)"
alive "it was dragged across outputs"
echo PASS

# What sway 1.7 never does to the gauge, done by a compositor of the test's
# own (scripted_compositor): its layer surface closed, which it answers with
# a new surface and goes on; its surface taken off its only output while a
# frame callback is pending that is then kept for ever, after which frames
# must still come back when the surface is on an output again; and its
# output taken away with no closed, after which a new output shows it
# within one tick, where the rule of placement puts it. The gauge never
# ends for any of it. Frames and surfaces are read from its protocol log.
source "$(dirname "$0")/lib.sh"

SCRIPTED=$(dirname "$GAUGE")/tests/wayland/scripted_compositor
[[ -x $SCRIPTED ]] || fail "the scripted compositor is not built: $SCRIPTED"
if ! as_user test -x "$SCRIPTED"; then
  mkdir -p -m 0755 "$WORK/bin"
  cp "$SCRIPTED" "$WORK/bin/"
  SCRIPTED=$WORK/bin/$(basename "$SCRIPTED")
fi

# compositor LINE...: each a command to the compositor, once the one before is done.
compositor() {
  local line answer
  for line in "$@"; do
    echo "$line" >&"$COMPOSITOR_IN"
    read -r -t 10 -u "$COMPOSITOR_OUT" answer || fail "the compositor did not answer '$line'"
    [[ $answer == ok ]] || fail "the compositor, on '$line': $answer"
  done
}

alive() { kill -0 "$GAUGE_PID" 2>/dev/null || fail "the gauge ended: $1"; }
# The gauge's own layer surfaces, not its probes of the usable area.
surfaces() { grep -c -- 'get_layer_surface(.*"cpu-gauge")' "$WORK/gauge.err" || true; }
surfaces_reach() { (($(surfaces) >= $1)); }
# The margins the gauge last asked for, as "LEFT TOP".
last_margins() {
  grep -o -- 'set_margin([-0-9]*, [-0-9]*, [-0-9]*, [-0-9]*)' "$WORK/gauge.err" | tail -1 |
    awk -F'[(), ]+' '{print $5, $2}'
}
frames_over() {
  local before
  before=$(frames)
  sleep "$1"
  echo $(($(frames) - before))
}

mkfifo "$WORK/compositor.in" "$WORK/compositor.out"
"${AS_USER[@]}" "$SCRIPTED" scripted-0 <"$WORK/compositor.in" >"$WORK/compositor.out" \
  2>"$WORK/compositor.err" &
PIDS+=($!)
exec {COMPOSITOR_IN}<>"$WORK/compositor.in" {COMPOSITOR_OUT}<>"$WORK/compositor.out"
read -r -t 10 -u "$COMPOSITOR_OUT" answer || fail "the scripted compositor did not start"
expect_equal "the compositor's first word" "$answer" ready
AS_USER+=(WAYLAND_DISPLAY=scripted-0)

# At full load the glow changes in every frame.
machine_load 100
compositor "output OUT-1 0 0 1024 768"
launch_gauge WAYLAND_DEBUG=client
wait_until 20 frames_reach 20 || fail "the gauge made $(frames) frames, not 20"
expect_equal "where the gauge starts" "$(last_margins)" "302 174"

# Closed: a new surface, and frames go on.
compositor close
wait_until 5 surfaces_reach 2 || fail "closed, the gauge made no new surface"
wait_until 5 frames_reach $(($(frames) + 20)) || fail "closed, the gauge made no frames on its new surface"
alive "its surface was closed"
expect_equal "where the new surface is" "$(last_margins)" "302 174"

# Off its only output with a frame callback pending, kept for ever: no
# frames meanwhile, ticks go on, and frames come back on the output.
compositor hold
sleep 0.2
compositor "leave OUT-1" answer
off=$(frames_over 1)
((off <= 1)) || fail "on no output the gauge made $off frames in 1 s"
wait_for_ticks $(($(counter_reads) - READS_AT_START + 1))
compositor "enter OUT-1"
wait_until 5 frames_reach $(($(frames) + 20)) ||
  fail "back on its output, the gauge made no frames: it waits for the callback kept for ever"
alive "it was on no output"

# Its output taken away with no closed: no frames and the ticks go on; a
# smaller output comes, and the gauge is moved by the least way onto it
# within one tick.
surfaces_before=$(surfaces)
released() { grep -c -- '-> wl_output@[0-9]*\.release()' "$WORK/gauge.err" || true; }
released_since() { (($(released) > $1)); }
released_before=$(released)
compositor "remove OUT-1"
wait_until 5 released_since "$released_before" || fail "the gauge did not let OUT-1 go"
none=$(frames_over 1)
expect_equal "frames made with no output" "$none" 0
wait_for_ticks $(($(counter_reads) - READS_AT_START + 1))
alive "its output went"
compositor "output OUT-2 0 0 500 400"
wait_until 5 surfaces_reach $((surfaces_before + 1)) || fail "the gauge made no surface on OUT-2"
wait_until 5 frames_reach $(($(frames) + 20)) || fail "the gauge made no frames on OUT-2"
# By the protocol log's own clock, from the output's global to the first
# frame on the new surface.
ms=$(awk '
  { t = substr($0, 2, index($0, "]") - 2) + 0 }
  /wl_registry@[0-9]+\.global\([0-9]+, "wl_output"/ { start = t; made = 0; done = 0 }
  start && /get_layer_surface\(.*"cpu-gauge"\)/ { made = 1 }
  start && made && !done && /-> wl_surface@[0-9]+\.attach\(/ { shown = t; done = 1 }
  END { if (!done) exit 1; printf "%d\n", shown - start }' "$WORK/gauge.err") ||
  fail "no frame on OUT-2 in the gauge's protocol log"
note "OUT-2 came: the gauge's first frame on it $ms ms after"
((ms <= 1050)) || fail "the gauge showed on OUT-2 only $ms ms after it came, more than a tick"
# 420 x 420 on 500 x 400: as far right as fits, and at the top.
expect_equal "where the gauge is on OUT-2" "$(last_margins)" "80 0"
grep -q 'get_layer_surface(new id zwlr_layer_surface_v1@[0-9]*, wl_surface@[0-9]*, wl_output@[0-9]*, 2, "cpu-gauge")' \
  "$WORK/gauge.err" || fail "the gauge did not ask for its layer surface on a named output"
alive "OUT-2 came"
echo PASS

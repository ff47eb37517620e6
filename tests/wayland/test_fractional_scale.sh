# Where the compositor tells each surface a fractional scale
# (wp_fractional_scale_v1), the gauge draws at it and shows its picture
# through a viewport: at 1.5 a buffer of 630 x 630 under a viewport of
# 420 x 420, on a layer surface of 420 x 420 of the compositor's units,
# never a buffer scale. A scale told before the first configure is the one
# the first picture goes out at. A scale told while it runs is drawn at
# once, the surface staying where it was; a scale no display has changes
# nothing. All of it read from the gauge's protocol log.
#
# First on a compositor of the test's own (scripted_compositor), which tells
# the scale at will; then on KWin 5.27, run headless at scale 1.5 as a
# user's desktop would (it has no screenshots: the log is what it shows).
source "$(dirname "$0")/lib.sh"

command -v kwin_wayland >/dev/null || fail "kwin_wayland is not installed"
command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed"

# as_user_copy PROGRAM: a copy the sway user can run, where PROGRAM is not.
as_user_copy() {
  if as_user test -x "$1"; then
    echo "$1"
    return
  fi
  mkdir -p -m 0755 "$WORK/bin"
  cp "$1" "$WORK/bin/"
  echo "$WORK/bin/$(basename "$1")"
}
SCRIPTED=$(dirname "$GAUGE")/tests/wayland/scripted_compositor
[[ -x $SCRIPTED ]] || fail "the scripted compositor is not built: $SCRIPTED"
SCRIPTED=$(as_user_copy "$SCRIPTED")

# compositor LINE...: each a command to the compositor, once the one before is done.
compositor() {
  local line answer
  for line in "$@"; do
    echo "$line" >&"$COMPOSITOR_IN"
    read -r -t 10 -u "$COMPOSITOR_OUT" answer || fail "the compositor did not answer '$line'"
    [[ $answer == ok ]] || fail "the compositor, on '$line': $answer"
  done
}

# What the gauge sent since the line $MARK of its log: the sizes of the
# buffers it attached, in turn, each run of one size once; its viewports'
# destinations, its layer surface's sizes and margins, and its buffer
# scales, each once.
since_mark() { tail -n +$((MARK + 1)) "$WORK/gauge.err"; }
sizes() { attached_sizes "$MARK" | uniq | paste -sd' '; }
told() { since_mark | grep -o -- "$1([-0-9, ]*)" | sort -u | paste -sd' '; }
# The probes of the usable area ask for 0 x 0; the gauge's surface is the other.
layer_sizes() {
  since_mark | grep -o -- 'zwlr_layer_surface_v1@[0-9]*\.set_size([0-9, ]*)' | sed 's/.*\.//' |
    grep -v '(0, 0)' | sort -u | paste -sd' '
}
last_size_is() { [[ $(attached_sizes "$MARK" | tail -1) == "$1" ]]; }
alive() { kill -0 "$GAUGE_PID" 2>/dev/null || fail "the gauge ended: $1"; }

mkfifo "$WORK/compositor.in" "$WORK/compositor.out"
"${AS_USER[@]}" "$SCRIPTED" scripted-0 <"$WORK/compositor.in" >"$WORK/compositor.out" \
  2>"$WORK/compositor.err" &
PIDS+=($!)
exec {COMPOSITOR_IN}<>"$WORK/compositor.in" {COMPOSITOR_OUT}<>"$WORK/compositor.out"
read -r -t 10 -u "$COMPOSITOR_OUT" answer || fail "the scripted compositor did not start"
expect_equal "the compositor's first word" "$answer" ready
AS_USER+=(WAYLAND_DISPLAY=scripted-0)

# Its output says nothing of a fraction (its mode is its logical size): the
# gauge learns 1.5 only from the scale told to its surface.
machine_load 0
compositor "fractional 180" "output OUT-1 0 0 1024 768"
MARK=0
launch_gauge WAYLAND_DEBUG=client
wait_until 20 frames_reach 1 || fail "the gauge made no frame"
expect_equal "the pictures at 1.5 from the first" "$(sizes)" "630x630"
expect_equal "the viewport at 1.5" "$(told set_destination)" "set_destination(420, 420)"
expect_equal "the layer surface's size at 1.5" "$(layer_sizes)" "set_size(420, 420)"
expect_equal "the layer surface's margins at 1.5" "$(told set_margin)" "set_margin(174, 0, 0, 302)"
expect_equal "the buffer scales" "$(told set_buffer_scale)" ""

# Told while it runs: drawn at once at the new scale, where it was.
step() {
  local scale=$1 size=$2
  MARK=$(log_lines)
  compositor "fractional $scale"
  wait_until 5 last_size_is "$size" ||
    fail "told $scale 120ths, the gauge sent pictures of $(sizes), not $size"
  expect_equal "the pictures after $scale 120ths" "$(sizes)" "$size"
  expect_equal "the viewport after $scale 120ths" "$(told set_destination)" "set_destination(420, 420)"
  # Its place is the one it had, said again at most.
  [[ $(told set_margin) == "" || $(told set_margin) == "set_margin(174, 0, 0, 302)" ]] ||
    fail "after $scale 120ths the gauge moved: $(told set_margin)"
  alive "after $scale 120ths"
}
step 240 840x840
step 150 525x525
step 120 420x420
step 270 945x945

# A scale no display has is a slip: nothing changes, nothing ends.
MARK=$(log_lines)
compositor "fractional 0" "fractional 99999"
wait_for_ticks 2
alive "after scales of 0 and 99999 120ths"
others=$(attached_sizes "$MARK" | grep -vx 945x945 | sort -u | paste -sd' ' || true)
expect_equal "other pictures after scales no display has" "$others" ""
stop_everything

# KWin at 1.5: a copy of it, for a sandbox may refuse to run the file
# capability that the installed one carries; in a D-Bus session of its own.
KWIN=$WORK/bin/kwin_wayland
mkdir -p -m 0755 "$WORK/bin"
cp "$(command -v kwin_wayland)" "$KWIN"
kept=()
for word in "${AS_USER[@]}"; do [[ $word == WAYLAND_DISPLAY=* ]] || kept+=("$word"); done
AS_USER=("${kept[@]}")
"${AS_USER[@]}" dbus-run-session -- "$KWIN" --virtual --width 1920 --height 1080 --scale 1.5 \
  --socket kwin-0 --no-lockscreen >"$WORK/kwin.log" 2>&1 &
SESSION_PID=$!
PIDS+=("$SESSION_PID")
# The session's two processes are stopped before it, KWin first: the
# session, stopped first, would leave them running.
session_child() { ps -o pid=,comm= --ppid "$SESSION_PID" | awk -v name="$1" '$2 == name {print $1}'; }
session_started() { [[ -n $(session_child dbus-daemon) && -n $(session_child kwin_wayland) ]]; }
wait_until 10 session_started || fail "KWin did not start: $(tail -5 "$WORK/kwin.log")"
PIDS+=("$(session_child dbus-daemon)" "$(session_child kwin_wayland)")
wait_until 30 test -S "$RUNTIME/kwin-0" || fail "KWin made no socket: $(tail -5 "$WORK/kwin.log")"
AS_USER+=(WAYLAND_DISPLAY=kwin-0)
MARK=0
launch_gauge WAYLAND_DEBUG=client
wait_until 30 frames_reach 1 || fail "the gauge made no frame on KWin"
alive "on KWin"
expect_equal "the pictures on KWin at 1.5" "$(sizes)" "630x630"
expect_equal "the viewport on KWin at 1.5" "$(told set_destination)" "set_destination(420, 420)"
expect_equal "the layer surface's size on KWin" "$(layer_sizes)" "set_size(420, 420)"
# In the middle of the output, 1920 x 1080 of KWin's units.
expect_equal "the layer surface's margins on KWin" "$(told set_margin)" "set_margin(330, 0, 0, 750)"
expect_equal "the buffer scales on KWin" "$(told set_buffer_scale)" ""
echo PASS

# Shared by the Wayland real-window tests: a headless sway of their own with
# a virtual pointer, a window beneath the gauge that reports the presses it
# gets, screenshots, the gauge, and waits that always end. Source it with the
# gauge's path as the first argument; everything started here is stopped when
# the script exits, however it exits.
#
#   source "$(dirname "$0")/lib.sh"
#   start_sway                      # 1366x768 at 60 Hz, the desktop one colour (DESKTOP_COLOUR)
#   start_catcher                   # optional: a window under the gauge, filling the output
#   start_gauge                     # waits until the gauge shows; GAUGE_PID is its process
#   read -r left top < <(gauge_origin)
#   click_at $((left + 3)) $((top + 3))
#   wait_caught "press 1 $((left + 3)) $((top + 3))" || fail "the press did not go through"
#
# sway will not run as root, and a Wayland socket lives in its user's runtime
# folder: run as root (as CI does), the compositor and every client, the
# gauge too, run as the user cpu-gauge-test, made here when it is missing and
# kept for the next run. Otherwise they run as the caller. Either way they get
# a runtime folder of their own and a clean environment: no DISPLAY, no
# CPU_GAUGE_WINDOW_SYSTEM, nothing of the caller's desktop.
#
# Points are in the compositor's space, which is the screenshots' pixels
# while the one output has scale 1; a test that changes the output other
# than by set_output_mode (its scale, say) tells the pointer the new space
# with: pointer "extent $(output_size)". The pointer's cursor is a
# transparent pixel, so it never shows in a screenshot. sway has no X server
# of its own here: the Debian package of XWayland is not installed.
#
# Starting:
#   start_sway [WxH@RHz]           sway, the desktop painted, the virtual pointer on the seat;
#                                  SWAY_CONFIG_MORE, when set, is added to its configuration
#   start_sway_x11 [OUTPUTS]       sway on its X11 back end in an Xvfb of its own, with
#                                  OUTPUTS (1) outputs X11-1, X11-2... of 1024x768, where
#                                  an output can go: remove_output NAME closes its window;
#                                  swaymsg create_output adds the next name
#   stop_sway                      ends sway (and its Xvfb) with all started after it, for
#                                  another session
#   output_names, output_rect NAME, layout_size, layout_origin
#                                  what sway says of its outputs: their names on one line;
#                                  one's "X Y W H" in its layout; the box around them all,
#                                  which is the screenshots' and the pointer's space
#   set_output_mode WxH@RHz        switches the output to that mode, made to measure
#   output_size                    the compositor's space, as "WIDTH HEIGHT"
#   start_catcher [RRGGBB]         the catcher (grey 808080 by default), once it fills the
#                                  output; it writes "press B X Y" and "release B X Y" to
#                                  $WORK/catcher.out, which a test may empty (: >FILE)
#   launch_gauge [VAR=VALUE...]    runs $GAUGE as the sway user with these variables added
#                                  (from a copy where its folders are closed to that user)
#                                  to its environment and GAUGE_ARGS on its command line;
#                                  GAUGE_PID; stderr in $WORK/gauge.err
#   start_gauge [VAR=VALUE...]     the same, then waits until it shows on the screen
#   wait_gauge_exit SECONDS        its exit code in GAUGE_STATUS
#   as_user [VAR=VALUE...] COMMAND...
#                                  runs COMMAND as the sway user, in the session's environment
#   AS_USER                        the same as an array, for a command started with & whose
#                                  process id must be the command's own
#   GAUGE_LAUNCH                   an array put before the gauge's command line, run as the
#                                  caller (for example, a mount namespace)
#   machine_load PERCENT           the gauges launched from here on read a machine busy at
#                                  PERCENT %, whatever the host does (sets GAUGE_LAUNCH)
#   wait_for_ticks N               until the gauge launched last has read those counters N
#                                  times (once a tick)
# The pointer (B: 1 left, 2 middle, 3 right; each returns once sway has
# sent the clients their events):
#   move_to X Y, press [B], release [B], click_at X Y [B]
#   drag X1 Y1 X2 Y2 [B] [STEPS]   press at X1,Y1, move there in STEPS (10) steps, release
#   pointer LINE...                raw commands to the helper (see wayland_test_helper.cpp)
# That a press did not reach the catcher shows only after a later one did:
# click_at the point, then click_at a marker point that is surely the
# catcher's, wait_caught the marker, and look for the first press.
# Looking:
#   screenshot FILE [X,Y WxH]      the whole output, or that part of it, as a binary PPM
#   pixel FILE X Y                 "R G B"
#   find_colour FILE RRGGBB        the box around the pixels of that colour,
#   find_unlike FILE RRGGBB          or of any other: "LEFT TOP RIGHT BOTTOM COUNT"; status 1
#                                    when there is none
#   backdrop_colour                what lies under the gauge: the catcher's or the desktop's
#   gauge_shown                    status 0 when something other than the backdrop shows
#   gauge_origin                   the gauge's top-left corner as "X Y": exact from its disc
#                                  while that is opaque cyan (a load up to 15 %), else within
#                                  a pixel from its glow, which must be wholly on the screen
#   origin_in FILE RRGGBB          the same, read off a screenshot over a backdrop of that colour
#   wait_caught LINE [SECONDS]     status 0 once the catcher has written LINE (5 s)
#   attached_sizes [LINE]          each buffer the gauge started with WAYLAND_DEBUG=client
#                                  attached, as "WxH" a line, after that line of its log
#                                  (log_lines: how many it has now)
# Waiting and ending:
#   wait_until SECONDS COMMAND..., fail MESSAGE, note MESSAGE, expect_equal WHAT ACTUAL EXPECTED,
#   stop_started PID, forget PID
#   swaymsg ARGS...                swaymsg on this session's sway (SWAY_PID)
#   stop_everything                ends all that was started, at once
#   leftover_processes             the session's processes still alive, one a line

set -euo pipefail

GAUGE=$(readlink -f "$1")
HELPER=$(dirname "$GAUGE")/tests/wayland/wayland_test_helper
X11_HELPER=$(dirname "$GAUGE")/tests/x11/x11_test_helper
X_DISPLAY=
X_PID=
GAUGE_ARGS=()
WORK=$(mktemp -d -t cpu-gauge-wayland.XXXXXX)
PIDS=()
GAUGE_PID=
SWAY_CONFIG_MORE=
AS_USER=()
SWAY_PID=
SWAYSOCK=
DESKTOP_COLOUR=3a6ea5
CATCHER_COLOUR=
POINTER_IN=
POINTER_OUT=
OUTPUT=HEADLESS-1
TEST_USER=cpu-gauge-test
RUNTIME=$WORK/runtime

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in gauge.err sway.log pointer.err catcher.out; do
    if [[ -s $WORK/$log ]]; then
      echo "--- $log (its end):" >&2
      tail -20 "$WORK/$log" >&2
    fi
  done
  exit 1
}

note() { echo "-- $*" >&2; }

# stop_everything: ends every process started here, the last first, harder
# if one will not go; sway ends what it started itself.
stop_everything() {
  local i pid
  [[ -z $POINTER_IN ]] || exec {POINTER_IN}>&-
  [[ -z $POINTER_OUT ]] || exec {POINTER_OUT}<&-
  POINTER_IN='' POINTER_OUT=''
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIDS[i]}
    kill "$pid" 2>/dev/null || true
    # A process that ignores TERM gets a second, harder word after a while.
    for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  PIDS=()
}

cleanup() {
  stop_everything
  rm -rf "$WORK"
}
trap cleanup EXIT

[[ -x $HELPER ]] || fail "the test helper is not built: $HELPER"
command -v sway >/dev/null || fail "sway is not installed"
command -v grim >/dev/null || fail "grim is not installed"

source "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"

# The session's user, its folders and its environment.
if (($(id -u) == 0)); then
  command -v setpriv >/dev/null || fail "setpriv (util-linux) is not installed"
  if ! id -u "$TEST_USER" >/dev/null 2>&1; then
    command -v useradd >/dev/null || fail "useradd is not installed, and sway will not run as root"
    # Another test may make it at the same moment: what counts is that it is there.
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin "$TEST_USER" 2>"$WORK/useradd.err" ||
      id -u "$TEST_USER" >/dev/null 2>&1 ||
      fail "cannot make the user $TEST_USER for sway: $(cat "$WORK/useradd.err")"
  fi
  SWAY_USER=$TEST_USER
  # Its processes reach their folders through this one, and read nothing else of it.
  chmod 0711 "$WORK"
else
  SWAY_USER=$(id -un)
fi
mkdir -m 0700 "$RUNTIME" "$WORK/home"
mkdir -p "$WORK/icons/default/cursors"
[[ $SWAY_USER == "$(id -un)" ]] || chown "$SWAY_USER:" "$RUNTIME" "$WORK/home"

# A cursor theme of transparent cursors, under the names that clients ask for.
"$HELPER" blank-cursor "$WORK/icons/default/cursors/left_ptr" || fail "cannot write the blank cursor"
for name in default arrow top_left_arrow pointer hand1 hand2 grab grabbing openhand \
  closedhand fleur move all-scroll dnd-move context-menu text xterm crosshair wait watch \
  progress left_ptr_watch not-allowed; do
  ln -s left_ptr "$WORK/icons/default/cursors/$name"
done

session_env=(env -i "PATH=$PATH" "HOME=$WORK/home" "XDG_RUNTIME_DIR=$RUNTIME"
  "XDG_CONFIG_HOME=$WORK/home/.config" "XDG_CACHE_HOME=$WORK/home/.cache"
  "XDG_DATA_HOME=$WORK/home/.local/share"
  "XCURSOR_PATH=$WORK/icons" XCURSOR_THEME=default XCURSOR_SIZE=24)
# The caller's language and the sanitizers' settings are the test's to choose.
for name in LANG LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_MESSAGES TZ \
  ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [[ -z ${!name:-} ]] || session_env+=("$name=${!name}")
done
if [[ $SWAY_USER == "$(id -un)" ]]; then
  AS_USER=("${session_env[@]}")
else
  # setpriv and env replace themselves with the command: the process id
  # that $! gives is the command's own.
  AS_USER=(setpriv "--reuid=$SWAY_USER" "--regid=$SWAY_USER" --clear-groups "${session_env[@]}")
fi

as_user() { "${AS_USER[@]}" "$@"; }

# The sway user runs the gauge and the helper. A checkout in a folder closed
# to others (root's home, say) is out of its reach: they run from copies.
GAUGE_RUN=$GAUGE
if ! as_user test -x "$GAUGE" || ! as_user test -x "$HELPER" || ! as_user test -x "$X11_HELPER"; then
  mkdir -m 0755 "$WORK/bin"
  cp "$GAUGE" "$HELPER" "$WORK/bin/"
  GAUGE_RUN=$WORK/bin/$(basename "$GAUGE")
  HELPER=$WORK/bin/$(basename "$HELPER")
  if [[ -x $X11_HELPER ]]; then
    cp "$X11_HELPER" "$WORK/bin/"
    X11_HELPER=$WORK/bin/$(basename "$X11_HELPER")
  fi
fi

swaymsg() { SWAYSOCK=$SWAYSOCK command swaymsg "$@"; }

# output_size: the compositor's space, as "WIDTH HEIGHT", from the output's
# place in it.
output_size() {
  swaymsg -t get_outputs |
    awk '/"rect"/ {r = 1} r && /"width"/ {w = $2 + 0} r && /"height"/ {print w, $2 + 0; exit}'
}

# output_names: the outputs' names, in sway's order, on one line.
output_names() { swaymsg -t get_outputs -r | jq -r '[.[].name] | join(" ")'; }
outputs_are() { [[ $(output_names) == "$1" ]]; }

# output_rect NAME: where the output lies in sway's layout, as "X Y WIDTH HEIGHT".
output_rect() {
  swaymsg -t get_outputs -r |
    jq -r --arg name "$1" '.[] | select(.name == $name) | .rect | "\(.x) \(.y) \(.width) \(.height)"'
}

# layout_size: the box around every output, as "WIDTH HEIGHT": the space of
# the pointer's moves and of the screenshots, whose 0,0 is the box's corner,
# layout_origin ("X Y") in sway's layout.
layout_size() {
  swaymsg -t get_outputs -r | jq -r '[.[].rect] |
    "\((map(.x + .width) | max) - (map(.x) | min)) \((map(.y + .height) | max) - (map(.y) | min))"'
}
layout_origin() { swaymsg -t get_outputs -r | jq -r '[.[].rect] | "\(map(.x) | min) \(map(.y) | min)"'; }

# remove_output NAME: closes the X window of that output of sway's X11 back
# end, as a user would, and waits until sway has let the output go.
remove_output() {
  local window
  window=$(as_user DISPLAY="$X_DISPLAY" xwininfo -root -tree |
    awk -v title="\"wlroots - $1\":" '$2 " " $3 " " $4 == title {print $1; exit}')
  [[ -n $window ]] || fail "no X window of the output $1 on $X_DISPLAY"
  as_user DISPLAY="$X_DISPLAY" "$X11_HELPER" close "$window" || fail "could not close $1's window"
  wait_until 10 output_gone "$1" || fail "sway still has the output $1"
}

output_gone() { ! swaymsg -t get_outputs -r | jq -e --arg name "$1" 'any(.[]; .name == $name)'; }

# The output's mode, as "WIDTHxHEIGHT@MILLIHERTZ".
output_mode() {
  swaymsg -t get_outputs | awk '
    /"current_mode"/ {m = 1}
    m && /"width"/ {w = $2 + 0}
    m && /"height"/ {h = $2 + 0}
    m && /"refresh"/ {printf "%dx%d@%d\n", w, h, $2 + 0; exit}'
}

# The mode a test asks for, as output_mode tells it; a clear error otherwise.
mode_as_told() {
  [[ $1 =~ ^([0-9]+)x([0-9]+)@([0-9]+(\.[0-9]+)?)Hz$ ]] ||
    fail "bad mode '$1': expected WIDTHxHEIGHT@RATEHz, as 1366x768@60Hz"
  awk -v w="${BASH_REMATCH[1]}" -v h="${BASH_REMATCH[2]}" -v r="${BASH_REMATCH[3]}" \
    'BEGIN {printf "%dx%d@%d\n", w, h, r * 1000 + 0.5}'
}

# start_sway [WxH@RHz]: the compositor on its one headless output, once it
# answers, has painted the desktop, and has the virtual pointer on its seat.
start_sway() {
  local mode=${1:-1366x768@60Hz} want
  want=$(mode_as_told "$mode")
  write_sway_config "output $OUTPUT mode $mode"
  run_sway WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1
  expect_equal "the output's mode" "$(output_mode)" "$want"
  wait_until 20 desktop_painted || fail "sway did not paint the desktop #$DESKTOP_COLOUR"
  start_pointer
}

# start_sway_x11 [OUTPUTS]: sway on its X11 back end, in an Xvfb of its
# own, with OUTPUTS (1) outputs of 1024x768 named X11-1, X11-2...; there an
# output goes when its X window is closed (remove_output), which headless
# outputs never do. swaymsg create_output adds the next, X11-3 and so on:
# names are never used twice in one session.
start_sway_x11() {
  local outputs=${1:-1} number
  command -v Xvfb >/dev/null || fail "Xvfb is not installed"
  command -v xprop >/dev/null || fail "xprop (x11-utils) is not installed"
  command -v jq >/dev/null || fail "jq is not installed"
  [[ -x $X11_HELPER ]] || fail "the X11 test helper is not built: $X11_HELPER"
  # The sockets' folder, which an X server not run as root cannot make as it should be.
  (($(id -u) != 0)) || [[ -d /tmp/.X11-unix ]] || mkdir -m 1777 /tmp/.X11-unix
  for number in $(seq 90 189); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] || break
  done
  X_DISPLAY=:$number
  "${AS_USER[@]}" Xvfb "$X_DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset \
    >"$WORK/xvfb.log" 2>&1 &
  X_PID=$!
  PIDS+=("$X_PID")
  wait_until 10 test -S "/tmp/.X11-unix/X$number" || fail "Xvfb did not start on $X_DISPLAY"
  # wlroots 0.15 asks for its atoms only if they exist, and without them it
  # names no window and hears no close: made here, and kept by -noreset.
  local atom
  for atom in WM_PROTOCOLS WM_DELETE_WINDOW _NET_WM_NAME UTF8_STRING; do
    as_user DISPLAY="$X_DISPLAY" xprop -root -f "$atom" 8s -set "$atom" x &&
      as_user DISPLAY="$X_DISPLAY" xprop -root -remove "$atom" ||
      fail "could not make the atom $atom on $X_DISPLAY"
  done
  write_sway_config ""
  run_sway WLR_BACKENDS=x11 "WLR_X11_OUTPUTS=$outputs" "DISPLAY=$X_DISPLAY"
  wait_until 20 outputs_are "$(seq -f 'X11-%g' -s ' ' "$outputs")" ||
    fail "sway has the outputs '$(output_names)', not $outputs of X11"
  wait_until 20 desktop_painted || fail "sway did not paint the desktop #$DESKTOP_COLOUR"
  start_pointer
}

write_sway_config() {
  cat >"$WORK/sway.config" <<CONF
output * bg #$DESKTOP_COLOUR solid_color
$1
default_border none
default_floating_border none
focus_follows_mouse no
xwayland disable
$SWAY_CONFIG_MORE
CONF
}

# run_sway VAR=VALUE...: sway, with these added to the session's
# environment, once it answers on its socket.
run_sway() {
  "${AS_USER[@]}" "$@" WLR_RENDERER=pixman sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  PIDS+=("$SWAY_PID")
  SWAYSOCK=$RUNTIME/sway-ipc.$(id -u "$SWAY_USER").$SWAY_PID.sock
  wait_until 20 sway_listening_or_gone || fail "sway did not open its socket within 20 s"
  [[ -S $SWAYSOCK ]] || fail "sway ended before it opened its socket"
  wait_until 20 swaymsg -t get_outputs || fail "sway did not answer on $SWAYSOCK"
  local display
  display=$(find "$RUNTIME" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -1)
  [[ -n $display ]] || fail "sway made no Wayland socket in $RUNTIME"
  AS_USER+=("WAYLAND_DISPLAY=$display")
}

# stop_sway: ends the session's sway and everything started after it, for
# another session to start afresh.
stop_sway() {
  local pid i
  while ((${#PIDS[@]} > 0)); do
    pid=${PIDS[-1]}
    stop_started "$pid"
    [[ $pid != "$SWAY_PID" ]] || break
  done
  [[ -z $X_PID ]] || stop_started "$X_PID"
  X_PID='' X_DISPLAY=''
  [[ -z $POINTER_IN ]] || exec {POINTER_IN}>&-
  [[ -z $POINTER_OUT ]] || exec {POINTER_OUT}<&-
  POINTER_IN='' POINTER_OUT=''
  rm -f "$WORK/pointer.in" "$WORK/pointer.out"
  local kept=()
  for i in "${AS_USER[@]}"; do [[ $i == WAYLAND_DISPLAY=* ]] || kept+=("$i"); done
  AS_USER=("${kept[@]}")
  SWAY_PID=''
}

sway_listening_or_gone() { [[ -S $SWAYSOCK ]] || ! kill -0 "$SWAY_PID" 2>/dev/null; }

desktop_painted() {
  screenshot "$WORK/desktop.ppm" && [[ $(pixel "$WORK/desktop.ppm" 0 0) == "$(rgb "$DESKTOP_COLOUR")" ]]
}

# rgb RRGGBB: as pixel tells a colour, "R G B".
rgb() { echo $((16#${1:0:2})) $((16#${1:2:2})) $((16#${1:4:2})); }

# set_output_mode WxH@RHz: switches the output to that mode, made to
# measure, and tells the pointer the new size of the space.
set_output_mode() {
  local want
  want=$(mode_as_told "$1")
  swaymsg -- output "$OUTPUT" mode --custom "$1" >/dev/null || fail "sway refused the mode $1"
  wait_until 10 mode_is "$want" ||
    fail "the output's mode is $(output_mode), not $want"
  pointer "extent $(output_size)"
}

mode_is() { [[ $(output_mode) == "$1" ]]; }

# start_pointer: the helper's virtual pointer, which takes its commands on
# one pipe and answers each on another once sway has handled it.
start_pointer() {
  mkfifo "$WORK/pointer.in" "$WORK/pointer.out"
  "${AS_USER[@]}" "$HELPER" pointer <"$WORK/pointer.in" >"$WORK/pointer.out" 2>"$WORK/pointer.err" &
  PIDS+=($!)
  # Read and written both ways, the pipes open at once, whoever comes first.
  exec {POINTER_IN}<>"$WORK/pointer.in" {POINTER_OUT}<>"$WORK/pointer.out"
  local answer
  read -r -t 20 -u "$POINTER_OUT" answer || fail "the virtual pointer did not start"
  expect_equal "the virtual pointer's first word" "$answer" ready
  wait_until 10 seat_has_pointer || fail "the virtual pointer is not on sway's seat"
  pointer "extent $(layout_size)"
}

seat_has_pointer() { swaymsg -t get_seats | grep -q '"type": "pointer"'; }

# pointer LINE...: each a command to the virtual pointer, once the one
# before it is done.
pointer() {
  local line answer
  [[ -n $POINTER_IN ]] || fail "the virtual pointer is not running"
  for line in "$@"; do
    echo "$line" >&"$POINTER_IN"
    read -r -t 10 -u "$POINTER_OUT" answer || fail "the virtual pointer did not answer '$line'"
    [[ $answer == ok ]] || fail "the virtual pointer, on '$line': $answer"
  done
}

move_to() { pointer "move $1 $2"; }
press() { pointer "press ${1:-1}"; }
release() { pointer "release ${1:-1}"; }
click_at() { pointer "move $1 $2" "press ${3:-1}" "release ${3:-1}"; }

# drag X1 Y1 X2 Y2 [B] [STEPS]: in STEPS moves along the straight line, as a hand would.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 button=${5:-1} steps=${6:-10} i
  pointer "move $x1 $y1" "press $button"
  for ((i = 1; i <= steps; i++)); do
    pointer "move $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))"
  done
  pointer "release $button"
}

# start_catcher [RRGGBB]: a window under every layer surface, filling the
# output: at its point 0,0, its presses are at the screen's points.
start_catcher() {
  local size
  CATCHER_COLOUR=${1:-808080}
  read -r -a size < <(output_size)
  # Appended to, so that a test may empty it between its steps.
  : >"$WORK/catcher.out"
  "${AS_USER[@]}" "$HELPER" catcher "$CATCHER_COLOUR" >>"$WORK/catcher.out" 2>&1 &
  PIDS+=($!)
  wait_until 20 grep -qx "ready ${size[0]} ${size[1]}" "$WORK/catcher.out" ||
    fail "the catcher did not fill the ${size[0]}x${size[1]} output within 20 s"
}

# wait_caught LINE [SECONDS]: status 0 once the catcher has written LINE.
wait_caught() { wait_until "${2:-5}" grep -qx "$1" "$WORK/catcher.out"; }

screenshot() {
  local region=()
  [[ -z ${2:-} ]] || region=(-g "$2")
  as_user grim "${region[@]}" -t ppm - >"$1" 2>"$WORK/grim.err" ||
    fail "grim took no screenshot: $(cat "$WORK/grim.err")"
}

pixel() { "$HELPER" pixel "$@"; }
find_colour() { "$HELPER" find-colour "$@"; }
find_unlike() { "$HELPER" find-unlike "$@"; }

backdrop_colour() { echo "${CATCHER_COLOUR:-$DESKTOP_COLOUR}"; }

gauge_shown() {
  screenshot "$WORK/shown.ppm"
  find_unlike "$WORK/shown.ppm" "$(backdrop_colour)" >/dev/null
}

# The gauge's 420 x 420 window centres its disc (110 pixels) and glow (130
# to 230). The disc's opaque cyan gives the centre exactly; the glow's soft
# edge may add a faint pixel on its left or top.
gauge_origin() {
  screenshot "$WORK/origin.ppm"
  origin_in "$WORK/origin.ppm" "$(backdrop_colour)"
}

origin_in() {
  local shot=$1 backdrop=$2 box left top right bottom
  if box=$(find_colour "$shot" 1de0ff); then
    read -r left top right bottom _ <<<"$box"
    if ((right - left >= 100 && right - left < 110 && bottom - top >= 100 && bottom - top < 110)); then
      echo $(((left + right + 1) / 2 - 210)) $(((top + bottom + 1) / 2 - 210))
      return
    fi
  fi
  box=$(find_unlike "$shot" "$backdrop") || fail "the gauge does not show on the screen"
  read -r left top right bottom _ <<<"$box"
  ((right - left >= 120 && right - left <= 240 && bottom - top >= 120 && bottom - top <= 240)) ||
    fail "what differs from the backdrop, $((right - left + 1))x$((bottom - top + 1)) at $left,$top, is not the gauge's glow"
  echo $(((left + right + 2) / 2 - 210)) $(((top + bottom + 2) / 2 - 210))
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/machine_load.sh"

# frames: how many frames the gauge started with WAYLAND_DEBUG=client has
# made, each one a buffer attached to its surface in its protocol log.
frames() { grep -c -- '-> wl_surface@[0-9]*\.attach(' "$WORK/gauge.err" || true; }
# frames_reach N: whether it has made N frames.
frames_reach() { (($(frames) >= $1)); }
# attached_sizes [LINE]: the size of each buffer that gauge attached to a
# surface of its own (not the pointer's) after that line of its log, as "WIDTHxHEIGHT" a line; log_lines
# gives the line to count from.
attached_sizes() {
  awk -v from="${1:-0}" '
    /create_buffer\(new id wl_buffer@/ {
      s = $0; sub(/.*wl_buffer@/, "", s); split(s, f, /[, )]+/); size[f[1]] = f[3] "x" f[4]
    }
    /set_cursor\(/ { s = $0; sub(/.*wl_surface@/, "", s); split(s, f, /[, )]+/); cursor[f[1]] = 1 }
    NR > from && /\.attach\(wl_buffer@/ {
      s = $0; sub(/.*wl_surface@/, "", s); split(s, f, /[.]/); if (f[1] in cursor) next
      s = $0; sub(/.*attach\(wl_buffer@/, "", s); split(s, f, /[, )]+/); print size[f[1]]
    }' "$WORK/gauge.err"
}
log_lines() { wc -l <"$WORK/gauge.err"; }

# launch_gauge [VAR=VALUE...]: the gauge, as the sway user, in the session's
# environment with these added.
launch_gauge() {
  as_user test -x "$GAUGE_RUN" || fail "$SWAY_USER may not run $GAUGE_RUN"
  READS_AT_START=$(counter_reads)
  "${GAUGE_LAUNCH[@]}" "${AS_USER[@]}" "$@" "$GAUGE_RUN" "${GAUGE_ARGS[@]}" 2>"$WORK/gauge.err" &
  GAUGE_PID=$!
  PIDS+=("$GAUGE_PID")
}

# start_gauge [VAR=VALUE...]: launch_gauge, then a wait until it shows.
start_gauge() {
  launch_gauge "$@"
  wait_until 20 gauge_shown_or_gone || fail "the gauge did not show within 20 s"
  kill -0 "$GAUGE_PID" 2>/dev/null || fail "the gauge ended before it showed"
}

gauge_shown_or_gone() { ! kill -0 "$GAUGE_PID" 2>/dev/null || gauge_shown; }

# wait_gauge_exit SECONDS: waits for the gauge to end; its exit code is in GAUGE_STATUS.
wait_gauge_exit() {
  wait_until "$1" bash -c "! kill -0 $GAUGE_PID" ||
    fail "the gauge did not end within $1 s: $(ps -o pid,stat,wchan:20,cmd -p "$GAUGE_PID")"
  GAUGE_STATUS=0
  wait "$GAUGE_PID" || GAUGE_STATUS=$?
  forget "$GAUGE_PID"
}

# leftover_processes: the live processes of this session, which all have its
# runtime folder in their environment (sway's own children as well).
leftover_processes() {
  local pid stat
  while read -r pid stat; do
    [[ $stat != Z* ]] || continue
    if grep -qsxzF "XDG_RUNTIME_DIR=$RUNTIME" "/proc/$pid/environ"; then
      ps -o pid=,user=,args= -p "$pid" || true
    fi
  done < <(ps -e -o pid=,stat=)
}

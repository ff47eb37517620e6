# Shared by the real-window tests: a private X server on a free display, a
# window manager and a compositor when a test asks for them, the gauge, and
# waits that always end. Source it with the gauge's path as the first argument.
# Everything started here is stopped when the script exits, however it exits.

set -euo pipefail

GAUGE=$(readlink -f "$1")
HELPER=$(dirname "$GAUGE")/tests/x11/x11_test_helper
# The X11 tests run the X11 back end, whatever session they are started from.
unset WAYLAND_DISPLAY WAYLAND_SOCKET
WORK=$(mktemp -d -t cpu-gauge-x11.XXXXXX)
# The user's own settings, the gauge's config file and KDE's among them,
# must not change what a test sees.
export XDG_CONFIG_HOME=$WORK/config
PIDS=()
GAUGE_PID=
GAUGE_WINDOW=

fail() {
  echo "FAIL: $*" >&2
  if [[ -s $WORK/gauge.err ]]; then
    echo "--- the gauge's stderr:" >&2
    cat "$WORK/gauge.err" >&2
  fi
  exit 1
}

note() { echo "-- $*" >&2; }

cleanup() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do
    # A process that ignores TERM gets a second, harder word after a while.
    for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

[[ -x $HELPER ]] || fail "the test helper is not built: $HELPER"

source "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"

# start_x [WIDTHxHEIGHT]: an X server of our own; Xvfb picks a free display.
start_x() {
  local size=${1:-1366x768}
  # -noreset: the server would otherwise reset, refusing clients for a moment,
  # each time its last client leaves.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  PIDS+=($!)
  XVFB_PID=$!
  wait_until 20 grep -q '[0-9]' "$WORK/display" || fail "Xvfb did not start"
  export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
  wait_until 20 xdpyinfo || fail "Xvfb did not answer on $DISPLAY"
}

# A frame of 1784 x 798 pixels (1366 x 768 shown): the dot clock that
# refreshes it HZ times a second, in MHz.
dot_clock_mhz() { awk -v hz="$1" 'BEGIN {printf "%.4f", hz * 1784 * 798 / 1e6}'; }
modeline() { echo "$(dot_clock_mhz "$1") 1366 1440 1576 1784 768 771 781 798 -hsync +vsync"; }

# start_xorg_dummy HZ: Xorg with the dummy video driver, whose one monitor
# refreshes HZ times a second as RandR tells it, like a real display; it also
# offers 60 and 100 Hz modes to switch to (see set_refresh). Needs root.
start_xorg_dummy() {
  local hz=$1
  mkdir -p "$WORK/xorg.d"
  cat >"$WORK/xorg.conf" <<CONF
Section "Monitor"
  Identifier "Monitor0"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "m$hz" $(modeline "$hz")
  Modeline "m60" $(modeline 60)
  Modeline "m100" $(modeline 100)
EndSection
Section "Device"
  Identifier "Card0"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Screen"
  Identifier "Screen0"
  Device "Card0"
  Monitor "Monitor0"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "m$hz" "m60" "m100"
  EndSubSection
EndSection
CONF
  Xorg -displayfd 3 -config "$WORK/xorg.conf" -configdir "$WORK/xorg.d" -noreset -nolisten tcp \
    -logfile "$WORK/xorg.log" 3>"$WORK/display" >"$WORK/xorg.out" 2>&1 &
  PIDS+=($!)
  XVFB_PID=$!
  wait_until 20 grep -q '[0-9]' "$WORK/display" || fail "Xorg did not start: $(tail -5 "$WORK/xorg.out")"
  export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
  wait_until 20 xdpyinfo || fail "Xorg did not answer on $DISPLAY"
  set_refresh "$hz"
}

# set_refresh HZ: switches the first output to the HZ mode, made here for an
# Xvfb (whose own mode tells no refresh) or offered by start_xorg_dummy.
set_refresh() {
  local output
  output=$(xrandr | awk '/ connected/ {print $1; exit}')
  if ! xrandr | grep -q "^ *m$1 "; then
    # shellcheck disable=SC2046
    xrandr --newmode "m$1" $(modeline "$1") 2>/dev/null || true
    xrandr --addmode "$output" "m$1" || fail "cannot add a $1 Hz mode to $output"
  fi
  xrandr --output "$output" --mode "m$1" || fail "cannot switch $output to $1 Hz"
  xrandr | grep -q "m$1 .*\*" || fail "$output did not take the $1 Hz mode"
}

# frame_count WINDOW SECONDS: frames drawn into WINDOW, as "FRAMES MEDIAN_GAP_MS".
frame_count() {
  "$HELPER" count-frames "$1" "$2" | sed -n 's/^frames=\([0-9]*\) median_gap_ms=\([0-9.]*\)$/\1 \2/p'
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# The manager announces itself before it has finished starting, and a map
# request that reaches it in between can be lost for good: a client started
# then never shows. It is ready once it maps a window of a probe; a probe
# whose request was lost gives up after a second and the next one asks again.
wm_maps_windows() { "$HELPER" maps-window 1000; }

start_openbox() {
  HOME=$WORK XDG_CONFIG_HOME=$WORK XDG_CACHE_HOME=$WORK openbox --sm-disable \
    >"$WORK/openbox.log" 2>&1 &
  PIDS+=($!)
  wait_until 20 wm_running || fail "openbox did not start: $(cat "$WORK/openbox.log")"
  wait_until 20 wm_maps_windows || fail "openbox started but maps no window: $(cat "$WORK/openbox.log")"
}

start_picom() {
  HOME=$WORK XDG_CONFIG_HOME=$WORK picom --backend xrender --config /dev/null \
    >"$WORK/picom.log" 2>&1 &
  PICOM_PID=$!
  PIDS+=($PICOM_PID)
  wait_until 20 "$HELPER" cm-owned || fail "picom did not take the compositor selection"
}

stop_picom() {
  kill "$PICOM_PID"
  wait "$PICOM_PID" 2>/dev/null || true
  ! "$HELPER" cm-owned || fail "the compositor selection is still owned"
}

# start_helper NAME ARGS...: an X client of the helper, once it says "ready".
start_helper() {
  local name=$1
  shift
  "$HELPER" "$@" >"$WORK/$name.out" 2>&1 &
  PIDS+=($!)
  wait_until 20 grep -q ready "$WORK/$name.out" ||
    fail "the $name did not map its window within 20 s: $(cat "$WORK/$name.out")"
}

# publish_xsettings LINE...: xsettingsd publishes these settings, started the
# first time and reloaded (HUP) after.
publish_xsettings() {
  printf '%s\n' "$@" >"$WORK/xsettingsd.conf"
  if [[ -z ${XSETTINGSD_PID:-} ]]; then
    xsettingsd -c "$WORK/xsettingsd.conf" >"$WORK/xsettingsd.log" 2>&1 &
    XSETTINGSD_PID=$!
    PIDS+=($XSETTINGSD_PID)
    wait_until 10 "$HELPER" owned _XSETTINGS_S0 ||
      fail "xsettingsd did not take the settings selection: $(cat "$WORK/xsettingsd.log")"
  else
    kill -HUP "$XSETTINGSD_PID"
  fi
}

find_gauge_window() {
  GAUGE_WINDOW=$(xdotool search --name '^Form1$' 2>/dev/null | head -1)
  [[ -n $GAUGE_WINDOW ]] && xwininfo -id "$GAUGE_WINDOW" | grep -q IsViewable
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/machine_load.sh"

# start_gauge [ARGS...]: the gauge, with ARGS on its command line.
start_gauge() {
  READS_AT_START=$(counter_reads)
  "${GAUGE_LAUNCH[@]}" "$GAUGE" "$@" 2>"$WORK/gauge.err" &
  GAUGE_PID=$!
  PIDS+=($GAUGE_PID)
  wait_until 20 find_gauge_window || fail "the gauge window did not become viewable"
}

# wait_gauge_exit SECONDS: waits for the gauge to end; its exit code is in GAUGE_STATUS.
wait_gauge_exit() {
  wait_until "$1" bash -c "! kill -0 $GAUGE_PID" || fail "the gauge did not end within $1 s: $(ps -o pid,stat,wchan:20,cmd -p $GAUGE_PID)"
  GAUGE_STATUS=0
  wait "$GAUGE_PID" || GAUGE_STATUS=$?
}

# The window's top-left corner on the screen, as "X Y".
gauge_origin() {
  xwininfo -id "$GAUGE_WINDOW" |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}


# drag_gauge_to LEFT TOP: drags the gauge by its disc's centre until its
# top-left corner is at LEFT,TOP, and waits until it is there.
drag_gauge_to() {
  local left top
  read -r left top < <(gauge_origin)
  xdotool mousemove $((left + 210)) $((top + 210)) mousedown 1
  # A press waits out the tick's half-second clock measurement at worst.
  sleep 0.6
  xdotool mousemove $((($1 + left) / 2 + 210)) $((($2 + top) / 2 + 210))
  sleep 0.05
  xdotool mousemove $(($1 + 210)) $(($2 + 210)) mouseup 1
  wait_until 10 origin_is "$1 $2" || fail "the drag left the gauge at $(gauge_origin), not $1 $2"
}

origin_is() { [[ $(gauge_origin) == "$1" ]]; }

# screen_mode WIDTHxHEIGHT: switches Xvfb's one output to that size, adding
# the mode first when the server lacks it.
screen_mode() {
  local output
  output=$(xrandr | awk '/ connected/ {print $1; exit}')
  if ! xrandr | grep -q "^ *$1 "; then
    local w=${1%x*} h=${1#*x}
    # shellcheck disable=SC2046
    xrandr --newmode "$1" $(awk -v w="$w" -v h="$h" \
      'BEGIN {printf "%.2f %d %d %d %d %d %d %d %d", (w + 160) * (h + 30) * 60 / 1e6, w, w + 48, w + 80, w + 160, h, h + 3, h + 8, h + 30}') 2>/dev/null || true
    xrandr --addmode "$output" "$1" || fail "cannot add the mode $1 to $output"
  fi
  xrandr --output "$output" --mode "$1" || fail "cannot switch $output to $1"
  wait_until 5 bash -c "xdpyinfo | grep -q 'dimensions: *$1 '" || fail "the screen did not become $1"
}

# Shared by the Wine real-window tests: the X session helpers of the X11
# tests, and the Windows program started under Wine in it.
#   test_*.sh LINUX_GAUGE WINDOWS_EXE
# LINUX_GAUGE locates the native test helper (its build has tests/x11 beside
# it); WINEPREFIX must name a prefix made beforehand with wineboot, so that
# Wine's slow first start stays out of the tests.

source "$(dirname "${BASH_SOURCE[0]}")/../x11/lib.sh" "$1"
EXE=$(readlink -f "$2")
[[ -f $EXE ]] || fail "no Windows program at $2"
[[ -d ${WINEPREFIX:-} ]] || fail "WINEPREFIX does not name a made prefix"
export WINEDEBUG=-all

# Wine's server outlives the program by a few seconds and holds the display
# it was started on; every test ends it, so the next one starts afresh.
stop_wineserver() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
trap 'stop_wineserver; cleanup' EXIT

# start_wine_gauge [ARGS...]: the program with ARGS, once its window shows.
start_wine_gauge() {
  wine "$EXE" "$@" >"$WORK/gauge.out" 2>"$WORK/gauge.err" &
  GAUGE_PID=$!
  PIDS+=($GAUGE_PID)
  wait_until 60 find_gauge_window || fail "the gauge window did not become viewable under Wine"
}

# drag BUTTON DX DY: presses BUTTON on the disc, GRAB pixels right of and
# below the window's corner, moves the pointer by DX,DY in steps, and releases.
# A press is handled where the pointer is when the program's loop gets to
# it. Under Wine a tick can hold the loop well beyond its half-second clock
# measurement: a move sent before the press is taken would become the drag's
# starting point, and the window would stop short by that much.
PRESS_SETTLE=1.5
# On the disc of a 420-pixel gauge; a test at another scale sets its own.
GRAB=200

drag() {
  local button=$1 dx=$2 dy=$3 x y i
  read -r x y < <(gauge_origin)
  ((x += GRAB, y += GRAB))
  xdotool mousemove "$x" "$y" mousedown "$button"
  sleep "$PRESS_SETTLE"
  for i in 1 2 3 4 5; do
    xdotool mousemove $((x + dx * i / 5)) $((y + dy * i / 5))
    sleep 0.1
  done
  # The same wait again before the release, for a tick that came during
  # the moves: released before the gauge has seen the last one, it stops
  # short. Where the window may not follow all the way, the wait runs out.
  wait_until 2 origin_is "$((x - GRAB + dx)) $((y - GRAB + dy))" || true
  sleep 0.3
  xdotool mouseup "$button"
}
origin_is() { [[ $(gauge_origin) == "$1" ]]; }

# use_places_file: PLACES names the file of the remembered places, which is
# removed now and when the test ends. It is the prefix's own: Wine gives a
# program the prefix's folders whatever the environment says.
use_places_file() {
  local local_app_data
  local_app_data=$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
  PLACES=$(winepath -u "$local_app_data\\cpu-gauge\\position")
  [[ $PLACES == /* ]] || fail "no folder for the remembered places: '$local_app_data'"
  rm -f "$PLACES"
  trap 'rm -f "$PLACES"; stop_wineserver; cleanup' EXIT
}

# use_log_pixels DPI: from here on the programs run in a prefix of the test's
# own, whose user asks for DPI (Control Panel\Desktop\LogPixels): Wine reads
# it when a program starts and answers every DPI call with it. The made
# prefix's registry is copied and stays as it was; its drive is shared. Before
# start_x: the server started for the change is ended, with no display held.
use_log_pixels() {
  local own=$WORK/prefix
  mkdir -p "$own"
  cp "$WINEPREFIX"/*.reg "$own"/
  # Without it, Wine would bring the copy up to date first, for seconds.
  cp "$WINEPREFIX"/.update-timestamp "$own"/ 2>/dev/null || true
  cp -a "$WINEPREFIX"/dosdevices "$own"/
  ln -s "$(readlink -f "$WINEPREFIX"/drive_c)" "$own"/drive_c
  stop_wineserver
  export WINEPREFIX=$own
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null ||
    fail "cannot set LogPixels to $1"
  stop_wineserver
}

# Where Windows has the gauge window, and which monitor holds part of it.
where_windows_has_it() { win_helper where Form1 | tr -d '\r'; }
# placed_at X Y: the last drag, its release handled, left the window at X,Y
# of a 1366 x 768 monitor.
placed_at() { grep -qF "1366x768 $1 $2 " "$PLACES" 2>/dev/null; }

# The screenshot's colour at a screen point, as RRGGBB.
screen_pixel() {
  convert "$WORK/shot.png" -crop "1x1+$1+$2" -format '%[hex:p{0,0}]' info: | cut -c1-6
}

# The Wine tests' build of the program, beside it (tests/wine/CMakeLists.txt):
# it logs each present of the gauge window to $WORK/presents.log, as "shown
# MICROSECONDS" or "refused MICROSECONDS", and refuses every present while
# $WORK/refuse exists, once as many have been shown as its number says. With --unshown, it does not wait for the window to
# show: Wine maps a layered window only once a picture has reached it.
PROBE=$(dirname "$EXE")/cpu-gauge-probe.exe
# What the test build is started with on its command line.
PROBE_ARGS=()
start_wine_probe() {
  [[ -f $PROBE ]] || fail "no test build of the program at $PROBE"
  CPU_GAUGE_PROBE_LOG="Z:$WORK/presents.log" CPU_GAUGE_PROBE_REFUSE="Z:$WORK/refuse" \
    wine "$PROBE" "${PROBE_ARGS[@]}" >"$WORK/gauge.out" 2>"$WORK/gauge.err" &
  GAUGE_PID=$!
  PIDS+=($GAUGE_PID)
  [[ ${1:-} == --unshown ]] && return
  wait_until 60 find_gauge_window || fail "the gauge window did not become viewable under Wine"
}

# presents WHAT: how many presents the log holds that were WHAT (shown, refused).
presents() { grep -c "^$1 " "$WORK/presents.log" 2>/dev/null || true; }
# presents_reach WHAT N: whether the log holds at least N presents that were WHAT.
presents_reach() { (($(presents "$1") >= $2)); }

# median_gap_ms FROM: the median gap in milliseconds between the shown
# presents after the first FROM of them.
median_gap_ms() {
  awk -v from="$1" '$1 == "shown" && ++n > from {if (last) print ($2 - last) / 1000; last = $2}' \
    "$WORK/presents.log" | sort -n | awk '{g[NR] = $1} END {if (NR) printf "%.1f\n", g[int((NR + 1) / 2)]}'
}

# hold_load: all processors but one busy, at the lowest priority, until the
# test ends, so that the gauge reads a high load and its glow pulses; the one
# left keeps the gauge's own timing apart from the load.
hold_load() {
  local i
  for ((i = 0; i < $(nproc) - 1 || i == 0; i++)); do
    nice -n 19 bash -c 'while :; do :; done' &
    PIDS+=($!)
  done
}

# Windows programs beside the one under test (tests/wine/win_test_helper.cpp).
WIN_HELPER=$(dirname "$EXE")/tests/win_test_helper.exe
win_helper() {
  [[ -f $WIN_HELPER ]] || fail "no Windows test helper at $WIN_HELPER"
  wine "$WIN_HELPER" "$@"
}

# An error box of the program: the loop's handler errors ("cpu-gauge") or a
# failed start's ("Application Error").
error_box_open() { xdotool search --name '^(cpu-gauge|Application Error)$' >/dev/null 2>&1; }

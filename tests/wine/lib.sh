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

start_wine_gauge() {
  wine "$EXE" >"$WORK/gauge.out" 2>"$WORK/gauge.err" &
  GAUGE_PID=$!
  PIDS+=($GAUGE_PID)
  wait_until 60 find_gauge_window || fail "the gauge window did not become viewable under Wine"
}

# The screenshot's colour at a screen point, as RRGGBB.
screen_pixel() {
  convert "$WORK/shot.png" -crop "1x1+$1+$2" -format '%[hex:p{0,0}]' info: | cut -c1-6
}

# The Windows program under Wine reads the config file in the user's
# roaming application data (%APPDATA%\cpu-gauge\config): motion=reduced
# there keeps the glow still under a high load with "Show animations in
# Windows" on. A wrong line is told on the error stream the starting
# program redirected; started from the desktop, with nowhere to write,
# the program tells it in a box and the gauge shows meanwhile.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/glow_motion.sh"

stop_gauge() {
  if [[ -n $GAUGE_PID ]]; then
    kill "$GAUGE_PID"
    wait "$GAUGE_PID" 2>/dev/null || true
    forget "$GAUGE_PID"
    GAUGE_PID=
  fi
}
restart_probe() {
  stop_gauge
  PROBE_ARGS=("$@")
  start_wine_probe
  wait_until 20 presents_reach shown 5 || fail "the gauge shows no frames"
}

# As Notepad saves it.
write_config() { { printf '\xef\xbb\xbf' && printf '%s\r\n' "$@"; } >"$CONFIG"; }

start_x 1366x768
start_openbox
start_picom
hold_load
# CONFIG: the file in the prefix's own roaming application data, which
# Wine gives a program whatever the environment says; asked once Wine's
# server holds this display. It is removed when the test ends, for the
# other tests share the prefix.
app_data=$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')
CONFIG=$(winepath -u "$app_data\\cpu-gauge\\config")
[[ $CONFIG == /* ]] || fail "no folder for the config file: '$app_data'"
trap 'rm -f "$CONFIG"; stop_wineserver; cleanup' EXIT
mkdir -p "$(dirname "$CONFIG")"
expect_equal "the animation switch" "$(win_helper animations 1 | tr -d '\r')" "1"

rm -f "$CONFIG"
restart_probe
expect_pulsing "no config file"
[[ ! -s $WORK/gauge.err ]] || fail "a missing config file was complained of: $(cat "$WORK/gauge.err")"

write_config '# my gauge' 'motion=reduced'
restart_probe
expect_still "motion=reduced in %APPDATA%\\cpu-gauge\\config"
[[ ! -s $WORK/gauge.err ]] || fail "a good config file was complained of: $(cat "$WORK/gauge.err")"

restart_probe --motion=full
expect_pulsing "--motion=full over the file"

write_config 'motion=fast' 'motion=reduced'
restart_probe
expect_still "motion=reduced after a wrong line"
expect_equal "the notice on the redirected error stream" "$(tr -d '\r' <"$WORK/gauge.err")" \
  "cpu-gauge: $app_data\\cpu-gauge\\config:1: motion takes reduced or full, not 'fast'"
stop_gauge

# From the desktop: the box and the gauge at once. Its OK leaves the gauge running.
box_shown() { xdotool search --onlyvisible --name '^cpu-gauge$' >/dev/null 2>&1; }
# press_ok: the box brought forward, as a click on it would, and Return
# pressed; true when it has gone. The gauge, which came up after it, has
# the keys until then.
press_ok() {
  local box
  box=$(xdotool search --onlyvisible --name '^cpu-gauge$' 2>/dev/null | head -1)
  if [[ -n $box ]]; then
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
  fi
  sleep 0.5
  ! box_shown
}
wine "$EXE" </dev/null >/dev/null 2>&1 &
GAUGE_PID=$!
PIDS+=($GAUGE_PID)
wait_until 60 box_shown || fail "no box told of the wrong line"
wait_until 60 find_gauge_window || fail "the gauge did not show beside the box"
# Both start in the middle of the screen, and the gauge stays on top: the
# box must move clear of the disc to be read and answered.
box=$(xdotool search --onlyvisible --name '^cpu-gauge$' | head -1)
box_bottom=$(xwininfo -id "$box" | awk '/Absolute upper-left Y/ {y = $NF} /Height/ {h = $NF} END {print y + h}')
read -r _ top < <(gauge_origin)
((box_bottom <= top + 210 - 55)) || fail "the box, down to $box_bottom, lies under the disc from $((top + 155))"
wait_until 20 press_ok || fail "the box stayed after its OK"
sleep 1
kill -0 "$GAUGE_PID" || fail "the program ended with the box"
find_gauge_window || fail "the gauge went with the box"
stop_gauge
echo PASS

# The config file: its options hold for a gauge started with no argument,
# as from the desktop's menu, and the command line overrides them option by
# option. A wrong line costs one line on stderr and the rest still hold;
# --config reads another file instead. Under picom, where the window's own
# pixels hold the glow's alpha, at full load.
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME=$WORK/config XDG_STATE_HOME=$WORK/state
CONFIG=$XDG_CONFIG_HOME/cpu-gauge/config
mkdir -p "$(dirname "$CONFIG")"

source "$(dirname "$0")/glow_motion.sh"

restart_gauge() {
  if [[ -n $GAUGE_PID ]]; then stop_started "$GAUGE_PID"; fi
  start_gauge "$@"
  wait_for_ticks 2
}

expect_quiet() {
  [[ ! -s $WORK/gauge.err ]] || fail "$1: the gauge complained: $(cat "$WORK/gauge.err")"
}

# exit_by_menu: "Exit" from the gauge's menu, as a user ends it.
menu_shown() {
  local menu
  menu=$(xdotool search --name '^cpu-gauge menu$' 2>/dev/null | head -1)
  [[ -n $menu ]] && xwininfo -id "$menu" | grep -q IsViewable
}
exit_by_menu() {
  local left top
  read -r left top < <(gauge_origin)
  xdotool mousemove $((left + 210)) $((top + 210)) click 3
  wait_until 5 menu_shown || fail "a right press on the disc opened no menu"
  xdotool mousemove $((left + 230)) $((top + 224)) click 1
  wait_gauge_exit 10
  expect_equal "the exit code after Exit" "$GAUGE_STATUS" 0
  forget "$GAUGE_PID"
  GAUGE_PID=
}

start_x 1366x768
start_openbox
start_picom
machine_load 100

# remember-position in the file keeps the place without an argument.
printf '# my gauge\nremember-position\n' >"$CONFIG"
start_gauge
drag_gauge_to 700 200
exit_by_menu
start_gauge
expect_equal "the start after a drag and Exit" "$(gauge_origin)" "700 200"
expect_quiet "remember-position in the file"

# A still glow from the file; the command line's choice over it.
printf 'motion=reduced\n' >"$CONFIG"
restart_gauge
expect_still "motion=reduced in the file"
expect_quiet "motion=reduced in the file"
restart_gauge --motion=full
expect_moving "--motion=full over motion=reduced in the file"

# A wrong line 2 is told and skipped; line 3 holds and the gauge runs.
printf '# my gauge\nmotion=fast\nmotion=reduced\n' >"$CONFIG"
restart_gauge
kill -0 "$GAUGE_PID" || fail "the gauge ended over a wrong line"
expect_still "motion=reduced after a wrong line"
[[ $(wc -l <"$WORK/gauge.err") == 1 ]] || fail "a wrong line gave: $(cat "$WORK/gauge.err")"
grep -qx "cpu-gauge: $CONFIG:2: motion takes reduced or full, not 'fast'" "$WORK/gauge.err" ||
  fail "the notice does not name config:2: $(cat "$WORK/gauge.err")"

# --config reads the file it names, and not the usual one.
printf 'motion=full\n' >"$CONFIG"
printf 'motion=reduced\n' >"$WORK/other"
restart_gauge --config="$WORK/other"
expect_still "motion=reduced in the file --config names"
expect_quiet "--config"
stop_started "$GAUGE_PID"
echo PASS

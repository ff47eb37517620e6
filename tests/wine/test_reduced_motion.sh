# The Windows program under Wine, under a high load, with "Show animations in
# Windows" (SPI_SETCLIENTAREAANIMATION) set by another program: off, the
# glow stands still and frames come only at the tick and during the disc's
# fade, a few a second where the pulse makes dozens. --motion overrides the
# switch both ways. Wine keeps each process's own copy of the switch once it
# has read it, so a change that another program makes reaches a running
# program as the broadcast WM_SETTINGCHANGE alone: here it must leave the
# program running, and the switch followed while running is shown by the
# watch's own tests in this session, which change it in their own process.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/glow_motion.sh"

# animations 0|1: the switch set and broadcast by the helper.
animations() {
  expect_equal "the switch as Windows reads it after the change" \
    "$(win_helper animations "$1" | tr -d '\r')" "$1"
}

restart_probe() {
  if [[ -n $GAUGE_PID ]]; then
    kill "$GAUGE_PID"
    wait "$GAUGE_PID" 2>/dev/null || true
    forget "$GAUGE_PID"
  fi
  PROBE_ARGS=("$@")
  start_wine_probe
  wait_until 20 presents_reach shown 5 || fail "the gauge shows no frames"
}

start_x 1366x768
start_openbox
start_picom
hold_load

animations 1
restart_probe
expect_pulsing "animations on"
animations 0
sleep 1
kill -0 "$GAUGE_PID" || fail "the program ended at the broadcast"
restart_probe
expect_still "animations off"
animations 1
sleep 1
kill -0 "$GAUGE_PID" || fail "the program ended at the broadcast"

animations 0
restart_probe --motion=full
expect_pulsing "--motion=full over animations off"
animations 1
restart_probe --motion=reduced
expect_still "--motion=reduced over animations on"
kill "$GAUGE_PID"
wait "$GAUGE_PID" 2>/dev/null || true
forget "$GAUGE_PID"

# The watch itself, both ways while it runs, and battery saver's news.
UNIT_TESTS=$(dirname "$EXE")/tests/ui_tests.exe
[[ -f $UNIT_TESTS ]] || fail "the unit tests are not built: $UNIT_TESTS"
wine "$UNIT_TESTS" --gtest_filter='MotionWatchTest.*:MotionSwitchTest.*' >"$WORK/unit.out" 2>&1 ||
  fail "the watch's tests failed: $(tail -20 "$WORK/unit.out")"
! grep -q SKIPPED "$WORK/unit.out" || fail "the watch's tests skipped with a display at hand"
grep -q "PASSED.*3 tests" "$WORK/unit.out" || fail "the watch's tests did not all run: $(tail -5 "$WORK/unit.out")"
echo PASS

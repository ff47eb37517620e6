# The Wayland bench itself, without the gauge: sway runs as a user who is
# not root, grim sees the desktop's colour, a window maps and fills the
# output, the virtual pointer's presses, releases and drags reach that
# window at their points, a mode switch takes, a bad command gets an error
# rather than a hang, and nothing started is left running.
source "$(dirname "$0")/lib.sh"

start_sway 1366x768@60Hz
sway_uid=$(ps -o uid= -p "$SWAY_PID" | tr -d ' ')
expect_equal "sway's user" "$sway_uid" "$(id -u "$SWAY_USER")"
((sway_uid != 0)) || fail "sway runs as root"

screenshot "$WORK/desktop.ppm"
expect_equal "the desktop in the middle" "$(pixel "$WORK/desktop.ppm" 683 384)" "58 110 165"
expect_equal "the desktop's bottom-right corner" "$(pixel "$WORK/desktop.ppm" 1365 767)" "58 110 165"

start_catcher 204060
screenshot "$WORK/catcher.ppm"
expect_equal "the catcher's colour" "$(pixel "$WORK/catcher.ppm" 0 0)" "32 64 96"
! find_unlike "$WORK/catcher.ppm" 204060 >/dev/null ||
  fail "the catcher does not cover the whole output, or the cursor shows: $(find_unlike "$WORK/catcher.ppm" 204060)"

# Each button, at the corners and in between.
click_at 0 0
wait_caught "press 1 0 0" || fail "a left press at 0,0 did not reach the catcher"
wait_caught "release 1 0 0" || fail "a left release at 0,0 did not reach the catcher"
click_at 1365 767 3
wait_caught "press 3 1365 767" || fail "a right press at the far corner did not reach the catcher"
click_at 517 233 2
wait_caught "press 2 517 233" || fail "a middle press at 517,233 did not reach the catcher"

# A drag ends where the pointer was let go, and nothing else is pressed.
: >"$WORK/catcher.out"
drag 100 120 300 220
wait_caught "release 1 300 220" || fail "a drag did not end at 300,220: $(cat "$WORK/catcher.out")"
expect_equal "the drag's presses" "$(grep '^press' "$WORK/catcher.out")" "press 1 100 120"

# A point off the output is refused, and the pointer goes on.
if answer=$(pointer "move 1366 0" 2>&1); then fail "a move off the output was not refused"; fi
[[ $answer == *"outside 1366x768"* ]] || fail "a move off the output got: $answer"
click_at 10 20
wait_caught "press 1 10 20" || fail "the pointer took no press after a refused command"

# A mode made to measure: the output and the pointer's space follow it.
set_output_mode 1024x600@100Hz
wait_until 10 grep -qx "ready 1024 600" "$WORK/catcher.out" || fail "the catcher was not resized to 1024x600"
click_at 1023 599
wait_caught "press 1 1023 599" || fail "a press at the far corner of the new mode did not reach the catcher"

# The count of what is left sees sway's own children too.
[[ $(leftover_processes) == *swaybg* ]] || fail "the session's processes: $(leftover_processes)"
stop_everything
left=$(leftover_processes)
[[ -z $left ]] || fail "processes left running: $left"
echo PASS

# The Windows program under Wine at 150 % (LogPixels 144): the window is
# 630 x 630 device pixels, centred on the work area, with the disc where the
# scale puts it and the desktop through its corners; a drag by the disc moves
# it by the pointer's distance, and the menu comes at 1.5 times its size and
# its "Exit" ends the program. Wine sends no WM_DPICHANGED: the window's
# answers to it, and to WM_GETDPISCALEDSIZE, are the unit tests' that run at
# the end in this session.
source "$(dirname "$0")/lib.sh"

use_log_pixels 144
start_x 1366x768
start_openbox
start_picom
start_helper catcher catcher
start_helper dock dock 40
start_wine_gauge
# Taken at once: until the first tick, a second after the start, the disc is cyan.
import -window root "$WORK/shot.png" || fail "no screenshot"

read -r left top < <(gauge_origin)
# (1366 - 630) / 2 = 368 and (768 - 40 - 630) / 2 = 49.
expect_equal "the window's place on the work area" "$left $top" "368 49"
expect_equal "the window's size" "$(xwininfo -id "$GAUGE_WINDOW" |
  awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" "630x630"
expect_equal "a clear corner shows the desktop" "$(screen_pixel $((left + 4)) $((top + 4)))" "FFFFFF"
expect_equal "another clear corner" "$(screen_pixel $((left + 625)) $((top + 625)))" "FFFFFF"
# (180, 210) of the 420-pixel gauge, times 1.5, away from the text; and a point
# within the disc's 82.5-pixel radius that one of 55 would leave to the glow.
expect_equal "the disc, away from the text" "$(screen_pixel $((left + 270)) $((top + 315)))" "1DE0FF"
expect_equal "the disc, near its edge" "$(screen_pixel $((left + 236)) $((top + 315)))" "1DE0FF"

# On the disc, 82.5 pixels about (315, 315), off the text in its middle.
GRAB=290
drag 1 60 -40
wait_until 5 origin_is "$((left + 60)) $((top - 40))" ||
  fail "a drag by 60,-40 moved the window from $left,$top to $(gauge_origin)"
read -r left top < <(gauge_origin)

find_menu() { xdotool search --onlyvisible --name '^cpu-gauge menu$' >/dev/null; }
xdotool mousemove $((left + 315)) $((top + 315)) click 3
wait_until 20 find_menu || fail "a right press on the disc opened no menu"
menu=$(xdotool search --name '^cpu-gauge menu$' | head -1)
read -r mx my mw mh < <(xwininfo -id "$menu" | awk '/Absolute upper-left X/ {x = $NF}
  /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
expect_equal "the menu's corner at the pointer" "$mx $my" "$((left + 315)) $((top + 315))"
# 132 x 36 at 1.
expect_equal "the menu's size" "${mw}x$mh" "198x54"
xdotool mousemove $((mx + 45)) $((my + 27)) click 1
wait_gauge_exit 20
expect_equal "the exit code after Exit" "$GAUGE_STATUS" "0"

UNIT_TESTS=$(dirname "$EXE")/tests/ui_tests.exe
[[ -f $UNIT_TESTS ]] || fail "the unit tests are not built: $UNIT_TESTS"
wine "$UNIT_TESTS" --gtest_filter='WindowScaleTest.*:FormScaleTest.*' >"$WORK/unit.out" 2>&1 ||
  fail "the window's scale tests failed: $(tail -30 "$WORK/unit.out")"
! grep -q SKIPPED "$WORK/unit.out" || fail "the window's scale tests skipped with a display at hand"
grep -q '^\[       OK \] FormScaleTest\.' "$WORK/unit.out" ||
  fail "the form's scale test did not run: $(tail -5 "$WORK/unit.out")"
echo PASS

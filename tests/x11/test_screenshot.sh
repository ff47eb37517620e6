# What a user sees, read off a screenshot of a composited session (openbox
# with picom): the opaque cyan disc, the glow lighter than the desktop around
# the disc, and the desktop unchanged in the window's corners and outside it.
source "$(dirname "$0")/lib.sh"

start_x 1366x768
start_openbox
start_picom
start_gauge
sleep 0.5
read -r left top < <(gauge_origin)
import -window root "$WORK/shot.png" || fail "no screenshot"

# pixel X Y: the screenshot's colour at a client point of the gauge, as RRGGBB.
pixel() {
  convert "$WORK/shot.png" -crop "1x1+$((left + $1))+$((top + $2))" -format '%[hex:p{0,0}]' info: |
    cut -c1-6
}
brightness() { echo $((16#${1:0:2} + 16#${1:2:2} + 16#${1:4:2})); }

desktop=$(pixel -5 -5)
expect_equal "a transparent corner" "$(pixel 3 3)" "$desktop"
expect_equal "another transparent corner" "$(pixel 416 416)" "$desktop"
expect_equal "the disc, away from the text" "$(pixel 180 210)" "1DE0FF"
glow=$(pixel 210 152)  # between the ring and the glow's rim
(($(brightness "$glow") > $(brightness "$desktop"))) ||
  fail "the glow ($glow) is not lighter than the desktop ($desktop)"
echo PASS

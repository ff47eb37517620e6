# The menu is the same card on X11 and on Windows: over the same desktop,
# with its entry under the pointer, screenshots of the Linux program's menu
# and of the Windows program's menu under Wine are the same size and match
# within 3 levels a channel: the corners, the edges, the card and the
# hovered row. Only the label's glyphs, which each system's text engine
# draws, are left out of the comparison.
source "$(dirname "$0")/lib.sh"

command -v hsetroot >/dev/null || fail "hsetroot is not installed"

menu_window() { xdotool search --onlyvisible --name '^cpu-gauge menu$' 2>/dev/null | head -1; }
find_menu() { [[ -n $(menu_window) ]]; }

# channels_apart X1 Y1 X2 Y2: whether two pixels of the screenshot differ by
# more than 3 levels in a channel.
channels_apart() {
  local a b
  a=$(screen_pixel "$1" "$2")
  b=$(screen_pixel "$3" "$4")
  for shift in 0 2 4; do
    local d=$((16#${a:shift:2} - 16#${b:shift:2}))
    ((d > 3 || d < -3)) && return 0
  done
  return 1
}

# shoot_menu NAME: opens the menu of the gauge started last, moves the
# pointer onto its entry, right of the label, and keeps the card's picture
# in NAME.png and its size in NAME.size.
shoot_menu() {
  local name=$1 left top menu mx my width height
  read -r left top < <(gauge_origin)
  xdotool mousemove $((left + 200)) $((top + 200)) click 3
  wait_until 20 find_menu || fail "$name: a right press on the disc opened no menu"
  menu=$(menu_window)
  read -r mx my width height < <(xwininfo -id "$menu" | awk '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
  xdotool mousemove $((mx + width - 30)) $((my + height / 2))
  # Hovered once the row differs from the card's margin below it.
  hovered() {
    import -window root "$WORK/shot.png" &&
      channels_apart $((mx + width - 30)) $((my + height / 2)) $((mx + width - 30)) $((my + height - 2))
  }
  wait_until 20 hovered || fail "$name: the entry under the pointer was not highlighted"
  convert "$WORK/shot.png" -crop "${width}x${height}+${mx}+${my}" +repage "$WORK/$name.png"
  echo "${width}x${height}" >"$WORK/$name.size"
  xdotool key Escape
  wait_until 10 bash -c "! xdotool search --onlyvisible --name '^cpu-gauge menu\$'" ||
    fail "$name: Escape did not close the menu"
}

# Covers the label's glyphs, the same in both pictures: the label starts 20
# pixels in (the card's padding and the label's inset) and "Exit" is short.
without_glyphs() {
  convert "$WORK/$1.png" -fill black -draw "rectangle 18,8 64,27" "$WORK/$1-bare.png"
}

start_x 1366x768
start_openbox
hsetroot -solid '#3a6ea5' >/dev/null 2>&1 || fail "hsetroot could not set the desktop"
start_picom

start_gauge
shoot_menu x11
stop_started "$GAUGE_PID"

start_wine_gauge
shoot_menu wine

expect_equal "the card's size under Wine" "$(cat "$WORK/wine.size")" "$(cat "$WORK/x11.size")"
without_glyphs x11
without_glyphs wine
# The largest difference of any channel of any pixel, in levels.
largest=$(convert "$WORK/x11-bare.png" "$WORK/wine-bare.png" -compose difference -composite -separate \
  -evaluate-sequence max -depth 8 -format '%[fx:int(255 * maxima + 0.5)]' info:)
note "largest difference between the two cards: $largest levels"
((largest <= 3)) || fail "the menu under Wine differs from the X11 one by $largest levels a channel"
echo PASS

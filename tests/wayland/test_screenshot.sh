# What a user sees on Wayland is what the X11 build shows under a compositing
# manager: the same gauge, over the same solid desktop (sway's background
# against hsetroot's under picom), reading the same fixed load of 0 %, agrees
# within 3 levels a channel everywhere but on the glyphs of its text, whose
# clock-rate digits change from run to run.
source "$(dirname "$0")/lib.sh"

X11_HELPER=$(dirname "$GAUGE")/tests/x11/x11_test_helper
for tool in Xvfb xdpyinfo hsetroot picom import cmp; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

SIZE=420
# The box of the three lines of text, in the window, edges included.
TEXT_BOX="150 170 270 250"

# difference A B: the largest difference of a channel between two crops of
# the window, outside the text's box, as "LEVELS X Y" at its first pixel.
difference() {
  local a b
  for a in "$1" "$2"; do
    b=$(head -c 15 "$a" | tr '\n' ' ')
    [[ $b == "P6 $SIZE $SIZE 255 " ]] || fail "$a is not a ${SIZE}x$SIZE binary PPM of 8-bit samples: '$b'"
  done
  # cmp lists every byte that differs, with both values in octal.
  { cmp -l <(tail -c $((SIZE * SIZE * 3)) "$1") <(tail -c $((SIZE * SIZE * 3)) "$2") || true; } |
    awk -v size="$SIZE" -v box="$TEXT_BOX" '
      function decimal(octal, n, i) {
        n = 0
        for (i = 1; i <= length(octal); i++) n = n * 8 + substr(octal, i, 1)
        return n
      }
      BEGIN { split(box, b, " ") }
      {
        p = int(($1 - 1) / 3); x = p % size; y = int(p / size)
        if (x >= b[1] && x <= b[3] && y >= b[2] && y <= b[4]) next
        d = decimal($2) - decimal($3)
        if (d < 0) d = -d
        if (d > most) { most = d; mx = x; my = y }
      }
      END { print most + 0, mx + 0, my + 0 }'
}

# steady_crop TAKE FILE: crops taken with TAKE until two in a row agree (the
# gauge has settled and is drawn), the last one in FILE.
steady_crop() {
  local take=$1 file=$2 deadline=$(($(now_ms) + 15000))
  "$take" "$file"
  until
    mv "$file" "$file.before"
    "$take" "$file"
    [[ $(difference "$file.before" "$file") == "0 "* ]]
  do
    (($(now_ms) < deadline)) || fail "$take: the picture did not settle in 15 s: $(difference "$file.before" "$file")"
  done
}

# The load is 0 % for both gauges: the glow's rim at rest, no pulse.
machine_load 0
start_sway 1366x768@60Hz

# Wayland first: the gauge is stopped before the X11 one starts, so that
# each one's reads of the counters are its own.
start_gauge
wait_for_ticks 1
read -r left top < <(gauge_origin)
wayland_crop() { screenshot "$1" "$left,$top ${SIZE}x$SIZE"; }
steady_crop wayland_crop "$WORK/wayland.ppm"
stop_started "$GAUGE_PID"

# X11: an Xvfb of the same size, its root painted as sway's desktop, picom
# compositing, and the same gauge as the same user.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
PIDS+=($!)
wait_until 20 grep -q '[0-9]' "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
XDISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
wait_until 20 env DISPLAY="$XDISPLAY" xdpyinfo || fail "Xvfb did not answer on $XDISPLAY"
DISPLAY=$XDISPLAY hsetroot -solid "#$DESKTOP_COLOUR" >/dev/null || fail "hsetroot did not paint the root"
DISPLAY=$XDISPLAY HOME=$WORK XDG_CONFIG_HOME=$WORK picom --backend xrender --config /dev/null \
  >"$WORK/picom.log" 2>&1 &
PIDS+=($!)
wait_until 20 env DISPLAY="$XDISPLAY" "$X11_HELPER" cm-owned || fail "picom did not take the compositor selection"

x11_shot() { DISPLAY=$XDISPLAY import -window root -depth 8 "$@" || fail "import took no screenshot"; }
x11_shown() {
  x11_shot "ppm:$WORK/x11-full.ppm"
  find_unlike "$WORK/x11-full.ppm" "$DESKTOP_COLOUR" >/dev/null
}
launch_gauge CPU_GAUGE_WINDOW_SYSTEM=x11 DISPLAY="$XDISPLAY"
wait_until 20 x11_shown || fail "the X11 gauge did not show within 20 s"
wait_for_ticks 1
x11_shown
read -r xleft xtop < <(origin_in "$WORK/x11-full.ppm" "$DESKTOP_COLOUR")
x11_crop() { x11_shot -crop "${SIZE}x$SIZE+$xleft+$xtop" "ppm:$1"; }
steady_crop x11_crop "$WORK/x11.ppm"

result=$(difference "$WORK/wayland.ppm" "$WORK/x11.ppm")
read -r most x y <<<"$result"
[[ $most =~ ^[0-9]+$ ]] || fail "no difference measured: '$result'"
((most <= 3)) || fail "Wayland and X11 differ by $most levels at $x,$y of the window" \
  "(Wayland $(pixel "$WORK/wayland.ppm" "$x" "$y"), X11 $(pixel "$WORK/x11.ppm" "$x" "$y"))"
note "the largest difference: $most levels, at $x,$y"
echo PASS

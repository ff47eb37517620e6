# Without a compositor the gauge lays its soft edges over the picture the
# desktop publishes (here a solid colour set by hsetroot), so it looks as it
# does composited: the glow and the disc match a composited screenshot, the
# corners show the desktop, and a new wallpaper is taken up at once. Both
# screenshots show an idle machine after the first tick, whatever the host does.
source "$(dirname "$0")/lib.sh"

command -v hsetroot >/dev/null || fail "hsetroot is not installed"

# sample NAME X Y...: the screenshot's colour at client points, one "R G B" line each.
sample() {
  local name=$1 left top
  shift
  read -r left top < <(gauge_origin)
  import -window root "$WORK/$name.png" || fail "no screenshot"
  while (($#)); do
    convert "$WORK/$name.png" -format "%[fx:int(255*p{$((left + $1)),$((top + $2))}.r)] %[fx:int(255*p{$((left + $1)),$((top + $2))}.g)] %[fx:int(255*p{$((left + $1)),$((top + $2))}.b)]\n" info:
    shift 2
  done
}

# close "R G B" "R G B": whether every channel is within 3 levels.
close() {
  local -a a b
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  ((${#a[@]} == 3 && ${#b[@]} == 3)) || return 1
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    ((d <= 3 && d >= -3)) || return 1
  done
}
near() { close "$2" "$3" || fail "$1: $2 is not within 3 levels of $3"; }

# The glow at radius 62 on its rim gradient, the disc below the text (whose
# clock rate differs from run to run), a corner, and the glow's flat white
# at radius 57, between disc and ring.
POINTS=(210 148 210 258 3 3 210 153)

# settled WANT NAME X Y...: samples until two screenshots in a row agree and
# the last passes WANT (a command given the samples): the frame after the
# first tick's read, and a compositor's first frames over black, come a
# moment after the condition that the test waited for.
settled() {
  local want=$1 name=$2 last= now
  shift 2
  for _ in $(seq 40); do
    now=$(sample "$name" "$@")
    [[ $now == "$last" ]] && "$want" "$now" && break
    last=$now
  done
  echo "$now"
}
anything() { true; }
white_over_desktop() { local -a s; mapfile -t s <<<"$1"; close "${s[3]}" "130 163 198"; }

start_x 800x600
start_openbox
hsetroot -solid '#3a6ea5' >/dev/null 2>&1 || fail "hsetroot could not set the desktop"
# The look stands still once the first tick has read an idle machine.
machine_load 0

start_gauge
wait_for_ticks 1
mapfile -t plain < <(settled anything plain "${POINTS[@]}")
kill "$GAUGE_PID"
wait "$GAUGE_PID" 2>/dev/null || true

start_picom
start_gauge
wait_for_ticks 1
mapfile -t composited < <(settled white_over_desktop composited "${POINTS[@]}")
stop_picom

near "the glow at radius 62" "${plain[0]}" "${composited[0]}"
near "the disc" "${plain[1]}" "${composited[1]}"
near "a corner" "${plain[2]}" "58 110 165"
# White at alpha 0x5D over the desktop: 93 + c * 162 / 255.
near "the glow's flat white" "${plain[3]}" "130 163 198"

# A new wallpaper while the gauge runs, the compositor gone again.
hsetroot -solid '#804020' >/dev/null 2>&1 || fail "hsetroot could not set the desktop"
new_look() {
  mapfile -t now < <(sample now 3 3 210 153)
  [[ ${now[0]} == "128 64 32" ]] && close "${now[1]}" "174 134 113"
}
wait_until 10 new_look || { new_look; fail "the gauge did not take up the new wallpaper: ${now[*]}"; }
echo PASS

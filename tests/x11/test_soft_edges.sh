# Without a compositor the gauge lays its soft edges over the picture the
# desktop publishes (here a solid colour set by hsetroot), so it looks as it
# does composited: the glow and the disc match a composited screenshot, the
# corners show the desktop, and a new wallpaper is taken up at once.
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

# The glow at radius 62 on its rim gradient, the disc away from the text,
# a corner, and the glow's flat white at radius 57, between disc and ring.
POINTS=(210 148 240 210 3 3 210 153)

start_x 800x600
start_openbox
hsetroot -solid '#3a6ea5' >/dev/null 2>&1 || fail "hsetroot could not set the desktop"

# Both screenshots are taken before the first tick changes the look.
start_gauge
mapfile -t plain < <(sample plain "${POINTS[@]}")
kill "$GAUGE_PID"
wait "$GAUGE_PID" 2>/dev/null || true

start_picom
start_gauge
# The compositor may show a new window's first frames over black before it
# lays it over the desktop: take the screenshot once the flat white is over it.
for _ in $(seq 10); do
  mapfile -t composited < <(sample composited "${POINTS[@]}")
  close "${composited[3]}" "130 163 198" && break
  sleep 0.1
done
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

# A left or middle press on the disc drags the gauge by the pointer's way,
# and the release ends the drag; a press on the ring or the glow, which the
# gauge takes but which is not the disc, drags nothing.
source "$(dirname "$0")/lib.sh"

origin_is() { [[ $(gauge_origin) == "$1" ]]; }

# The disc stays opaque cyan at a load of 0 %, which gives the origin
# exactly; the glow then reaches 65 pixels from the centre.
machine_load 0
start_sway 1366x768@60Hz
start_gauge
read -r left top < <(gauge_origin)

# What has not moved shows only once something has: every step below
# starts where the gauge must be if the ones before it held, so a gauge
# that moved when it should not have ends somewhere else. Each row: the
# press in the window, the way dragged, the button, the way the gauge goes.
steps=(
  "210 152 60 30 1 0 0 a left press on the ring, 58 pixels above the centre"
  "210 147 60 30 1 0 0 a left press on the glow, 63 pixels above the centre"
  "210 210 100 50 1 100 50 a left drag from the disc's centre"
  "230 190 -150 -80 2 -150 -80 a middle drag from the disc"
  "190 220 12 -7 1 12 -7 a short left drag"
)
for entry in "${steps[@]}"; do
  read -r x y dx dy button mx my what <<<"$entry"
  drag $((left + x)) $((top + y)) $((left + x + dx)) $((top + y + dy)) "$button"
  # A pointer that goes on moving after the release must leave the gauge be.
  move_to $((left + x + dx + 40)) $((top + y + dy + 40))
  left=$((left + mx)) top=$((top + my))
  wait_until 5 origin_is "$left $top" || fail "$what: the gauge is at $(gauge_origin), not $left $top"
done
echo PASS

# Shared by the tests of a still or pulsing glow: whether the gauge's glow
# stands still at the far end of a full-load pulse, or moves. Sourced after
# lib.sh; GAUGE_WINDOW must name the gauge's window.

GRABS=10
GAP_MS=50
# The glow 230 pixels across; the rim's first drawn pixel may lie half a pixel out.
STILL_LOW=114
STILL_HIGH=116

radii() { "$HELPER" glow-radii "$GAUGE_WINDOW" "$GRABS" "$GAP_MS" | sort -n | uniq | tr '\n' ' '; }

# still_once: every grab saw the same radius, that of the pulse's far end.
still_once() {
  local seen
  seen=$(radii)
  [[ $seen =~ ^[0-9]+\ $ ]] && ((${seen% } >= STILL_LOW && ${seen% } <= STILL_HIGH))
}
# glow_still: so twice in a row. The thread draws nothing while the
# clock-rate probe holds it (510 ms a tick), so a pulse can seem still for
# one run of grabs (450 ms), never for two.
glow_still() { still_once && still_once; }
# glow_moves: the grabs saw radii more than a few pixels apart, as no
# change of the load between two ticks would make them.
glow_moves() {
  local seen
  read -ra seen <<<"$(radii)"
  ((${#seen[@]} > 1 && seen[-1] - seen[0] >= 5))
}

expect_still() {
  wait_until 10 glow_still || fail "$1: the glow does not stand still at its far end: radii $(radii)"
  note "$1: still at radius $(radii)"
}
expect_moving() {
  wait_until 10 glow_moves || fail "$1: the glow does not pulse: radii $(radii)"
  note "$1: pulsing through radii $(radii)"
}

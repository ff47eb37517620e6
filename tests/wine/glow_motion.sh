# Shared by the Wine tests of a still or pulsing glow, told apart by the
# frames the program presents in a few seconds. Sourced after lib.sh.

SECONDS_COUNTED=3
# At most three frames a tick (the text, the fade's first and last), and one
# tick more for a count that straddles them.
STILL_MOST=$(((SECONDS_COUNTED * 1000 / 1050 + 1) * 3))
PULSE_LEAST=$((SECONDS_COUNTED * 25))

frames_counted() {
  local before
  before=$(presents shown)
  sleep "$SECONDS_COUNTED"
  echo $(($(presents shown) - before))
}
still() { (($(frames_counted) <= STILL_MOST)); }
pulsing() { (($(frames_counted) >= PULSE_LEAST)); }

expect_still() {
  wait_until 20 still || fail "$1: the glow does not keep still: $(frames_counted) frames in $SECONDS_COUNTED s"
  note "$1: $(frames_counted) frames in $SECONDS_COUNTED s"
}
expect_pulsing() {
  wait_until 20 pulsing || fail "$1: the glow does not pulse: $(frames_counted) frames in $SECONDS_COUNTED s"
  note "$1: $(frames_counted) frames in $SECONDS_COUNTED s"
}

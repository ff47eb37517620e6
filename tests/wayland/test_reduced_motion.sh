# On a Wayland desktop, KDE's kdeglobals written while the gauge runs stills
# its glow and sets it going again: at full load its frames follow the
# output's refresh while it pulses, and come only at the tick and with the
# disc's fade, a few a second, while it stands still. The frames are counted
# in the gauge's own protocol log, as in test_frame_pacing.sh.
source "$(dirname "$0")/lib.sh"

machine_load 100

SECONDS_COUNTED=3
# At most three frames a tick, and one tick more for a count that straddles them.
STILL_MOST=$(((SECONDS_COUNTED * 1000 / 1050 + 1) * 3))
PULSE_LEAST=$((SECONDS_COUNTED * 20))

frames_counted() {
  local before
  before=$(frames)
  sleep "$SECONDS_COUNTED"
  echo $(($(frames) - before))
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

# kde_factor VALUE: the session user's kdeglobals sets AnimationDurationFactor
# VALUE, written anew and renamed into place as KDE does.
kde_factor() {
  # shellcheck disable=SC2016
  as_user sh -c 'mkdir -p "$XDG_CONFIG_HOME" &&
    printf "[KDE]\nAnimationDurationFactor=%s\n" "$1" >"$XDG_CONFIG_HOME/kdeglobals.new" &&
    mv "$XDG_CONFIG_HOME/kdeglobals.new" "$XDG_CONFIG_HOME/kdeglobals"' sh "$1" ||
    fail "could not write kdeglobals"
}

start_sway 1366x768@60Hz
kde_factor 1
start_gauge WAYLAND_DEBUG=client
wait_for_ticks 2
expect_pulsing "AnimationDurationFactor=1"
kde_factor 0
expect_still "AnimationDurationFactor=0 while running"
kde_factor 1
expect_pulsing "AnimationDurationFactor=1 again"
echo PASS

# Where the desktop asks for still animations, the glow keeps one size at
# full load: the size of its pulse's far end, 130 + 100 pixels across. The
# gauge follows the wish while it runs, both ways, from the X settings
# manager (xsettingsd's Gtk/EnableAnimations, rewritten and reloaded) and
# from KDE's kdeglobals (written in a folder of its own); --motion overrides
# each of them, both ways. Under picom, where the window's own pixels hold
# the glow's alpha.
source "$(dirname "$0")/lib.sh"

command -v xsettingsd >/dev/null || fail "xsettingsd is not installed"

GRABS=10
GAP_MS=50
# The glow 230 pixels across; the rim's first drawn pixel may lie half a pixel out.
STILL_LOW=114
STILL_HIGH=116

radii() { "$HELPER" glow-radii "$GAUGE_WINDOW" "$GRABS" "$GAP_MS" | sort -n | uniq | tr '\n' ' '; }

# glow_still: every grab saw the same radius, that of the pulse's far end.
glow_still() {
  local seen
  seen=$(radii)
  [[ $seen =~ ^[0-9]+\ $ ]] && ((${seen% } >= STILL_LOW && ${seen% } <= STILL_HIGH))
}
glow_moves() { [[ $(radii) =~ ^[0-9]+\ [0-9]+ ]]; }

expect_still() {
  wait_until 10 glow_still || fail "$1: the glow does not stand still at its far end: radii $(radii)"
  note "$1: still at radius $(radii)"
}
expect_moving() {
  wait_until 10 glow_moves || fail "$1: the glow does not pulse: radii $(radii)"
  note "$1: pulsing through radii $(radii)"
}

# publish VALUE: xsettingsd publishes Gtk/EnableAnimations VALUE, started
# the first time and reloaded (HUP) after.
publish() {
  echo "Gtk/EnableAnimations $1" >"$WORK/xsettingsd.conf"
  if [[ -z ${XSETTINGSD_PID:-} ]]; then
    xsettingsd -c "$WORK/xsettingsd.conf" >"$WORK/xsettingsd.log" 2>&1 &
    XSETTINGSD_PID=$!
    PIDS+=($XSETTINGSD_PID)
    wait_until 10 "$HELPER" owned _XSETTINGS_S0 ||
      fail "xsettingsd did not take the settings selection: $(cat "$WORK/xsettingsd.log")"
  else
    kill -HUP "$XSETTINGSD_PID"
  fi
}

# kde_factor VALUE: kdeglobals in the gauge's config folder sets
# AnimationDurationFactor VALUE, written anew and renamed into place as KDE does.
kde_factor() {
  mkdir -p "$WORK/config"
  printf '[General]\nColorScheme=Breeze\n\n[KDE]\nAnimationDurationFactor=%s\n' "$1" \
    >"$WORK/config/kdeglobals.new"
  mv "$WORK/config/kdeglobals.new" "$WORK/config/kdeglobals"
}

restart_gauge() {
  if [[ -n $GAUGE_PID ]]; then stop_started "$GAUGE_PID"; fi
  start_gauge "$@"
  wait_for_ticks 2
}

start_x 1366x768
start_picom
machine_load 100
export XDG_CONFIG_HOME=$WORK/config
mkdir -p "$XDG_CONFIG_HOME"

# The X settings manager, both ways while the gauge runs.
publish 0
restart_gauge
expect_still "Gtk/EnableAnimations 0 at start"
publish 1
expect_moving "Gtk/EnableAnimations 1 while running"
publish 0
expect_still "Gtk/EnableAnimations 0 while running"
# A manager that goes away says nothing any more.
stop_started "$XSETTINGSD_PID"
XSETTINGSD_PID=
expect_moving "the settings manager gone"

# KDE's settings file, both ways while the gauge runs; the manager says nothing.
kde_factor 0
expect_still "AnimationDurationFactor=0 while running"
kde_factor 1
expect_moving "AnimationDurationFactor=1 while running"
kde_factor 0
expect_still "AnimationDurationFactor=0 again"
rm "$XDG_CONFIG_HOME/kdeglobals"
expect_moving "kdeglobals removed"

# The command line over each source, both ways.
kde_factor 0
restart_gauge --motion=full
expect_moving "--motion=full over AnimationDurationFactor=0"
kde_factor 1
publish 0
expect_moving "--motion=full over Gtk/EnableAnimations 0"
publish 1
restart_gauge --motion=reduced
expect_still "--motion=reduced over Gtk/EnableAnimations 1 and AnimationDurationFactor=1"
echo PASS

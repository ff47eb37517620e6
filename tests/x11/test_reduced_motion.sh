# Where the desktop asks for still animations, the glow keeps one size at
# full load: the size of its pulse's far end, 130 + 100 pixels across. The
# gauge follows the wish while it runs, both ways, from the X settings
# manager (xsettingsd's Gtk/EnableAnimations, rewritten and reloaded) and
# from KDE's kdeglobals (written in a folder of its own); --motion overrides
# each of them, both ways. A settings property that is truncated, oversized
# or malformed says nothing, and the gauge goes on. Under picom, where the
# window's own pixels hold the glow's alpha.
source "$(dirname "$0")/lib.sh"

command -v xsettingsd >/dev/null || fail "xsettingsd is not installed"

source "$(dirname "$0")/glow_motion.sh"

# publish VALUE: the settings manager publishes Gtk/EnableAnimations VALUE.
publish() { publish_xsettings "Gtk/EnableAnimations $1"; }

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

# A manager of the helper's publishes whatever bytes it is given.
# property [VALUE] [COUNT] [ORDER]: a settings property of one integer
# Gtk/EnableAnimations VALUE that claims COUNT settings, in byte order ORDER.
property() {
  local value=${1:-0} count=${2:-01} order=${3:-00}
  printf "\\x$order\\x00\\x00\\x00\\x01\\x00\\x00\\x00\\x$count\\x00\\x00\\x00"
  printf '\x00\x00\x14\x00Gtk/EnableAnimations\x02\x00\x00\x00'
  printf "\\x$value\\x00\\x00\\x00"
}
publish_bytes() {
  cat >"$WORK/property.new"
  mv "$WORK/property.new" "$WORK/property"
}
property 00 | publish_bytes
start_helper "settings manager" settings-manager "$WORK/property"
expect_still "a property of Gtk/EnableAnimations 0"
property 00 | head -c 40 | publish_bytes
expect_moving "a truncated property"
property 00 | publish_bytes
expect_still "a whole property again"
{ property 00; head -c 70000 /dev/zero; } | publish_bytes
expect_moving "an oversized property"
property 00 FF | publish_bytes
expect_moving "a property that claims more settings than it holds"
property 00 01 07 | publish_bytes
expect_moving "a property in no byte order"
kill -0 "$GAUGE_PID" || fail "the gauge ended over a malformed property"
stop_started "${PIDS[-1]}"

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

# The Windows program's resources as Windows reads them: the icon MAINICON
# with its images, and a manifest; under Wine the gauge's window carries the
# icon, which the taskbar shows beside "Form1".
source "$(dirname "$0")/lib.sh"

win_helper resources "$EXE" | tr -d '\r' >"$WORK/resources" || fail "cannot read the program's resources"
grep -Eq '^icon MAINICON [1-9][0-9]*$' "$WORK/resources" ||
  fail "no icon MAINICON: $(grep '^icon' "$WORK/resources")"
grep -q '<assembly ' "$WORK/resources" || fail "no manifest"

# Wine's server of the helper holds no display: a fresh one starts on this one.
stop_wineserver
start_x 1366x768
start_openbox
start_wine_gauge
icon=$(xprop -id "$GAUGE_WINDOW" -notype 32c _NET_WM_ICON)
[[ $icon == "_NET_WM_ICON = "[1-9]* ]] || fail "the window has no icon: ${icon:0:200}"
echo PASS

# The Windows program's resources as Windows reads them: the icon MAINICON
# with its images, and a manifest that asks for per-monitor DPI awareness
# (version 2) and Common Controls 6; under Wine the gauge's window carries the
# icon, which the taskbar shows beside "Form1".
source "$(dirname "$0")/lib.sh"

win_helper resources "$EXE" | tr -d '\r' >"$WORK/resources" || fail "cannot read the program's resources"
grep -Eq '^icon MAINICON [1-9][0-9]*$' "$WORK/resources" ||
  fail "no icon MAINICON: $(grep '^icon' "$WORK/resources")"
grep -q '<assembly ' "$WORK/resources" || fail "no manifest"
# Never stretched on a monitor of another scale, and the system's boxes in
# today's look.
grep -q '<dpiAwareness [^>]*>PerMonitorV2' "$WORK/resources" ||
  fail "the manifest does not ask for per-monitor awareness, version 2"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6\.0\.0\.0"' "$WORK/resources" ||
  fail "the manifest does not ask for Common Controls 6"

# Wine's server of the helper holds no display: a fresh one starts on this one.
stop_wineserver
start_x 1366x768
start_openbox
start_wine_gauge
icon=$(xprop -id "$GAUGE_WINDOW" -notype 32c _NET_WM_ICON)
[[ $icon == "_NET_WM_ICON = "[1-9]* ]] || fail "the window has no icon: ${icon:0:200}"
echo PASS

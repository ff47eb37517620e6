# At full load the glow changes in every frame, so the frames follow the
# animation clock: once per refresh of the display under the window where
# RandR tells the refresh (60 Hz here), every 10 ms where it is faster
# (100 Hz) or not told (Xvfb). A change of mode is followed while running.
source "$(dirname "$0")/lib.sh"

# expect_gap LABEL LOW HIGH: the median gap between frames over 3 s. HIGH
# allows two milliseconds more than a refresh: on a host whose cores are all
# busy the gauge and the server wake that much late (12 ms was seen at
# 100 Hz under stress-ng on both cores), while 10 ms and 16.7 ms stay apart.
expect_gap() {
  local frames gap
  read -r frames gap < <(frame_count "$GAUGE_WINDOW" 3)
  note "$1: $frames frames in 3 s, median gap $gap ms"
  ((frames >= 20)) || fail "$1: only $frames frames in 3 s at full load"
  awk -v g="$gap" -v lo="$2" -v hi="$3" 'BEGIN {exit !(g >= lo && g <= hi)}' ||
    fail "$1: median gap between frames $gap ms, expected $2 to $3 ms"
}

# The gauge reads a machine busy at 100 %, whatever the host does; its
# second tick sets the pulse.
machine_load 100
settle() { wait_for_ticks 2; }

if [[ $(id -u) -eq 0 ]]; then
  start_xorg_dummy 60
  start_gauge
  settle
  expect_gap "Xorg at 60 Hz" 16 19
  set_refresh 100
  sleep 0.5
  expect_gap "the same Xorg switched to 100 Hz" 10 13
  set_refresh 60
  sleep 0.5
  expect_gap "and back to 60 Hz" 16 19
  stop_started "$GAUGE_PID"
  stop_started "$XVFB_PID"
else
  note "not root: Xorg's dummy display is left out, Xvfb's modes stand in"
fi

start_x 1366x768
start_gauge
settle
expect_gap "Xvfb, whose mode tells no refresh" 10 13
set_refresh 60
sleep 0.5
expect_gap "Xvfb with a 60 Hz mode" 16 19
echo PASS
